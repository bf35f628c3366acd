/*
 * Switches every custom folder that is no longer a directory back to its default and refreshes the
 * folders once. It then turns the changes into lines for a show-once notice. Member pointers let
 * one loop read each folder's path and set its "Default" flag.
 */
#include "gui/options/MissingFolders.h"

#include <QFileInfo>

#include "session/Prompts.h"
#include "settings/Options.h"

namespace brevann {

QStringList fallBackFromMissingFolders(Options& options)
{
    struct Folder {
        const char* label;
        QString Options::*field;
        bool Options::*useDefault;
    };
    // The data folder first: the other defaults lie inside it.
    const Folder folders[] = {
        {"Data files folder", &Options::e_dbdir, &Options::chb_default_dbdir},
        {"Backup and archive files folder", &Options::e_backupDir, &Options::chb_default_backupdir},
        {"Export files folder", &Options::e_exportDir, &Options::chb_default_exportDir},
        {"Android files folder", &Options::e_androiddir, &Options::chb_default_androidDir},
    };
    QStringList missing;
    QList<const Folder*> given;
    for (const Folder& f : folders) {
        const QString path = options.*f.field;
        // A folder already on its default, or with an empty path, is skipped and gives no line.
        if (options.*f.useDefault || path.isEmpty() || QFileInfo(path).isDir())
            continue;
        options.*f.useDefault = true;
        given << &f;
        missing << path;
    }
    if (given.isEmpty())
        return {};
    // The refresh runs only after every flag is set, so the lines can name the default paths it
    // writes into the fields.
    options.refreshFolders();
    QStringList lines;
    for (int i = 0; i < given.size(); ++i)
        lines << QStringLiteral("%1: \"%2\" no longer exists; the default folder \"%3\" is used instead.")
                     .arg(QLatin1String(given[i]->label), missing[i], options.*given[i]->field);
    return lines;
}

void noticeMissingFolders(const QStringList& lines, Prompts& prompts)
{
    if (!lines.isEmpty())
        prompts.showOnce(QStringLiteral("show_once_missing_folder"), QStringLiteral("Brevann Options"),
                         lines.join(QStringLiteral("\r\n")));
}

}  // namespace brevann
