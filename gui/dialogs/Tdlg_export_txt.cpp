/*
 * Builds the text export dialog and converts between its controls and TextExportOptions. The Field
 * enum serves as the row index into the "Include fields" list, so the names in the constructor
 * loop must stay in the enum's order; checked and setChecked read and write one row by that index.
 * The constructor calls setOptions with default options, and options reads every control back. The
 * separator check box enables its text edit through a toggled connection, and setOptions also sets
 * that enabling directly.
 */
#include "gui/dialogs/Tdlg_export_txt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/dialogs/DialogLooks.h"
#include "gui/dialogs/OkCancelButtons.h"
#include "gui/widgets/RadioGroup.h"

namespace brevann {

namespace {

// The items of "Include fields:", in the order of the field line.
enum Field { Created, Modified, PhoneNr, Locked, Location };

bool checked(const QListWidget* list, Field field)
{
    // The Field value is used as the row: Created is row 0 and Location is row 4, the last of the
    // five items.
    return list->item(field)->checkState() == Qt::Checked;
}

void setChecked(QListWidget* list, Field field, bool on)
{
    list->item(field)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

Tdlg_export_txt::Tdlg_export_txt(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_export_txt"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Export to text file"));

    m_cards = new RadioGroup(QStringLiteral("Export cards"), this);
    m_cards->setObjectName(QStringLiteral("rg_exportcards"));
    m_cards->setItems({QStringLiteral("All"), QStringLiteral("Selected")});

    auto* fieldsLabel = new QLabel(QStringLiteral("Include fields:"), this);
    m_fields = new QListWidget(this);
    m_fields->setObjectName(QStringLiteral("clb_includefields"));
    // This order must match enum Field; for example, "Phone Nr" is row 2, which is PhoneNr.
    for (const char* name : {"Created", "Modified", "Phone Nr", "Locked", "Location"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(name), m_fields);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    fieldsLabel->setBuddy(m_fields);
    // The height fits every row with no scroll bar; with rows 18 high, 5 items and a frame width
    // of 1 it is 90 + 2 + 8 = 100 pixels.
    m_fields->setFixedHeight(m_fields->sizeHintForRow(0) * m_fields->count() + 2 * m_fields->frameWidth() + 8);

    m_append = new QCheckBox(QStringLiteral("Append"), this);
    m_append->setObjectName(QStringLiteral("chb_append"));
    m_separator = new QCheckBox(QStringLiteral("Card separation line:"), this);
    m_separator->setObjectName(QStringLiteral("chb_cardSeparator"));
    m_separatorText = new QLineEdit(this);
    m_separatorText->setObjectName(QStringLiteral("e_cardSeparator"));
    // toggled also fires on programmatic setChecked, so setOptions changes reach the edit as well,
    // but only when the state actually changes.
    connect(m_separator, &QCheckBox::toggled, m_separatorText, &QLineEdit::setEnabled);

    QBoxLayout* buttons = addOkCancelButtons(this, m_ok, m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_cards);
    layout->addSpacing(4);
    layout->addWidget(fieldsLabel);
    layout->addWidget(m_fields);
    layout->addWidget(m_append);
    layout->addWidget(m_separator);
    layout->addWidget(m_separatorText);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // Applying the defaults puts every control, including the separator edit's enabling, into a
    // known state before the size is fixed.
    setOptions(TextExportOptions());
    setMinimumWidth(280);
    fixToContents(*this);
}

TextExportOptions Tdlg_export_txt::options() const
{
    TextExportOptions o;
    // Any index other than Selected is read as All.
    o.cards =
        m_cards->itemIndex() == TextExportOptions::Selected ? TextExportOptions::Selected : TextExportOptions::All;
    o.created = checked(m_fields, Created);
    o.modified = checked(m_fields, Modified);
    o.phoneNr = checked(m_fields, PhoneNr);
    o.locked = checked(m_fields, Locked);
    o.location = checked(m_fields, Location);
    o.append = m_append->isChecked();
    o.separator = m_separator->isChecked();
    o.separatorText = m_separatorText->text();
    return o;
}

void Tdlg_export_txt::setOptions(const TextExportOptions& o)
{
    // o.cards is used directly as the item index, in the order All, Selected given in the
    // constructor.
    m_cards->setItemIndex(o.cards);
    setChecked(m_fields, Created, o.created);
    setChecked(m_fields, Modified, o.modified);
    setChecked(m_fields, PhoneNr, o.phoneNr);
    setChecked(m_fields, Locked, o.locked);
    setChecked(m_fields, Location, o.location);
    m_append->setChecked(o.append);
    m_separator->setChecked(o.separator);
    m_separatorText->setText(o.separatorText);
    // Needed because toggled does not fire when the checked state is unchanged; an already
    // unchecked box would otherwise leave the edit enabled.
    m_separatorText->setEnabled(o.separator);
}

}  // namespace brevann
