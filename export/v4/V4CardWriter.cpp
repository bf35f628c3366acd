/*
 * Copies card records into the version 4 model: a card's fields and body, and groups whose members
 * are looked up by uid among the cards already added.
 */
#include "export/v4/V4CardWriter.h"

namespace brevann {

TCard* addV4Card(TCards& cards, const CardRow& row)
{
    TCard* card = cards.addNew();
    card->setTitle(row.title);
    card->setUID(row.uid);
    card->setCreatedAt(row.created);
    card->setModifiedAt(row.modified);
    card->setPhoneNr(row.phoneNr);
    card->setIconID(row.icon());
    card->setLocked(row.isLocked());
    CardDocument body;
    // An empty cardB means the body is the record's plain text; a DocumentError while decoding
    // falls back to that text as well.
    try {
        body = row.cardB.isEmpty() ? CardDocument::fromPlainText(row.cardT) : CardDocument::decode(row.cardB);
    } catch (const DocumentError&) {
        body = CardDocument::fromPlainText(row.cardT);
    }
    card->setBody(body, row.c_color);
    return card;
}

tCardGroup* addV4Group(tCardGroups& groups, const TCards& cards, const QString& title, const QStringList& memberUids)
{
    tCardGroup* group = groups.addNewGroup(title);
    for (const QString& uid : memberUids) {
        if (const TCard* card = cards.cardByUid(uid))
            group->addCard(*card);
    }
    return group;
}

}  // namespace brevann
