#include "import/v4/V4Conversion.h"

#include "store/CommaText.h"

namespace brevann {

CardRow cardRowFromV4(const TCard& card)
{
    CardRow row;
    row.uid = card.uid();
    row.title = card.title();
    row.created = card.createdAt();
    row.modified = card.modifiedAt();
    row.phoneNr = card.phoneNr();
    row.iconID = card.iconID();
    row.locked = card.locked() ? 1 : 0;
    int color = -1;
    const CardDocument body = card.body(&color);
    row.cardB = body.encode();
    row.cardT = body.plainText;
    if (color != -1)
        row.settings = setCommaTextValue(QString(), QStringLiteral("color"), QString::number(color));
    row.c_color = color;
    return row;
}

ImportedCard importedCardFromV4(const TCard& card)
{
    ImportedCard result;
    result.title = card.title();
    const CardDocument body = card.body();
    result.cardB = body.encode();
    result.plainText = body.plainText;
    result.created = card.createdAt();
    result.modified = card.modifiedAt();
    result.phoneNr = card.phoneNr();
    return result;
}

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
