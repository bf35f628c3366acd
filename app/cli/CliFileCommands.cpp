/*
 * Runs the commands on the card file and on single cards. Option checks come before the file is
 * opened, so a usage error returns 2 and leaves the file untouched. Then the file is opened
 * through CliContext, the work goes through the session, and finish gives the exit code, which
 * also counts errors shown by the prompts. samplePath needs no card file and returns 0 or 1
 * itself.
 */
#include "app/cli/CliFileCommands.h"

#include <QFileInfo>

#include "app/cli/CliContext.h"
#include "document/CardDocument.h"
#include "document/CardRender.h"
#include "services/TextHelpers.h"
#include "store/CommaText.h"
#include "store/Folders.h"
#include "store/StoredText.h"

namespace brevann {

// Where the sample card file is (restored from the program folder first).
int CliFileCommands::samplePath()
{
    QString why;
    const QString path = getSampleFile(&why);
    if (path.isEmpty()) {
        m_cli.prompts().showError(why);
        return 1;
    }
    CliContext::out(path + "\n");
    return 0;
}

int CliFileCommands::create()
{
    CardFileSession& session = m_cli.session();
    // An existing file is replaced only with --yes.
    if (QFileInfo::exists(m_cli.path()) && !m_cli.args().has("yes")) {
        m_cli.prompts().showError("file \"" + m_cli.path() + "\" exists.");
        return 1;
    }
    // Success also needs the session to end up on this very path; a session left on another file
    // counts as a failure.
    const bool ok = session.createNewFile(m_cli.path()) && session.dbFile() == m_cli.path();
    return m_cli.finish(ok);
}

int CliFileCommands::add()
{
    if (!m_cli.open())
        return 1;
    const QString text = m_cli.args().value("text").value_or(QString());
    // rest()[0] is the new card's title and --text its body; printNewUid prints the uid only when
    // a card was made.
    return m_cli.finish(m_cli.printNewUid(m_cli.session().AddNewCard(m_cli.rest()[0], text)));
}

int CliFileCommands::list()
{
    const CliArgs& args = m_cli.args();
    Options& options = m_cli.options();
    if (auto sort = args.value("sort")) {
        static const QStringList fields{"Title", "Created", "Modified", "iconID"};
        // The index in this list is the stored sort option: "Modified" gives 2.
        const int index = fields.indexOf(*sort);
        if (index < 0)
            return CliContext::usage("--sort takes Title, Created, Modified or iconID");
        options.cb_SortCards = index;
    }
    if (args.has("descending"))
        options.chb_sortDescending = true;
    if (args.has("from-start"))
        options.chb_filterFromStart = true;
    if (!m_cli.open())
        return 1;
    if (!m_cli.showAskedView())
        return m_cli.finish(false);
    CardFileSession& session = m_cli.session();
    const CardView& view = session.view();
    const bool tsv = args.has("tsv");
    QString text;
    // Rows follow the view's order, so the sort and filter options shape the output.
    for (int row = 0; row < view.count(); ++row) {
        if (!tsv) {
            // One title a line, whatever an old file brought into it.
            text += blankControls(view.displayTitle(row)) + "\n";
            continue;
        }
        CardRow card;
        const CardEntry& e = view.at(row);
        // A card that cannot be read is left out of the TSV output instead of ending the command.
        if (!session.file().readCard(e.rowid, e.uid, card))
            continue;
        // Columns: uid, title, created, modified, icon, locked (0 when unset), c_size, c_color;
        // only the text fields are escaped.
        text +=
            QStringList{CliContext::tsvField(card.uid),     CliContext::tsvField(card.title),
                        CliContext::tsvField(card.created), CliContext::tsvField(card.modified),
                        QString::number(card.icon()),       card.locked ? QString::number(*card.locked) : QString("0"),
                        QString::number(card.c_size),       QString::number(card.c_color)}
                .join('\t')
            + "\n";
    }
    CliContext::out(text);
    return m_cli.finish(true);
}

int CliFileCommands::show()
{
    if (!m_cli.namesCard())
        return CliContext::usage("give --uid or --title");
    return m_cli.onCard([&] {
        const CardRow* card = m_cli.session().currentCard();
        QString text;
        // A non-null body is used even when empty, which prints nothing; only a null body falls
        // back to cardT.
        if (!card->cardB.isNull()) {
            try {
                // The whole body is read, not only its text: a card the
                // window cannot show is damaged, however whole its text.
                // Pictures and other objects are left out, as in every text
                // this program gives of a card.
                if (!card->cardB.isEmpty())
                    text = renderStoredCardText(CardDocument::decode(card->cardB).plainText);
            } catch (const DocumentError& e) {
                m_cli.prompts().showError("card \"" + shownText(card->title) + "\": " + e.text());
                return false;
            }
        } else if (!card->cardT.isNull()) {
            text = card->cardT;
        }
        // A final line break is added unless the text already ends in one or is empty.
        CliContext::out(text.endsWith('\n') || text.isEmpty() ? text : text + "\n");
        return true;
    });
}

int CliFileCommands::set()
{
    const CliArgs& args = m_cli.args();
    // Contradicting switches and bad numbers are usage errors found before the file is opened.
    if (args.has("lock") && args.has("unlock"))
        return CliContext::usage("--lock and --unlock exclude each other");
    if (args.has("color") && args.has("no-color"))
        return CliContext::usage("--color and --no-color exclude each other");
    std::optional<int> color;
    if (auto c = args.value("color")) {
        bool ok = false;
        color = c->toInt(&ok);
        if (!ok)
            return CliContext::usage("--color takes a decimal colour value");
    }
    std::optional<int> icon;
    if (auto i = args.value("icon")) {
        bool ok = false;
        icon = i->toInt(&ok);
        // -1 is the lowest icon accepted; "abc" or -2 are refused.
        if (!ok || *icon < -1)
            return CliContext::usage("--icon takes a number from -1 on");
    }
    if (!m_cli.namesCard())
        return CliContext::usage("give --uid or --title");
    if (!m_cli.open())
        return 1;
    CardFileSession& session = m_cli.session();
    // A read-only file is refused before any card is looked up.
    if (session.isReadOnly()) {
        m_cli.prompts().showError(m_cli.path() + " is read only.");
        return m_cli.finish(false);
    }
    if (!m_cli.selectCard())
        return m_cli.finish(false);
    CardRow row = *session.currentCard();
    // The lock guards the card's text and fields; its colour and icon stay
    // free, as in the window.
    const bool changesFields = args.has("new-title") || args.has("phone") || args.has("location");
    // --unlock is applied first, so a locked card can be unlocked and retitled in one call; --lock
    // is applied last, after the fields changed.
    if (args.has("unlock"))
        row.locked = 0;
    else if (row.isLocked() && changesFields) {
        m_cli.prompts().showError("Card locked");
        return m_cli.finish(false);
    }
    if (auto t = args.value("new-title"))
        row.title = *t;
    if (auto p = args.value("phone"))
        row.phoneNr = *p;
    if (auto l = args.value("location"))
        row.location = *l;
    if (color) {
        const QString next = setCommaTextValue(row.settings, "color", QString::number(*color));
        if (next != row.settings)
            row.settings = next;
    }
    if (args.has("no-color")) {
        const QString next = removeCommaTextValue(row.settings, "color");
        // An empty result after removing the colour is stored as a null string.
        row.settings = next.isEmpty() ? QString() : next;
    }
    if (icon)
        row.iconID = *icon;
    if (args.has("lock"))
        row.locked = 1;
    // storeCard's result decides the exit code; nothing is written before it.
    return m_cli.finish(session.storeCard(row));
}

}  // namespace brevann
