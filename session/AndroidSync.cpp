#include "session/AndroidSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "document/CardRender.h"
#include "export/android/AndroidDataFile.h"
#include "services/FileHelpers.h"
#include "services/TextHelpers.h"
#include "session/CardFileSession.h"
#include "session/ExportMessages.h"
#include "session/ImportRun.h"
#include "session/Prompts.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "store/StoredText.h"

namespace brevann {

namespace {

const QString kSynchCaption = QStringLiteral("Synchronize with Android");
const QString kFromAndroid = QStringLiteral("from Android");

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

bool AndroidSync::takePhoneCard(MergeTarget& target, const CardRow& phone, CardRow& row)
{
    QString title = shownText(phone.title);
    if (!target.acceptTitle(title))
        return false;
    if (!target.fileHasUid(phone.uid)) {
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
        row.title = target.fileHasTitle(guardTitle(title)) ? target.starredTitle(title) : title;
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
