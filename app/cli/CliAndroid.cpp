/*
 * Runs the two Android commands on a card file through the shared CliContext. Each command takes
 * the password first and then opens the file. It then hands the session to an AndroidSync and
 * reports on stdout. Finally finish closes the file and turns the outcome into the exit code.
 */
#include "app/cli/CliAndroid.h"

#include <QDir>
#include <QFileInfo>

#include "app/cli/CliContext.h"
#include "session/AndroidSync.h"

namespace brevann {

int CliAndroid::exportFile()
{
    // Exit code 2 marks a command-line mistake, which takePassword has already reported before
    // anything is opened.
    if (!m_cli.takePassword())
        return 2;
    const std::optional<QString> to = m_cli.args().value("to");
    // Resolved against the working directory. An absent --to leaves this empty, and the empty
    // target selects the default name below.
    const QString explicitTarget = to ? QFileInfo(*to).absoluteFilePath() : QString();
    if (!m_cli.open())
        return 1;
    AndroidSync android(m_cli.session());
    QString target = explicitTarget;
    if (target.isEmpty()) {
        // The default place is the program's own folder: made when missing,
        // as the window's options make it.
        target = android.androidFileName();
        QDir().mkpath(QFileInfo(target).absolutePath());
    }
    const bool written = android.Export_qvmdbs(target);
    if (written)
        CliContext::out(QString::number(m_cli.session().file().cardCount()) + " cards exported to " + target + "\n");
    return m_cli.finish(written);
}

int CliAndroid::synchronize()
{
    if (!m_cli.takePassword())
        return 2;
    if (!m_cli.open())
        return 1;
    AndroidSync android(m_cli.session());
    // Counted before the sync, so the difference afterwards is what the phone's copy added: 120
    // before and 125 after prints 5.
    const qint64 before = m_cli.session().file().cardCount();
    const AndroidSync::SyncResult result = android.synchronize();
    if (result.imported)
        CliContext::out(QString::number(m_cli.session().file().cardCount() - before)
                        + " cards added from the Android file\n");
    if (result.exported)
        CliContext::out("Android file written: " + android.androidFileName() + "\n");
    // The exit status follows only whether the copy was written.
    return m_cli.finish(result.exported);
}

}  // namespace brevann
