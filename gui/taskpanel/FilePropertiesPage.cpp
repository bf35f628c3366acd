/*
 * Shows and edits the archive options stored in the open card file and forwards the restore,
 * encrypt and compress buttons as signals for the main window to act on. loadArchiveOptions reads
 * the session's values into the controls with m_loading set, so the change handlers do not write
 * them back. The handlers write the user's changes into the session and recompute which controls
 * are enabled. The encrypt button's caption follows the session's encryptStateChanged signal.
 * Static functions supply the caption and hint texts, so they are available without a page.
 */
#include "gui/taskpanel/FilePropertiesPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/BalloonHint.h"
#include "session/CardFileSession.h"

namespace brevann {

QString FilePropertiesPage::introText()
{
    return QStringLiteral("Settings below are related to current file only ");
}

QString FilePropertiesPage::archCopiesHintTitle()
{
    return QStringLiteral("Create backup files periodically");
}

QString FilePropertiesPage::archCopiesHintText()
{
    // Lines are separated by \r\n, and the text ends with an empty line.
    return QStringLiteral("Then you can manually restore older file of selected date.\r\n"
                          "Calendar data is included in archive file name.\r\n"
                          "Archive files are located in Backup folder (set in \"Open and Save\" in Options).\r\n"
                          "Manually clean Backup folder - many files can accumulate over time.\r\n"
                          "\r\n");
}

QString FilePropertiesPage::archTimeEndHintTitle()
{
    return QStringLiteral("When to make archive backup copies");
}

QString FilePropertiesPage::archTimeEndHintText()
{
    return QStringLiteral(
        "Uncheck to create archive file once on the begining of selected period (files open faster).\r\n"
        "Check to overwrite selected period archive file every time on file open and close.\r\n"
        "\r\n");
}

FilePropertiesPage::FilePropertiesPage(CardFileSession& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("pg_fileProperties"));
    setWindowTitle(QStringLiteral("File properties"));

    auto* intro = new QLabel(introText(), this);
    intro->setObjectName(QStringLiteral("lbl_fileSettings"));
    intro->setWordWrap(true);

    auto* archLabel = new QLabel(QStringLiteral("Make archive copies"), this);
    m_archCopies = new QComboBox(this);
    m_archCopies->setObjectName(QStringLiteral("cb_archCopies"));
    // The item order is the ArchivePeriod value: index 0 never, 1 monthly, 2 weekly, 3 daily;
    // loadArchiveOptions and archCopiesChanged rely on this order.
    m_archCopies->addItems(
        {QStringLiteral("never"), QStringLiteral("monthly"), QStringLiteral("weekly"), QStringLiteral("daily")});
    archLabel->setBuddy(m_archCopies);
    m_archCopiesHint = new BalloonHint(archCopiesHintTitle(), archCopiesHintText(), this);
    m_archCopiesHint->setObjectName(QStringLiteral("img_archCopiesHint"));

    m_archTimeEnd = new QCheckBox(QStringLiteral("Archive in the end of time period"), this);
    m_archTimeEnd->setObjectName(QStringLiteral("chb_archTimeEnd"));
    // Starts disabled; updateEnabled decides its state once the options are loaded.
    m_archTimeEnd->setEnabled(false);
    m_archTimeEndHint = new BalloonHint(archTimeEndHintTitle(), archTimeEndHintText(), this);
    m_archTimeEndHint->setObjectName(QStringLiteral("img_archTimeEndHint"));

    m_restore = new QPushButton(QStringLiteral("Restore"), this);
    m_restore->setObjectName(QStringLiteral("b_restore"));
    m_encrypt = new QPushButton(this);
    m_encrypt->setObjectName(QStringLiteral("b_encrypt"));
    m_encrypt->setToolTip(QStringLiteral("Encrypt with password"));
    // Gives the unprotected caption until the session reports otherwise.
    encryptStateChanged(false);
    m_compressPictures = new QPushButton(QStringLiteral("Compress pictures"), this);
    m_compressPictures->setObjectName(QStringLiteral("b_compressPic"));

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* archRow = new QHBoxLayout;
    archRow->setSpacing(6);
    archRow->addWidget(m_archCopies, 1);
    archRow->addWidget(m_archCopiesHint);
    auto* endRow = new QHBoxLayout;
    endRow->setSpacing(6);
    endRow->addWidget(m_archTimeEnd, 1);
    endRow->addWidget(m_archTimeEndHint);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_encrypt);
    buttons->addWidget(m_restore);
    buttons->addWidget(m_compressPictures);
    buttons->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    column->addWidget(intro);
    column->addSpacing(6);
    column->addWidget(archLabel);
    column->addLayout(archRow);
    column->addLayout(endRow);
    column->addSpacing(6);
    column->addWidget(line);
    column->addLayout(buttons);
    column->addStretch(1);

    // currentIndexChanged also fires for setCurrentIndex inside loadArchiveOptions; m_loading
    // stops that from being written back.
    connect(m_archCopies, &QComboBox::currentIndexChanged, this, &FilePropertiesPage::archCopiesChanged);
    // clicked comes only from the user, not from setChecked.
    connect(m_archTimeEnd, &QCheckBox::clicked, this, &FilePropertiesPage::archTimeEndClicked);
    connect(m_restore, &QPushButton::clicked, this, &FilePropertiesPage::restoreRequested);
    connect(m_encrypt, &QPushButton::clicked, this, &FilePropertiesPage::encryptRequested);
    connect(m_compressPictures, &QPushButton::clicked, this, &FilePropertiesPage::compressPicturesRequested);
    // The caption follows the open file's protection, as the File menu's does.
    connect(&m_session, &CardFileSession::encryptStateChanged, this, &FilePropertiesPage::encryptStateChanged);
    // A new file is set up without being "opened", so both signals count.
    connect(&m_session, &CardFileSession::fileOpened, this, &FilePropertiesPage::loadArchiveOptions);
    connect(&m_session, &CardFileSession::fileChanged, this, &FilePropertiesPage::loadArchiveOptions);

    // First load, so the page shows the file already open when it is built.
    loadArchiveOptions();
}

void FilePropertiesPage::loadArchiveOptions()
{
    m_loading = true;
    // The session's period is cast straight to an index, which matches the item order above.
    m_archCopies->setCurrentIndex(int(m_session.archCopies()));
    m_archTimeEnd->setChecked(m_session.archTimeEnd());
    updateEnabled();
    m_loading = false;
}

void FilePropertiesPage::updateEnabled()
{
    const bool writable = m_session.isOpen() && !m_session.isReadOnly();
    m_archCopies->setEnabled(writable);
    // The end-of-period choice matters only when copies are made: "never" (index 0) disables it,
    // while "monthly" (index 1) on a writable file enables it.
    m_archTimeEnd->setEnabled(writable && m_archCopies->currentIndex() > 0);
    // Encrypt needs only an open file, even a read-only one.
    m_encrypt->setEnabled(m_session.isOpen());
    m_compressPictures->setEnabled(writable);
}

void FilePropertiesPage::encryptStateChanged(bool isProtected)
{
    m_encrypt->setText(isProtected ? QStringLiteral("Decrypt") : QStringLiteral("Encrypt..."));
}

void FilePropertiesPage::archCopiesChanged(int index)
{
    // Index -1 means the combo has no current item; that is not a period to store.
    if (m_loading || index < 0)
        return;
    m_session.setArchCopies(ArchivePeriod(index));
    // A change to or from "never" switches the end-of-period box on or off.
    updateEnabled();
}

void FilePropertiesPage::archTimeEndClicked(bool checked)
{
    if (m_loading)
        return;
    // No updateEnabled here: the check box does not affect what is enabled.
    m_session.setArchTimeEnd(checked);
}

}  // namespace brevann
