/*
 * Runs the export commands. readChoices turns --cards, --fields, --separator and the other
 * switches into the choices of the two export dialogs. Then the file is opened, the asked view
 * shown and the --uid cards selected, and ExportRun writes the target. The prompts hand those
 * choices on in place of the dialogs. run(extension) skips the choices and takes a fixed writer
 * from the export table.
 */
#include "app/cli/CliExport.h"

#include <QFileInfo>

#include "app/cli/CliContext.h"
#include "export/ExportFile.h"
#include "export/header/UserHeader.h"
#include "services/FileHelpers.h"
#include "session/CardFileSession.h"
#include "session/ExportRun.h"

namespace brevann {

namespace {

// The --fields names, and the text export's field each sets.
struct FieldName {
    const char* name;
    // Pointer to the bool member of TextExportOptions that the name switches on.
    bool TextExportOptions::*field;
};
const FieldName kFields[] = {
    {"created", &TextExportOptions::created},   {"modified", &TextExportOptions::modified},
    {"phone", &TextExportOptions::phoneNr},     {"locked", &TextExportOptions::locked},
    {"location", &TextExportOptions::location},
};

}  // namespace

bool CliExport::readChoices(TextExportOptions& text, JoinOptions& join)
{
    const CliArgs& args = m_cli.args();
    // Without --cards every card of the view is exported.
    const QString cards = args.value("cards").value_or(QStringLiteral("all"));
    if (cards == "current") {
        join.selection = JoinOptions::CurrentCard;
        text.cards = TextExportOptions::Selected;
    } else if (cards == "selected") {
        join.selection = JoinOptions::SelectedCards;
        text.cards = TextExportOptions::Selected;
    } else if (cards == "all") {
        join.selection = JoinOptions::AllCards;
        text.cards = TextExportOptions::All;
    } else {
        CliContext::usage("--cards takes current, selected or all, not \"" + cards + "\"");
        return false;
    }
    // Only --uid selects cards here, so --cards selected without it is a usage error.
    if (cards == "selected" && !args.has("uid")) {
        CliContext::usage("--cards selected needs --uid");
        return false;
    }
    join.titlesOnly = args.has("titles-only");
    join.pageBreaks = args.has("page-breaks");
    if (const std::optional<QString> fields = args.value("fields")) {
        // Names are split at commas, empty parts dropped and each trimmed: "created, phone" sets
        // created and phoneNr; an unknown name stops with a usage error.
        for (const QString& name : fields->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const FieldName* known = nullptr;
            for (const FieldName& f : kFields)
                if (name.trimmed() == QLatin1String(f.name))
                    known = &f;
            if (!known) {
                CliContext::usage("--fields takes created, modified, phone, locked, location, not \"" + name + "\"");
                return false;
            }
            text.*(known->field) = true;
        }
    }
    text.append = args.has("append");
    // Giving --separator both turns the separator on and sets its text.
    if (const std::optional<QString> separator = args.value("separator")) {
        text.separator = true;
        text.separatorText = *separator;
    }
    return true;
}

bool CliExport::selectUids()
{
    const QList<QPair<QString, QString>> uids = m_cli.args().all({"uid"});
    if (uids.isEmpty())
        return true;
    CardFileSession& session = m_cli.session();
    // The first uid is made current through goToCardInView; then every uid, the first included, is
    // looked up by row in the view and selected, so a uid outside the asked view fails with an
    // error.
    if (!session.goToCardInView(uids.first().second, true)) {
        m_cli.prompts().showError("card " + uids.first().second + " not found.");
        return false;
    }
    for (const auto& [name, uid] : uids) {
        const int row = session.view().rowOfUid(uid);
        if (row < 0) {
            m_cli.prompts().showError("card " + uid + " not found.");
            return false;
        }
        session.setRowSelected(row, true);
    }
    return true;
}

HeaderMaker CliExport::userHeader()
{
    UserHeader header;
    QString why;
    // Without the templates file the export goes on in the default look.
    if (!header.load(&why))
        m_cli.prompts().showWarning(why);
    return header.maker(m_cli.options().textDirection());
}

int CliExport::run()
{
    TextExportOptions text;
    JoinOptions join;
    // Choices are read before the file is opened, so a wrong option returns 2 without touching it.
    if (!readChoices(text, join))
        return 2;
    const QString target = QFileInfo(m_cli.rest()[0]).absoluteFilePath();
    if (m_cli.args().has("from-start"))
        m_cli.options().chb_filterFromStart = true;
    if (!m_cli.open())
        return 1;
    if (!m_cli.showAskedView() || !selectUids())
        return m_cli.finish(false);
    m_cli.prompts().setExportChoices(text, join);
    ExportRun run(m_cli.session());
    const ExportFormat* format = exportFormatFor(fileExtension(target));
    // Only document formats get the user's header; an extension with no format gets no header, and
    // exportFile handles the target as it is.
    if (format && format->kind == ExportKind::Document)
        run.setHeaderMaker(userHeader());
    const std::optional<int> count = run.exportFile(target);
    // The count is printed only when the export returned one; without a count the exit code is 1.
    if (count)
        CliContext::out(QString::number(*count) + " cards exported\n");
    return m_cli.finish(count.has_value());
}

int CliExport::run(const char* extension)
{
    const QString target = QFileInfo(m_cli.rest()[0]).absoluteFilePath();
    if (m_cli.args().has("from-start"))
        m_cli.options().chb_filterFromStart = true;
    if (!m_cli.open())
        return 1;
    if (!m_cli.showAskedView())
        return m_cli.finish(false);
    const ExportFormat* format = exportFormatFor(QString::fromLatin1(extension));
    if (const std::optional<int> count = ExportRun(m_cli.session()).exportAs(*format, target))
        CliContext::out(QString::number(*count) + " cards exported\n");
    return m_cli.finish(true);
}

}  // namespace brevann
