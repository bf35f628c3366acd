// The part of an import that takes over the phone's copy of the card file:
// each phone card meets the desktop card of its uid. Titles repeat in a
// card file, so a title never tells which card the phone's card is.

#include "document/CardRender.h"
#include "session/CardFileSession.h"
#include "session/Importer.h"
#include "store/CardFile.h"
#include "store/StoredText.h"

namespace brevann {

namespace {

// Whether the phone's plain text of a card says something else than the
// desktop card's body (line ends and trailing blanks aside).
bool phoneTextDiffers(const QString& phoneText, const QByteArray& desktopBody)
{
    const auto normal = [](QString text) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return text.trimmed();
    };
    return normal(phoneText) != normal(renderCardText(desktopBody));
}

}  // namespace

bool Importer::takePhoneCard(const CardRow& phone, CardRow& row)
{
    QString title = shownText(phone.title);
    if (!acceptTitle(title))
        return false;
    ensureIndex();
    if (!m_fileUids.contains(phone.uid)) {
        // Made on the phone: it keeps its uid, so that the next run finds
        // it here.
        row = phone;
        row.rowid = 0;
        row.title = title;
        return true;
    }
    CardRow desktop;
    if (!m_session.file().readCardByUid(phone.uid, desktop))
        return false;
    // Only a card changed on the phone since its copy was written has
    // something to bring. Stored time stamps have a fixed width, so text
    // order is time order.
    if (!(phone.modified > desktop.modified))
        return false;
    if (shownText(phone.title) != shownText(desktop.title) || phoneTextDiffers(phone.cardT, desktop.cardB)) {
        // Taking only the number and location would lose what was written
        // on the phone: its card comes in as a new card beside the
        // desktop's, under a title no card has.
        row = phone;
        row.rowid = 0;
        row.uid.clear();
        row.title = m_fileTitles.value(guardTitle(title)) > 0 ? starredTitle(title) : title;
        return true;
    }
    // The phone's copy of every card is stamped anew by a plain export:
    // a card whose number and location are the desktop's brings nothing.
    if (shownText(phone.phoneNr) == shownText(desktop.phoneNr)
        && shownText(phone.location) == shownText(desktop.location))
        return false;
    desktop.phoneNr = phone.phoneNr;
    desktop.location = phone.location;
    row = desktop;
    return true;
}

}  // namespace brevann
