/*
 * Copies a version 4 TCard into the two record shapes used elsewhere: CardRow for the card store
 * and ImportedCard for the import readers. Both encode the body as a cardB stream and keep its
 * plain text beside it.
 */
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
    // -1 means the body reported no colour. Only then is settings left empty, while c_color takes
    // the value either way.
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

}  // namespace brevann
