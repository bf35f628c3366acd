/*
 * Builds the duplicated-card dialog: a problem box naming the clashing title, and a solution box
 * in which the rename check box, the choice group and the add-to-group check box decide which of
 * the other controls are enabled. setSettings pushes a Prompts::DuplicateDialog into the controls
 * and settings reads them back into a new one, carrying the clash title through m_clashTitle
 * rather than the label. updateEnabling runs at the end of setSettings and after each click on
 * those three deciding controls. Ok only accepts; the caller reads settings() afterwards.
 */
#include "gui/dialogs/Tdlg_Merge.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/RadioGroup.h"

namespace brevann {

Tdlg_Merge::Tdlg_Merge(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_Merge"));
    // The fixed-size hint, together with setFixedSize at the end of the constructor, keeps the
    // dialog from being resized, and the customize hint limits the title bar to a title and a
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Duplicated cards"));

    auto* problem = new QGroupBox(QStringLiteral("Problem"), this);
    auto* problemLayout = new QVBoxLayout(problem);
    auto* line1 = new QLabel(QStringLiteral("Card with title"), problem);
    m_title = new QLabel(problem);
    m_title->setObjectName(QStringLiteral("lbl_Title"));
    // Plain text, so a card title that contains markup characters is shown as typed and not read
    // as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("font-weight: bold; color: blue;"));
    auto* line3 = new QLabel(QStringLiteral("already exists"), problem);
    // The three labels stack centred and read as one sentence: "Card with title", the title,
    // "already exists".
    for (QLabel* label : {line1, m_title, line3}) {
        label->setAlignment(Qt::AlignHCenter);
        problemLayout->addWidget(label);
    }

    auto* solution = new QGroupBox(QStringLiteral("Solution"), this);
    m_rename = new QCheckBox(QStringLiteral("Rename to"), solution);
    m_rename->setObjectName(QStringLiteral("chb_Rename"));
    m_renameEdit = new QLineEdit(solution);
    m_renameEdit->setObjectName(QStringLiteral("e_Rename"));
    m_choice = new RadioGroup(solution);
    m_choice->setObjectName(QStringLiteral("rg"));
    // The items come from DuplicateDialog::choiceTexts, so an item's index is the choice value
    // that setSettings and settings exchange, and updateEnabling compares it with AddAsNewCard.
    m_choice->setItems(Prompts::DuplicateDialog::choiceTexts());
    m_addToGroup = new QCheckBox(QStringLiteral("Add to Group"), solution);
    m_addToGroup->setObjectName(QStringLiteral("chb_AddToGroup"));
    m_addToGroupEdit = new QLineEdit(solution);
    m_addToGroupEdit->setObjectName(QStringLiteral("e_AddToGroup"));
    m_doTheSame = new QCheckBox(QStringLiteral("Do the same with other duplicated cards"), solution);
    m_doTheSame->setObjectName(QStringLiteral("chb_DoTheSame"));

    auto* renameRow = new QHBoxLayout;
    renameRow->addWidget(m_rename);
    // Stretch factor 1 gives the edit the rest of the row, while the check box keeps its natural
    // width.
    renameRow->addWidget(m_renameEdit, 1);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(m_addToGroup);
    groupRow->addWidget(m_addToGroupEdit, 1);
    auto* solutionLayout = new QVBoxLayout(solution);
    solutionLayout->addLayout(renameRow);
    solutionLayout->addWidget(m_choice);
    solutionLayout->addLayout(groupRow);
    solutionLayout->addWidget(m_doTheSame);

    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("b_Ok"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(problem);
    layout->addWidget(solution);
    layout->addLayout(buttons);

    // clicked is emitted only for user action, not for setChecked, so these connections never fire
    // while setSettings fills the controls.
    connect(m_rename, &QCheckBox::clicked, this, &Tdlg_Merge::updateEnabling);
    connect(m_choice, &RadioGroup::clicked, this, &Tdlg_Merge::updateEnabling);
    connect(m_addToGroup, &QCheckBox::clicked, this, &Tdlg_Merge::updateEnabling);

    // Default settings put every control, and its enabling, in a defined state before sizeHint is
    // taken on the next line.
    setSettings(Prompts::DuplicateDialog());
    // The width is at least 320 and the height is the laid-out height; a hint 280 wide gives 320,
    // one 400 wide stays 400.
    setFixedSize(qMax(320, sizeHint().width()), sizeHint().height());
}

void Tdlg_Merge::setSettings(const Prompts::DuplicateDialog& dialog)
{
    // Kept apart from the label, so settings() returns the title exactly as it was given.
    m_clashTitle = dialog.title;
    m_title->setText(dialog.title);
    m_rename->setChecked(dialog.rename);
    m_renameEdit->setText(dialog.renameTo);
    m_choice->setItemIndex(dialog.choice);
    m_addToGroup->setChecked(dialog.addToGroup);
    m_addToGroupEdit->setText(dialog.addToGroupTitle);
    m_doTheSame->setChecked(dialog.doTheSame);
    // setChecked does not emit clicked, so the enabling has to be recomputed here by hand.
    updateEnabling();
}

Prompts::DuplicateDialog Tdlg_Merge::settings() const
{
    Prompts::DuplicateDialog dialog;
    dialog.title = m_clashTitle;
    dialog.rename = m_rename->isChecked();
    dialog.renameTo = m_renameEdit->text();
    // The choice is read even while the group is disabled because rename is ticked.
    dialog.choice = m_choice->itemIndex();
    // A ticked box that was disabled later stays ticked but adds nothing
    // (DuplicateDialog::addsToGroup).
    dialog.addToGroup = m_addToGroup->isChecked();
    dialog.addToGroupTitle = m_addToGroupEdit->text();
    dialog.doTheSame = m_doTheSame->isChecked();
    return dialog;
}

// Rename and the choice group exclude each other: ticking rename enables its edit and disables the
// choices. Example: rename off and a choice other than AddAsNewCard disable Add to Group and its
// edit, even if the box stays ticked.
void Tdlg_Merge::updateEnabling()
{
    const bool rename = m_rename->isChecked();
    m_renameEdit->setEnabled(rename);
    m_choice->setEnabled(!rename);
    m_addToGroup->setEnabled(rename || m_choice->itemIndex() == Prompts::DuplicateDialog::AddAsNewCard);
    // Reads the enabled state set on the line above, so these two lines must stay in this order.
    m_addToGroupEdit->setEnabled(m_addToGroup->isChecked() && m_addToGroup->isEnabled());
}

}  // namespace brevann
