/*
 * Builds the Advanced Search task-panel page and turns its controls into an AdvancedSearchRequest
 * for the session. The constructor lays out the words row, the results group, the word-rule check
 * boxes, the any/all radio group, two date-bound groups, a size-bound group and the highlight
 * colour boxes, then wires their signals. Bound check boxes enable their value widgets and
 * re-check the Search button; changes to the words, case, whole-word and colour controls re-mark
 * the editor. request() reads only the checked bounds and widens dates to whole days; search()
 * hands the request to the session and re-marks. Highlights are the editor's extra selections and
 * are recomputed on show and hide.
 */
#include "gui/taskpanel/AdvancedSearchPage.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include "gui/FormState.h"
#include "gui/widgets/ColorBox.h"
#include "gui/widgets/RadioGroup.h"
#include "session/AdvancedSearch.h"
#include "session/CardFileSession.h"

namespace brevann {

namespace {

// This is both the group box's initial text and what resetOptions restores.
const QString kDefaultGroup = QStringLiteral("Search results");
// Every picker starts on this date; only the date is shown and compared.
const QDateTime kPickerStart(QDate(2022, 7, 17), QTime(18, 42, 55));
constexpr int kBlack = 0x000000;
constexpr int kWhite = 0xFFFFFF;

// The pickers show days, so a bound covers its whole day: "After" from its
// first moment, "Before" up to its last.
QDateTime dayStart(const QDateTimeEdit* picker)
{
    // Example: a picker on day D gives D at 00:00:00.000 as the lower bound.
    return QDateTime(picker->date(), QTime(0, 0));
}

QDateTime dayEnd(const QDateTimeEdit* picker)
{
    // On that same day D the upper bound is 23:59:59.999, so the bound reaches the day's last
    // millisecond.
    return QDateTime(picker->date(), QTime(23, 59, 59, 999));
}

}  // namespace

AdvancedSearchPage::AdvancedSearchPage(CardFileSession& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("pg_advSearch"));
    setWindowTitle(QStringLiteral("Advanced Search"));

    m_words = new QLineEdit(this);
    m_words->setObjectName(QStringLiteral("e_advSearch"));
    m_words->setPlaceholderText(QStringLiteral("find what"));
    m_words->setClearButtonEnabled(true);
    m_search = new QPushButton(QStringLiteral("Search"), this);
    m_search->setObjectName(QStringLiteral("b_advSearch"));
    // Search stays disabled until words are typed or a bound is checked.
    m_search->setEnabled(false);
    auto* wordsRow = new QHBoxLayout;
    wordsRow->addWidget(m_words, 1);
    wordsRow->addWidget(m_search);

    auto* groupLabel = new QLabel(QStringLiteral("Keep results in group:"), this);
    m_group = new QLineEdit(kDefaultGroup, this);
    m_group->setObjectName(QStringLiteral("e_advSearch_group"));
    m_group->setClearButtonEnabled(true);
    groupLabel->setBuddy(m_group);
    m_reset = new QPushButton(QStringLiteral("Reset search options"), this);
    m_reset->setObjectName(QStringLiteral("b_advSearch_reset"));

    m_matchCase = check(QStringLiteral("Match case"), QStringLiteral("chb_advSearch_matchCase"));
    m_wholeWords = check(QStringLiteral("Whole words"), QStringLiteral("chb_advSearch_wholeWords"));
    m_inTitle = check(QStringLiteral("Search in Title"), QStringLiteral("chb_advSearch_searchInTitle"));
    // Title search starts on, which matches the state resetOptions returns to.
    m_inTitle->setChecked(true);
    m_anyOrAll = new RadioGroup(QStringLiteral("Card should have"), this);
    m_anyOrAll->setObjectName(QStringLiteral("rg_advSearch_AnyOrAll"));
    m_anyOrAll->setItems({QStringLiteral("any word (OR)"), QStringLiteral("all words (AND)")});
    // Index 0 is "any word (OR)"; request() sets allWords only for index 1.
    m_anyOrAll->setItemIndex(0);
    setPersistTag(m_anyOrAll);

    QWidget* created = buildDates(QStringLiteral("Created"), QStringLiteral("Created"), m_createdFrom,
                                  m_createdFromPicker, m_createdTo, m_createdToPicker);
    QWidget* modified = buildDates(QStringLiteral("Modified"), QStringLiteral("Modified"), m_modifiedFrom,
                                   m_modifiedFromPicker, m_modifiedTo, m_modifiedToPicker);

    auto* sizes = new QGroupBox(QStringLiteral("Search card size options"), this);
    sizes->setObjectName(QStringLiteral("pn_advSearch_size"));
    m_sizeFrom = check(QStringLiteral("From"), QStringLiteral("chb_advSearch_sizeFrom"));
    m_sizeTo = check(QStringLiteral("To"), QStringLiteral("chb_advSearch_sizeTo"));
    m_sizeFromValue = new QSpinBox(sizes);
    m_sizeFromValue->setObjectName(QStringLiteral("se_advSearch_sizeFrom"));
    // From starts at 100 and To at 10000, and each steps by 100. Their ranges differ, so From can
    // never exceed 100000.
    m_sizeFromValue->setRange(0, 100000);
    m_sizeFromValue->setSingleStep(100);
    m_sizeFromValue->setValue(100);
    m_sizeToValue = new QSpinBox(sizes);
    m_sizeToValue->setObjectName(QStringLiteral("se_advSearch_sizeTo"));
    m_sizeToValue->setRange(0, 1000000);
    m_sizeToValue->setSingleStep(100);
    m_sizeToValue->setValue(10000);
    auto* sizeGrid = new QGridLayout(sizes);
    sizeGrid->addWidget(m_sizeFrom, 0, 0);
    sizeGrid->addWidget(m_sizeFromValue, 0, 1);
    sizeGrid->addWidget(m_sizeTo, 1, 0);
    sizeGrid->addWidget(m_sizeToValue, 1, 1);

    auto* colours = new QGroupBox(QStringLiteral("Search results highlight colors:"), this);
    colours->setObjectName(QStringLiteral("pn_advSearch_colors"));
    m_background = new ColorBox(colours);
    m_background->setObjectName(QStringLiteral("clb_advSearch_backgr"));
    // Results are marked in white on black until the user picks other colours; resetOptions
    // returns to the same pair.
    m_background->setColor(kBlack);
    setPersistTag(m_background);
    m_foreground = new ColorBox(colours);
    m_foreground->setObjectName(QStringLiteral("clb_advSearch_foregr"));
    m_foreground->setColor(kWhite);
    setPersistTag(m_foreground);
    auto* colourGrid = new QGridLayout(colours);
    colourGrid->addWidget(new QLabel(QStringLiteral("Background"), colours), 0, 0);
    colourGrid->addWidget(m_background, 0, 1);
    colourGrid->addWidget(new QLabel(QStringLiteral("Foregraound"), colours), 1, 0);
    colourGrid->addWidget(m_foreground, 1, 1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->setSpacing(4);
    page->addLayout(wordsRow);
    page->addWidget(groupLabel);
    page->addWidget(m_group);
    page->addWidget(m_reset);
    page->addWidget(m_matchCase);
    page->addWidget(m_wholeWords);
    page->addWidget(m_inTitle);
    page->addWidget(m_anyOrAll);
    page->addWidget(created);
    page->addWidget(modified);
    page->addWidget(sizes);
    page->addWidget(colours);
    page->addStretch(1);

    // A value box is enabled only while its check box is checked.
    const std::pair<QCheckBox*, QWidget*> bounds[] = {
        {m_createdFrom, m_createdFromPicker}, {m_createdTo, m_createdToPicker}, {m_modifiedFrom, m_modifiedFromPicker},
        {m_modifiedTo, m_modifiedToPicker},   {m_sizeFrom, m_sizeFromValue},    {m_sizeTo, m_sizeToValue},
    };
    for (const auto& [box, value] : bounds) {
        // The value widget starts disabled to match its unchecked box; after that the toggled
        // connection keeps the two in step.
        value->setEnabled(false);
        connect(box, &QCheckBox::toggled, value, &QWidget::setEnabled);
        // Checking or clearing a bound can make Search usable with no words, or unusable again.
        connect(box, &QCheckBox::toggled, this, &AdvancedSearchPage::updateSearchButtonForWords);
    }
    connect(m_words, &QLineEdit::textChanged, this, [this] {
        updateSearchButtonForWords();
        // Each keystroke both re-evaluates Search and re-marks the card, so the highlights follow
        // the typed words live.
        markFoundWords();
    });
    // A results group is needed whatever else is asked.
    connect(m_group, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_search->setEnabled(!text.isEmpty()); });
    connect(m_search, &QPushButton::clicked, this, &AdvancedSearchPage::search);
    connect(m_words, &QLineEdit::returnPressed, this, [this] {
        // Return in the words box follows the button's state, so it never searches what the button
        // would refuse.
        if (m_search->isEnabled())
            search();
    });
    connect(m_reset, &QPushButton::clicked, this, &AdvancedSearchPage::resetOptions);
    for (QCheckBox* box : {m_matchCase, m_wholeWords})
        connect(box, &QCheckBox::toggled, this, &AdvancedSearchPage::markFoundWords);
    for (ColorBox* box : {m_background, m_foreground})
        connect(box, &ColorBox::colorChanged, this, &AdvancedSearchPage::markFoundWords);
}

QCheckBox* AdvancedSearchPage::check(const QString& caption, const QString& name)
{
    // The box is parented to the page; the caller places it in a layout.
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    setPersistTag(box);
    return box;
}

QDateTimeEdit* AdvancedSearchPage::picker(const QString& name)
{
    // Each picker starts on kPickerStart. The format shows only the date, and dayStart and dayEnd
    // drop the time.
    auto* edit = new QDateTimeEdit(kPickerStart, this);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

QWidget* AdvancedSearchPage::buildDates(const QString& title, const QString& name, QCheckBox*& from,
                                        QDateTimeEdit*& fromPicker, QCheckBox*& to, QDateTimeEdit*& toPicker)
{
    auto* box = new QGroupBox(title, this);
    // The name builds every object name: "Created" gives gb_advSearch_Created,
    // chb_advSearch_CreatedFrom, dtp_advSearch_CreatedTo and so on.
    box->setObjectName("gb_advSearch_" + name);
    // from, to and the pickers are out-parameters, so the caller's member pointers are set here.
    from = check(QStringLiteral("After:"), "chb_advSearch_" + name + "From");
    to = check(QStringLiteral("Before:"), "chb_advSearch_" + name + "To");
    fromPicker = picker("dtp_advSearch_" + name + "From");
    toPicker = picker("dtp_advSearch_" + name + "To");
    auto* grid = new QGridLayout(box);
    grid->addWidget(from, 0, 0);
    grid->addWidget(fromPicker, 0, 1);
    grid->addWidget(to, 1, 0);
    grid->addWidget(toPicker, 1, 1);
    return box;
}

bool AdvancedSearchPage::anyBoundChecked() const
{
    // Only the six bound boxes count; the word-rule check boxes never enable Search.
    for (const QCheckBox* box : {m_createdFrom, m_createdTo, m_modifiedFrom, m_modifiedTo, m_sizeFrom, m_sizeTo})
        if (box->isChecked())
            return true;
    return false;
}

void AdvancedSearchPage::updateSearchButtonForWords()
{
    // Example: with empty words and Modified Before checked, Search is enabled; with empty words
    // and no bounds, it is disabled.
    m_search->setEnabled(!m_words->text().isEmpty() || anyBoundChecked());
}

AdvancedSearchRequest AdvancedSearchPage::request() const
{
    // Fields for unchecked bounds keep the request's default values.
    AdvancedSearchRequest r;
    r.words = m_words->text();
    r.groupTitle = m_group->text();
    r.rules.matchCase = m_matchCase->isChecked();
    r.rules.wholeWords = m_wholeWords->isChecked();
    r.rules.searchInTitle = m_inTitle->isChecked();
    r.rules.allWords = m_anyOrAll->itemIndex() == 1;
    if (m_createdFrom->isChecked())
        r.bounds.createdAfter = dayStart(m_createdFromPicker);
    if (m_createdTo->isChecked())
        r.bounds.createdBefore = dayEnd(m_createdToPicker);
    if (m_modifiedFrom->isChecked())
        r.bounds.modifiedAfter = dayStart(m_modifiedFromPicker);
    if (m_modifiedTo->isChecked())
        r.bounds.modifiedBefore = dayEnd(m_modifiedToPicker);
    if (m_sizeFrom->isChecked())
        r.bounds.sizeFrom = m_sizeFromValue->value();
    if (m_sizeTo->isChecked())
        r.bounds.sizeTo = m_sizeToValue->value();
    return r;
}

void AdvancedSearchPage::search()
{
    // The session runs the search; marking afterwards refreshes the highlights in whatever card
    // the editor now shows.
    m_session.doAdvancedSearch(request());
    markFoundWords();
}

void AdvancedSearchPage::resetOptions()
{
    // Clearing the words fires textChanged, which also re-marks and so removes any highlights.
    m_words->clear();
    // Setting the default group text fires its textChanged handler, which enables Search because
    // the text is not empty. The call at the end sets it again from the words and bounds.
    m_group->setText(kDefaultGroup);
    m_matchCase->setChecked(false);
    m_wholeWords->setChecked(false);
    m_inTitle->setChecked(true);
    m_anyOrAll->setItemIndex(0);
    for (QCheckBox* box : {m_createdFrom, m_createdTo, m_modifiedFrom, m_modifiedTo, m_sizeFrom, m_sizeTo})
        box->setChecked(false);
    m_background->setColor(kBlack);
    m_foreground->setColor(kWhite);
    // This is needed last because the group text handler above may have left Search enabled with
    // no words and no bounds.
    updateSearchButtonForWords();
}

void AdvancedSearchPage::markFoundWords()
{
    // Without an editor there is nothing to mark; setEditor may be called after construction.
    if (!m_editor)
        return;
    QList<QTextEdit::ExtraSelection> marks;
    // With the page hidden or the words empty, marks stays empty and the call below clears the old
    // highlights.
    if (isVisible() && !m_words->text().isEmpty()) {
        QTextCharFormat format;
        const QColor background = m_background->qColor();
        const QColor foreground = m_foreground->qColor();
        // An invalid colour from a box leaves that side of the format unset, so the card's own
        // colour shows there.
        if (background.isValid())
            format.setBackground(background);
        if (foreground.isValid())
            format.setForeground(foreground);
        QTextDocument* document = m_editor->document();
        // Document positions and the plain text's indexes are the same:
        // every block end and every object is one character in both.
        const QString text = document->toPlainText();
        // Each found span is a start index and a length into that plain text.
        const auto found = SearchWords::occurrences(text, SearchWords::split(m_words->text()), m_matchCase->isChecked(),
                                                    m_wholeWords->isChecked());
        for (const auto& [start, length] : found) {
            // Example: a span with start 4 and length 3 selects from position 4 to 7, which covers
            // the characters at 4, 5 and 6.
            QTextCursor cursor(document);
            cursor.setPosition(int(start));
            cursor.setPosition(int(start + length), QTextCursor::KeepAnchor);
            marks.append({cursor, format});
        }
    }
    // Setting the whole list replaces any earlier marks rather than adding to them.
    m_editor->setExtraSelections(marks);
}

void AdvancedSearchPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Re-marking on show puts the highlights back once this page is on view again.
    markFoundWords();
}

void AdvancedSearchPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // This runs after the base handler, when isVisible() is already false, so the marks are
    // removed.
    markFoundWords();
}

}  // namespace brevann
