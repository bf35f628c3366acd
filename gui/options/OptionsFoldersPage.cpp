/*
 * Builds the Folders page as four rows, each with a read-only path field, a browse button and a
 * Default box. refreshFolders copies the page into a scratch Options, lets Options::refreshFolders
 * fill in the paths, and writes them back. Load, each Default click and a newly chosen data folder
 * all call it. browse starts in the field's folder, or in a default folder when that path is not a
 * directory.
 */
#include "gui/options/OptionsFoldersPage.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "services/FileHelpers.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"

namespace brevann {

OptionsFoldersPage::OptionsFoldersPage(QWidget* parent) : OptionsPage(parent)
{
    setObjectName("ts_folders");
    auto* intro = new QLabel("Select folders where Brevann data and other important files are located.\n"
                             "It is recommended to use default folders.\n");
    intro->setObjectName("lbl_folders");
    auto* grid = new QGridLayout;
    // Each row takes two grid rows, with the label above the field, hence the steps of two.
    m_data = addRow(grid, 0, "e_dbdir", "&Data files folder:", "chb_default_dbdir");
    m_backup = addRow(grid, 2, "e_backupDir", "&Backup and archive files folder:", "chb_default_backupdir");
    m_export = addRow(grid, 4, "e_exportDir", "&Export files folder:", "chb_default_exportDir");
    m_android = addRow(grid, 6, "e_androiddir", "&Android files folder:", "chb_default_androidDir");
    grid->setColumnStretch(0, 1);

    // Any box may change a default, and the data folder moves the other
    // three defaults with it: every click refreshes all four.
    for (const Row& row : {m_data, m_backup, m_export, m_android})
        connect(row.useDefault, &QCheckBox::clicked, this, &OptionsFoldersPage::refreshFolders);
    // Each browse button gets the Options getter for its own default. The data row's getter goes
    // unused, because browse picks getDefaultDataFolder for that row.
    connect(m_data.browse, &QToolButton::clicked, this, [this] { browse(m_data, &Options::dataFolder); });
    connect(m_backup.browse, &QToolButton::clicked, this, [this] { browse(m_backup, &Options::getDefaultBackupDir); });
    connect(m_export.browse, &QToolButton::clicked, this, [this] { browse(m_export, &Options::getDefaultExportDir); });
    connect(m_android.browse, &QToolButton::clicked, this,
            [this] { browse(m_android, &Options::getDefaultAndroidDir); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(grid);
    layout->addStretch();
}

OptionsFoldersPage::Row OptionsFoldersPage::addRow(QGridLayout* grid, int row, const char* field, const QString& label,
                                                   const char* box)
{
    Row r;
    r.field = new QLineEdit(this);
    r.field->setObjectName(QLatin1String(field));
    // The field is read-only, so paths change only through the browse dialog or the folder rule.
    r.field->setReadOnly(true);
    r.useDefault = checkBox(box, "Default");
    r.browse = new QToolButton(this);
    // The browse button is named after its field, for example e_dbdir_browse.
    r.browse->setObjectName(QLatin1String(field) + QStringLiteral("_browse"));
    r.browse->setText("...");
    r.browse->setToolTip("Browse for a folder");
    grid->addWidget(labelFor(label, r.field), row, 0, 1, 3);
    grid->addWidget(r.field, row + 1, 0);
    grid->addWidget(r.browse, row + 1, 1);
    grid->addWidget(r.useDefault, row + 1, 2);
    return r;
}

void OptionsFoldersPage::load(const Options& o)
{
    m_data.field->setText(o.e_dbdir);
    m_backup.field->setText(o.e_backupDir);
    m_export.field->setText(o.e_exportDir);
    m_android.field->setText(o.e_androiddir);
    m_data.useDefault->setChecked(o.chb_default_dbdir);
    m_backup.useDefault->setChecked(o.chb_default_backupdir);
    m_export.useDefault->setChecked(o.chb_default_exportDir);
    m_android.useDefault->setChecked(o.chb_default_androidDir);
    // Runs the loaded values through the folder rule and sets which fields and buttons are
    // enabled.
    refreshFolders();
}

void OptionsFoldersPage::store(Options& o) const
{
    o.e_dbdir = m_data.field->text();
    o.e_backupDir = m_backup.field->text();
    o.e_exportDir = m_export.field->text();
    o.e_androiddir = m_android.field->text();
    o.chb_default_dbdir = m_data.useDefault->isChecked();
    o.chb_default_backupdir = m_backup.useDefault->isChecked();
    o.chb_default_exportDir = m_export.useDefault->isChecked();
    o.chb_default_androidDir = m_android.useDefault->isChecked();
}

void OptionsFoldersPage::refreshFolders()
{
    // The rule itself belongs to the options; the page only shows it.
    Options o;
    // store fills in the folder fields and boxes, so the rule sees the page as edited, not the
    // saved options.
    store(o);
    o.refreshFolders();
    m_data.field->setText(o.e_dbdir);
    m_backup.field->setText(o.e_backupDir);
    m_export.field->setText(o.e_exportDir);
    m_android.field->setText(o.e_androiddir);
    // The field and browse button of each row follow that row's own box, so a box that is on locks
    // its row.
    for (const Row& row : {m_data, m_backup, m_export, m_android}) {
        row.field->setEnabled(!row.useDefault->isChecked());
        row.browse->setEnabled(!row.useDefault->isChecked());
    }
}

void OptionsFoldersPage::browse(const Row& row, QString (Options::*defaultFolder)() const)
{
    Options o;
    store(o);
    QString start = row.field->text();
    // An empty path, or one that is no longer a directory, starts the dialog in the default folder
    // instead.
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = row.field == m_data.field ? getDefaultDataFolder() : (o.*defaultFolder)();
    const QString chosen = QFileDialog::getExistingDirectory(this, "Select folder", start);
    // Cancelling gives an empty string and leaves the field as it was.
    if (chosen.isEmpty())
        return;
    row.field->setText(withSeparator(chosen));
    // Only the data folder moves the other defaults, so only a new data folder refreshes. Other
    // fields keep the chosen path until the next refresh.
    if (row.field == m_data.field)
        refreshFolders();
}

}  // namespace brevann
