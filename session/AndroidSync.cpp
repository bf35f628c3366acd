#include "session/AndroidSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "export/android/AndroidDataFile.h"
#include "services/FileHelpers.h"
#include "services/TextHelpers.h"
#include "session/CardFileSession.h"
#include "session/ExportMessages.h"
#include "session/Importer.h"
#include "session/Prompts.h"
#include "settings/Options.h"

namespace brevann {

namespace {

const QString kSynchCaption = QStringLiteral("Synchronize with Android");
const QString kFromAndroid = QStringLiteral("from Android");

// Android synchronisation mode for the length of a run, also when it fails.
class SynchModeGuard {
public:
    explicit SynchModeGuard(CardFileSession& session) : m_session(session) { m_session.setAndroidSynchMode(true); }
    ~SynchModeGuard() { m_session.setAndroidSynchMode(false); }
    SynchModeGuard(const SynchModeGuard&) = delete;
    SynchModeGuard& operator=(const SynchModeGuard&) = delete;

private:
    CardFileSession& m_session;
};

}  // namespace

QString AndroidSync::androidFileName() const
{
    const QString folder = withSeparator(m_session.options().androidFolder());
    return folder + fileBaseName(m_session.dbFile()) + QStringLiteral(".qvmdbs");
}

bool AndroidSync::androidFileIsNewer() const
{
    if (!m_session.isOpen())
        return false;
    const QString android = androidFileName();
    return QFileInfo::exists(android) && isNewer(m_session.dbFile(), android);
}

bool AndroidSync::Export_qvmdbs(const QString& target)
{
    if (!m_session.isOpen() || refusesOpenFileAsTarget(m_session, target))
        return false;
    Prompts& prompts = m_session.prompts();
    if (m_session.isEncrypted())
        prompts.showOnce(QStringLiteral("show_once_warning_unprotect"), QStringLiteral("Warning"),
                         QStringLiteral("So far encrypted files are not recognized in Brevann Android application.\r\n"
                                        "The file will be decrypted and password will be removed in exported file.\r\n"
                                        "Delete this .qvmdbs file after importing in Android application.\r\n"
                                        "Imported data in Android device is secure, because this area is not "
                                        "accessible to other apps or the users.\r\n"));
    Prompts::AndroidExportDialog dialog;
    if (!prompts.androidExportDialog(dialog))
        return false;

    // The copy is taken from the file on disk: what the editor holds goes
    // there first.
    m_session.postPendingEdit();
    AndroidDataFileJob job;
    job.source = m_session.dbFile();
    job.key = m_session.db().key();
    job.target = target;
    if (!m_session.AndroidSynchMode())
        job.modifiedStamp = m_session.nowStamp();
    job.started = [&prompts](int count) { prompts.progressOpen(QStringLiteral("Exporting cards"), count, 1); };
    job.progress = [&prompts](int) { prompts.progressStep(); };
    QString error;
    {
        ActivityGuard exporting(m_session.activity(), Activity::Export);
        emit m_session.busyChanged(true);
        error = errorOf([&job] { writeAndroidDataFile(job); });
        prompts.progressClose();
        emit m_session.busyChanged(false);
    }
    if (dialog.openFolder)
        prompts.openFolder(QFileInfo(target).absolutePath());
    if (!error.isEmpty()) {
        prompts.showError(error);
        return false;
    }
    reportDamagedBodies(prompts, job.damaged);
    return true;
}

AndroidSync::SyncResult AndroidSync::synchronize()
{
    SyncResult result;
    if (!m_session.isOpen())
        return result;
    SynchModeGuard synchMode(m_session);
    Prompts& prompts = m_session.prompts();
    const QString android = androidFileName();
    if (androidFileIsNewer() && m_session.importer().ImportFile(android)) {
        result.imported = true;
        prompts.showOnce(QStringLiteral("show_once_synch_Android_newCard"), kSynchCaption,
                         "New card(s) from Android file will be added to \"" + kFromAndroid + "\" group");
    }
    QDir().mkpath(QFileInfo(android).absolutePath());
    if (!Export_qvmdbs(android))
        return result;
    result.exported = true;
    // The copy now holds everything the card file has: it must not count as
    // newer at the next open.
    QFile file(android);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(fileTime(m_session.dbFile()), QFileDevice::FileModificationTime);
    prompts.showOnce(QStringLiteral("show_once_synch_Android_newFile"), kSynchCaption,
                     replacePlaceholder(QStringLiteral("Brevann Adroid data file has been created/updated:\r\n\r\n"
                                                       "^[1]^\r\n\r\n"
                                                       "Copy this file to Android accessible location (e.g. Cloud).\r\n"
                                                       "Import this file in Brevann Android app.\r\n"),
                                        QDir::toNativeSeparators(android)));
    return result;
}

AndroidSync::SyncResult AndroidSync::offerAfterOpen()
{
    if (!androidFileIsNewer())
        return {};
    if (!m_session.prompts().confirmYesNo(QStringLiteral("Android file has been updated. Synchronize cards?")))
        return {};
    return synchronize();
}

}  // namespace brevann
