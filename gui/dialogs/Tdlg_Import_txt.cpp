/*
 * A three-page wizard over a DelimitedText owned by the caller. The first page picks the
 * delimiter, whether the first row holds field names, and the text qualifier, next to a raw
 * preview of the file. The second page, shown only when the first row holds field names, picks
 * which fields to import and which one gives the title. The last page lists the titles and
 * previews the card for the selected one. Each control writes straight into the text's settings.
 * m_filling is set while the code itself fills the controls, so their change signals do not write
 * those values back. The title list is rebuilt only when the settings it depends on have changed.
 */
#include "gui/dialogs/Tdlg_Import_txt.h"

#include <algorithm>

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "gui/widgets/RadioGroup.h"
#include "import/text/DelimitedText.h"

namespace brevann {

namespace {

// Rows as tall as a line of text with its accents: one line's height
// alone clips the dots and rings above capitals.
class RoomyRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The row height is at least the line height plus room above and below for the raised part of
    // accented capitals, plus 2 px.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // How far accents rise above the font's ascent, on both sides of
        // the centred line.
        const QFontMetrics& metrics = option.fontMetrics;
        // This is how far the tight bounds of the sample capitals rise past the ascent, never less
        // than 0. For example, with ascent 12 and top -14 it is 2, so a 16 px line gives rows of
        // at least 16 + 4 + 2 = 22 px.
        const int above =
            std::max(0, -metrics.tightBoundingRect(QStringLiteral("\u00D6\u00C5\u00C9")).top() - metrics.ascent());
        size.setHeight(std::max(size.height(), metrics.height() + 2 * above + 2));
        return size;
    }
};

}  // namespace

namespace {

using Choice = DelimitedTextSettings::DelimiterChoice;
using Qualifier = DelimitedTextSettings::TextQualifier;

// Shown when the user deletes the delimiter character.
const QString kDelimiterEmpty = QStringLiteral("Delimiter should not be empty");

// A line edit that selects its text when clicked into, so that typing
// replaces the one character instead of being refused by the length limit.
class OneCharEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        // Focus from the keyboard selects the character too.
        selectAll();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLineEdit::mouseReleaseEvent(event);
        // A plain click would place the cursor and clear the selection, so the text is selected
        // again unless the user dragged out a selection.
        if (!hasSelectedText())
            selectAll();
    }
};

QPlainTextEdit* readOnlyText(QWidget* parent, const QString& name)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    // No wrapping, so each line of the file stays on one row.
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    return edit;
}

}  // namespace

Tdlg_Import_txt::Tdlg_Import_txt(DelimitedText& text, QWidget* parent) : QDialog(parent), m_text(text)
{
    setObjectName(QStringLiteral("dlg_Import_txt"));
    setWindowTitle(QStringLiteral("Import text file"));
    // m_message is called when the delimiter is emptied; here it opens a plain message box that
    // carries the wizard's title.
    m_message = [this](const QString& message) {
        QMessageBox box(QMessageBox::NoIcon, windowTitle(), message, QMessageBox::Ok, this);
        box.exec();
    };

    // A page control without tabs: the buttons walk the pages.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pc_Wizard"));
    auto* first = new QWidget(m_pages);
    first->setObjectName(QStringLiteral("pg_first"));
    auto* fields = new QWidget(m_pages);
    fields->setObjectName(QStringLiteral("pg_fields"));
    auto* last = new QWidget(m_pages);
    last->setObjectName(QStringLiteral("pg_last"));
    buildFirstPage(first);
    buildFieldsPage(fields);
    buildLastPage(last);
    m_pages->addWidget(first);
    m_pages->addWidget(fields);
    m_pages->addWidget(last);

    m_back = new QPushButton(QStringLiteral("Back"), this);
    m_back->setObjectName(QStringLiteral("b_back"));
    m_back->setAutoDefault(false);
    m_next = new QPushButton(QStringLiteral("Next"), this);
    m_next->setObjectName(QStringLiteral("b_next"));
    m_next->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("b_Cancel"));
    m_cancel->setAutoDefault(false);
    connect(m_back, &QPushButton::clicked, this, &Tdlg_Import_txt::back);
    connect(m_next, &QPushButton::clicked, this, &Tdlg_Import_txt::next);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addSpacing(12);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    // The file preview never changes while the wizard is open.
    m_preview->setPlainText(m_text.previewLines().join(QLatin1Char('\n')));
    // Runs once all three pages are built, because it fills controls on each of them, and before
    // the first page is shown.
    showSettings();
    showPage(FirstPage);
    resize(620, 500);
}

void Tdlg_Import_txt::buildFirstPage(QWidget* page)
{
    m_delimiter = new RadioGroup(QStringLiteral("Choose the delimiter that separates Fields"), page);
    m_delimiter->setObjectName(QStringLiteral("rg_Delimiter"));
    m_delimiter->setItems(
        {QStringLiteral("Semicolon"), QStringLiteral("Comma"), QStringLiteral("Tab"), QStringLiteral("Other")});
    // Made a child of the radio group so it can sit in the group's own row next to "Other".
    m_delimiterEdit = new OneCharEdit(m_delimiter);
    m_delimiterEdit->setObjectName(QStringLiteral("e_Delimiter"));
    m_delimiterEdit->setMaxLength(1);
    m_delimiterEdit->setAlignment(Qt::AlignCenter);
    m_delimiterEdit->setFixedWidth(m_delimiterEdit->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 16);
    // Four columns side by side; the fourth holds "Other" with its
    // character right after it.
    if (auto* row = qobject_cast<QBoxLayout*>(m_delimiter->layout())) {
        row->setDirection(QBoxLayout::LeftToRight);
        for (int i = 0; i < 3; ++i)
            row->setStretch(i, 1);
        // Button 3 is "Other". Keeping it at its natural width puts the edit right after its
        // label.
        m_delimiter->button(3)->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        row->addWidget(m_delimiterEdit);
        row->addStretch(1);
    }
    connect(m_delimiter, &RadioGroup::clicked, this, &Tdlg_Import_txt::delimiterChosen);
    connect(m_delimiterEdit, &QLineEdit::textEdited, this, &Tdlg_Import_txt::delimiterEdited);

    m_firstRow = new QCheckBox(QStringLiteral("First &Row Contains Field Names"), page);
    m_firstRow->setObjectName(QStringLiteral("chb_FirstRow"));
    connect(m_firstRow, &QCheckBox::toggled, this, [this](bool checked) {
        // The last page's checkbox exists by the time this can run, since the first toggle comes
        // from showSettings after every page is built.
        m_includeFieldNames->setEnabled(checked);
        if (!m_filling)
            m_text.settings().firstRowHasFieldNames = checked;
    });

    auto* qualifierLabel = new QLabel(QStringLiteral("Text &Qualifier:"), page);
    m_qualifier = new QComboBox(page);
    m_qualifier->setObjectName(QStringLiteral("cb_TextQualifier"));
    // In the order of DelimitedTextSettings::TextQualifier.
    m_qualifier->addItems({QStringLiteral("{none}"), QStringLiteral("\""), QStringLiteral("'")});
    qualifierLabel->setBuddy(m_qualifier);
    connect(m_qualifier, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 while the combo is empty; it is skipped here.
        if (!m_filling && index >= 0)
            m_text.settings().qualifier = static_cast<Qualifier>(index);
    });
    auto* qualifierRow = new QHBoxLayout;
    qualifierRow->addWidget(qualifierLabel);
    qualifierRow->addWidget(m_qualifier);
    qualifierRow->addStretch(1);

    auto* previewLabel = new QLabel(QStringLiteral("Preview file:"), page);
    m_preview = readOnlyText(page, QStringLiteral("m_Preview"));
    // Columns of the file line up in a fixed-pitch font.
    m_preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    previewLabel->setBuddy(m_preview);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_delimiter);
    layout->addWidget(m_firstRow);
    layout->addLayout(qualifierRow);
    layout->addWidget(previewLabel);
    layout->addWidget(m_preview, 1);
}

void Tdlg_Import_txt::buildFieldsPage(QWidget* page)
{
    auto* fieldsLabel = new QLabel(QStringLiteral("Select fields you want to import to the cards:"), page);
    m_fields = new QListWidget(page);
    m_fields->setObjectName(QStringLiteral("chlb_fields"));
    fieldsLabel->setBuddy(m_fields);
    connect(m_fields, &QListWidget::itemChanged, this, &Tdlg_Import_txt::fieldClicked);

    m_checkAll = new QPushButton(QStringLiteral("Check All"), page);
    m_checkAll->setObjectName(QStringLiteral("b_CheckAll"));
    m_checkAll->setAutoDefault(false);
    m_uncheckAll = new QPushButton(QStringLiteral("Uncheck All"), page);
    m_uncheckAll->setObjectName(QStringLiteral("b_UncheckAll"));
    m_uncheckAll->setAutoDefault(false);
    connect(m_checkAll, &QPushButton::clicked, this, [this] { checkAllFields(true); });
    connect(m_uncheckAll, &QPushButton::clicked, this, [this] { checkAllFields(false); });

    auto* titleLabel = new QLabel(QStringLiteral("Select Card Title field:"), page);
    m_titleField = new QComboBox(page);
    m_titleField->setObjectName(QStringLiteral("cb_TitleField"));
    m_titleField->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_titleField->setMinimumContentsLength(20);
    titleLabel->setBuddy(m_titleField);
    connect(m_titleField, &QComboBox::currentIndexChanged, this, &Tdlg_Import_txt::titleFieldChosen);

    auto* side = new QVBoxLayout;
    side->addWidget(m_checkAll);
    side->addWidget(m_uncheckAll);
    side->addStretch(1);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_fields, 1);
    listRow->addLayout(side);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(m_titleField, 1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fieldsLabel);
    layout->addLayout(listRow, 1);
    layout->addLayout(titleRow);
}

void Tdlg_Import_txt::buildLastPage(QWidget* page)
{
    auto* previewLabel = new QLabel(QStringLiteral("Preview Cards:"), page);
    m_includeFieldNames = new QCheckBox(QStringLiteral("Include Field Names"), page);
    m_includeFieldNames->setObjectName(QStringLiteral("chb_IncludeFieldNames"));
    m_includeTitleField = new QCheckBox(QStringLiteral("Include Title Field"), page);
    m_includeTitleField->setObjectName(QStringLiteral("chb_IncludeTitleField"));
    m_ignoreEmptyLines = new QCheckBox(QStringLiteral("Ignore Empty Lines"), page);
    m_ignoreEmptyLines->setObjectName(QStringLiteral("chb_IgnoreEmptyLines"));
    for (QCheckBox* box : {m_includeFieldNames, m_includeTitleField, m_ignoreEmptyLines})
        connect(box, &QCheckBox::clicked, this, &Tdlg_Import_txt::bodyOptionClicked);

    m_titlesModel = new QStringListModel(this);
    m_titles = new QListView(page);
    m_titles->setObjectName(QStringLiteral("lb_titles"));
    m_titles->setModel(m_titlesModel);
    m_titles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_titles->setSelectionMode(QAbstractItemView::SingleSelection);
    // A file of many thousand lines gives as many titles: items of one
    // height keep the list from measuring each of them.
    m_titles->setUniformItemSizes(true);
    // The delegate is a child of the view, which owns it.
    m_titles->setItemDelegate(new RoomyRows(m_titles));
    connect(m_titles->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showCard(current.isValid() ? current.row() : -1); });

    m_card = readOnlyText(page, QStringLiteral("m_Card"));
    // Unlike the file preview, the card wraps to the pane's width.
    m_card->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    auto* split = new QSplitter(Qt::Horizontal, page);
    // Neither pane can be dragged shut.
    split->setChildrenCollapsible(false);
    split->addWidget(m_titles);
    split->addWidget(m_card);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);

    auto* options = new QHBoxLayout;
    options->addWidget(m_includeFieldNames);
    options->addWidget(m_includeTitleField);
    options->addWidget(m_ignoreEmptyLines);
    options->addStretch(1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(previewLabel);
    layout->addLayout(options);
    layout->addWidget(split, 1);
}

void Tdlg_Import_txt::showSettings()
{
    const DelimitedTextSettings& s = m_text.settings();
    m_filling = true;
    m_delimiter->setItemIndex(static_cast<int>(s.delimiterChoice));
    // A null delimiter is shown as ';'.
    m_delimiterEdit->setText(s.delimiter.isNull() ? QStringLiteral(";") : QString(s.delimiter));
    // The character can only be edited when "Other" is the choice.
    m_delimiterEdit->setEnabled(s.delimiterChoice == Choice::Other);
    m_firstRow->setChecked(s.firstRowHasFieldNames);
    m_qualifier->setCurrentIndex(static_cast<int>(s.qualifier));
    m_includeFieldNames->setChecked(s.includeFieldNames);
    m_includeFieldNames->setEnabled(s.firstRowHasFieldNames);
    m_includeTitleField->setChecked(s.includeTitleField);
    m_ignoreEmptyLines->setChecked(s.ignoreEmptyLines);
    m_filling = false;
}

int Tdlg_Import_txt::currentPage() const
{
    return m_pages->currentIndex();
}

QString Tdlg_Import_txt::currentPageName() const
{
    return m_pages->currentWidget() ? m_pages->currentWidget()->objectName() : QString();
}

void Tdlg_Import_txt::showPage(Page page)
{
    // The Page values are used as stack indices; they match the order in which the constructor
    // added first, fields and last.
    m_pages->setCurrentIndex(page);
    m_back->setEnabled(page != FirstPage);
    m_next->setText(page == LastPage ? QStringLiteral("Finish") : QStringLiteral("Next"));
}

void Tdlg_Import_txt::next()
{
    switch (currentPage()) {
    case FirstPage:
        // Without field names there is nothing to choose from, so Next skips the Fields page.
        if (m_text.settings().firstRowHasFieldNames)
            enterFieldsPage();
        else
            enterLastPage();
        break;
    case FieldsPage:
        enterLastPage();
        break;
    case LastPage:
        accept();
        break;
    default:
        break;
    }
}

void Tdlg_Import_txt::back()
{
    switch (currentPage()) {
    case LastPage:
        // This mirrors next(): Back from the last page returns to the Fields page only when it was
        // visited. enterFieldsPage builds it again from scratch.
        if (m_text.settings().firstRowHasFieldNames)
            enterFieldsPage();
        else
            showPage(FirstPage);
        break;
    case FieldsPage:
        showPage(FirstPage);
        break;
    default:
        break;
    }
}

void Tdlg_Import_txt::enterFieldsPage()
{
    // The field names of line 0, all checked, the first as the title.
    DelimitedTextSettings& s = m_text.settings();
    const QStringList names = m_text.fieldNames();
    // Every visit starts over with all fields checked and field 0 as the title, so choices made on
    // an earlier visit are dropped.
    s.fieldChecked = QList<bool>(names.size(), true);
    s.titleField = 0;
    m_filling = true;
    m_fields->clear();
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, m_fields);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    m_titleField->clear();
    m_titleField->addItems(names);
    // The index is -1 when the first line yields no names.
    m_titleField->setCurrentIndex(names.isEmpty() ? -1 : 0);
    m_filling = false;
    showPage(FieldsPage);
}

void Tdlg_Import_txt::enterLastPage()
{
    const DelimitedTextSettings& s = m_text.settings();
    // The key holds the settings that shape the titles: the delimiter, the quote character, the
    // header row and the title field index.
    const TitlesKey key{true, s.delimiter, s.quoteChar(), s.firstRowHasFieldNames, s.titleFieldIndex()};
    // Walking back and forth without a change keeps the list as it is.
    if (!(key == m_titlesKey)) {
        m_titlesModel->setStringList(m_text.titles());
        m_titlesKey = key;
    }
    showPage(LastPage);
    if (m_titlesModel->rowCount() > 0) {
        const QModelIndex first = m_titlesModel->index(0);
        // Setting the index that is already current emits no currentRowChanged, so in that case
        // the card is shown directly.
        if (m_titles->currentIndex() == first)
            showCard(0);
        else
            m_titles->setCurrentIndex(first);
        m_titles->scrollToTop();
    } else {
        // An empty list clears the card pane.
        showCard(-1);
    }
}

void Tdlg_Import_txt::delimiterChosen(int index)
{
    // Skipped while the code fills the controls, and for -1 when no button is checked.
    if (m_filling || index < 0)
        return;
    const auto choice = static_cast<Choice>(index);
    m_text.settings().chooseDelimiter(choice);
    m_delimiterEdit->setEnabled(choice == Choice::Other);
    if (choice == Choice::Other) {
        // "Other" keeps the character and waits for a new one.
        m_text.settings().delimiter =
            m_delimiterEdit->text().isEmpty() ? QLatin1Char(';') : m_delimiterEdit->text().at(0);
        m_delimiterEdit->setFocus();
        m_delimiterEdit->selectAll();
    } else {
        // For a fixed choice, the edit shows whatever delimiter the settings now hold.
        m_delimiterEdit->setText(QString(m_text.settings().delimiter));
    }
}

void Tdlg_Import_txt::delimiterEdited(const QString& text)
{
    if (text.isEmpty()) {
        // The user is told first, then the edit and the settings both go back to ';' with the
        // character selected, ready to be typed over.
        m_message(kDelimiterEmpty);
        m_delimiterEdit->setText(QStringLiteral(";"));
        m_delimiterEdit->selectAll();
        m_text.settings().delimiter = QLatin1Char(';');
        return;
    }
    // The edit is limited to one character, so this is its whole text.
    m_text.settings().delimiter = text.at(0);
}

void Tdlg_Import_txt::fieldClicked(QListWidgetItem* item)
{
    if (m_filling || !item)
        return;
    DelimitedTextSettings& s = m_text.settings();
    const int row = m_fields->row(item);
    // Skips rows that have no entry in fieldChecked.
    if (row < 0 || row >= s.fieldChecked.size())
        return;
    s.fieldChecked[row] = item->checkState() == Qt::Checked;
    // keepTitleFieldChecked may change the settings' title field; the combo is then brought into
    // line with it.
    m_text.keepTitleFieldChecked();
    showTitleField();
}

void Tdlg_Import_txt::checkAllFields(bool checked)
{
    DelimitedTextSettings& s = m_text.settings();
    m_filling = true;
    // m_filling keeps fieldClicked from running for each item, so the settings are updated here
    // directly.
    for (int row = 0; row < m_fields->count(); ++row) {
        m_fields->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        if (row < s.fieldChecked.size())
            s.fieldChecked[row] = checked;
    }
    m_filling = false;
}

void Tdlg_Import_txt::titleFieldChosen(int index)
{
    if (m_filling || index < 0)
        return;
    m_text.settings().titleField = index;
    m_text.keepTitleFieldChecked();
    showTitleField();
}

void Tdlg_Import_txt::showTitleField()
{
    const int title = m_text.settings().titleField;
    // Returns early when the combo already shows the title field, so it is not set again.
    if (m_titleField->currentIndex() == title)
        return;
    m_filling = true;
    m_titleField->setCurrentIndex(title);
    m_filling = false;
}

void Tdlg_Import_txt::bodyOptionClicked()
{
    DelimitedTextSettings& s = m_text.settings();
    s.includeFieldNames = m_includeFieldNames->isChecked();
    s.includeTitleField = m_includeTitleField->isChecked();
    s.ignoreEmptyLines = m_ignoreEmptyLines->isChecked();
    const QModelIndex current = m_titles->currentIndex();
    // The current card is shown again with the new options.
    showCard(current.isValid() ? current.row() : -1);
}

void Tdlg_Import_txt::showCard(int row)
{
    QString title;
    QString body;
    // The titles leave out the field-name row.
    const int record = row + (m_text.settings().firstRowHasFieldNames ? 1 : 0);
    if (row < 0 || !m_text.GetCard(record, title, body)) {
        m_card->clear();
        return;
    }
    // CRLF becomes LF, so "a\r\nb" shows as "a\nb".
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_card->setPlainText(body);
}

}  // namespace brevann
