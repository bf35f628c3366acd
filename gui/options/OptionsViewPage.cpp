/*
 * Builds the View page of the options dialog: a list of captions on the left switches a stacked
 * widget holding six sub-pages. Each sub-page has a sample control, and the apply methods restyle
 * it from the ControlLook members and check boxes whenever a pick or toggle changes them. load
 * fills these members and controls under signal blockers, then applies each look once; store
 * writes them back. The default card colour and style are not part of Options, so the caller sets
 * and reads them through their own methods.
 */
#include "gui/options/OptionsViewPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "document/ColorConvert.h"
#include "document/StyleFormatting.h"
#include "gui/FormState.h"
#include "gui/editor/ParagraphDialog.h"
#include "gui/options/SampleLook.h"
#include "gui/widgets/ListGridLines.h"
#include "gui/widgets/RadioGroup.h"
#include "settings/Options.h"

namespace brevann {

namespace {

// The sample list keeps its size when it moves: its width beside the card
// becomes its height above it.
constexpr int kListSampleSize = 130;

// Creates a push button parented to parent, with name as its object name.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// A framed, centred label standing in for the window area that a sample sits beside; its minimum
// size of 60 by 40 keeps it visible when the sample takes the space.
QLabel* placeholder(const QString& text)
{
    auto* label = new QLabel(text);
    label->setFrameShape(QFrame::StyledPanel);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(60, 40);
    return label;
}

}  // namespace

OptionsViewPage::OptionsViewPage(QWidget* parent) : OptionsPage(parent)
{
    setObjectName("ts_view");
    m_pages = new QListWidget(this);
    m_pages->setObjectName("lb_view");
    // The six captions must come in the same order as the stacked sub-pages below and the SubPage
    // enum, because the list row is used directly as the stack index.
    m_pages->addItems(Options::viewPageItems());
    m_pages->setMaximumWidth(110);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName("notebook_view");
    m_stack->addWidget(makeListPage());
    m_stack->addWidget(makeFilterPage());
    m_stack->addWidget(makeHeaderPage());
    m_stack->addWidget(makeGroupsPage());
    m_stack->addWidget(makeCardPage());
    m_stack->addWidget(makeStatusBarPage());
    connect(m_pages, &QListWidget::currentRowChanged, m_stack, &QStackedWidget::setCurrentIndex);
    m_pages->setCurrentRow(0);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(m_stack, 1);
    // Called only after makeListPage has created m_listSample; runOptionsDialog calls it again,
    // which is harmless because it clears first.
    fillListSample();
}

QWidget* OptionsViewPage::makeListPage()
{
    auto* page = new QWidget;
    auto* color = button(page, "b_list_color", "&Color");
    auto* font = button(page, "b_list_font", "&Font");
    m_grid = checkBox("chb_list_grid", "&Grid");
    m_columns = checkBox("chb_list_columns", "C&olumns");
    m_align = new RadioGroup("&Align", page);
    m_align->setObjectName("rg_list_align");
    m_align->setItems(Options::listAlignItems());
    m_listSample = new QListWidget(page);
    m_listSample->setObjectName("lv_sample");

    auto* dockArea = new QWidget(page);
    // applyListAlign switches this layout's direction, placing the sample list either left of or
    // above the card placeholder.
    m_listDock = new QBoxLayout(QBoxLayout::LeftToRight, dockArea);
    m_listDock->setContentsMargins(0, 0, 0, 0);
    m_listDock->addWidget(m_listSample);
    // Stretch 1 gives the placeholder all spare room, so the sample keeps the size that
    // applyListAlign sets.
    m_listDock->addWidget(placeholder("card"), 1);

    connect(color, &QPushButton::clicked, this, [this] {
        // The sample is restyled from m_listLook only when pickLookColor returns true.
        if (pickLookColor(this, m_listLook.color))
            applyListLook();
    });
    connect(font, &QPushButton::clicked, this, [this] {
        if (pickLookFont(this, m_listLook))
            applyListLook();
    });
    connect(m_grid, &QCheckBox::toggled, this, &OptionsViewPage::applyListLook);
    connect(m_columns, &QCheckBox::toggled, this, &OptionsViewPage::applyListLook);
    // RadioGroup::clicked passes the chosen index; applyListAlign reads 1 as top and any other
    // value as left.
    connect(m_align, &RadioGroup::clicked, this, &OptionsViewPage::applyListAlign);

    auto* controls = new QVBoxLayout;
    controls->addWidget(color);
    controls->addWidget(font);
    controls->addWidget(m_grid);
    controls->addWidget(m_columns);
    controls->addWidget(m_align);
    controls->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(controls);
    layout->addWidget(dockArea, 1);
    return page;
}

QWidget* OptionsViewPage::makeFilterPage()
{
    auto* page = new QWidget;
    auto* color = button(page, "b_filter_color", "&Color");
    auto* font = button(page, "b_filter_font", "&Font");
    m_filterSample = new QLineEdit("filter sample", page);
    m_filterSample->setObjectName("e_filter_sample");
    // Read-only: the box only previews the filter font and colour.
    m_filterSample->setReadOnly(true);
    connect(color, &QPushButton::clicked, this, [this] {
        if (pickLookColor(this, m_filterLook.color))
            applyFilterLook();
    });
    connect(font, &QPushButton::clicked, this, [this] {
        if (pickLookFont(this, m_filterLook))
            applyFilterLook();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(color);
    buttons->addWidget(font);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(buttons);
    layout->addWidget(m_filterSample);
    layout->addStretch();
    return page;
}

QWidget* OptionsViewPage::makeHeaderPage()
{
    auto* page = new QWidget;
    m_unlockButton = checkBox("chb_header_unlockButton", "&Show Unlock button");
    // This sub-page edits only the unlock button; store passes m_headerLook back exactly as load
    // set it.
    auto* noteLabel = new QLabel("Set Header appearance in \"Header style\" task panel", page);
    noteLabel->setObjectName("lbl_header_note");
    m_headerSample = new QLabel("Header sample", page);
    m_headerSample->setObjectName("lbl_header_sample");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_unlockButton);
    layout->addWidget(noteLabel);
    layout->addWidget(m_headerSample);
    layout->addStretch();
    return page;
}

QWidget* OptionsViewPage::makeGroupsPage()
{
    auto* page = new QWidget;
    m_groupsShow = checkBox("chb_groups_show", "&Groups");
    m_groupsSort = checkBox("chb_groups_sort", "Sort by title");
    auto* font = button(page, "b_groups_font", "&Font");
    auto* color = button(page, "b_groups_selColor", "Selected &color");
    m_groupsPosition = comboBox("cb_groups_position", Options::groupsPositionItems());
    m_rectangleTabs = checkBox("chb_groups_rectangleTabs", "Rectangle tabs");
    m_tabsSample = new QTabBar(page);
    m_tabsSample->setObjectName("ts_groups_sample");
    for (const char* tab : {"Group 1", "Group 2", "Group 3"})
        m_tabsSample->addTab(QLatin1String(tab));

    auto* dockArea = new QWidget(page);
    m_tabsDock = new QBoxLayout(QBoxLayout::LeftToRight, dockArea);
    m_tabsDock->setContentsMargins(0, 0, 0, 0);
    // No spacing, so the tab bar sits directly against the placeholder.
    m_tabsDock->setSpacing(0);
    m_tabsDock->addWidget(m_tabsSample);
    m_tabsDock->addWidget(placeholder("card list"), 1);

    connect(font, &QPushButton::clicked, this, [this] {
        if (pickLookFont(this, m_tabsLook))
            applyTabsLook();
    });
    connect(color, &QPushButton::clicked, this, [this] {
        if (pickLookColor(this, m_tabsLook.color))
            applyTabsLook();
    });
    // The combo index goes straight to applyTabsPosition, which also reapplies the tab look.
    connect(m_groupsPosition, &QComboBox::currentIndexChanged, this, &OptionsViewPage::applyTabsPosition);
    connect(m_rectangleTabs, &QCheckBox::toggled, this, &OptionsViewPage::applyTabsLook);

    auto* grid = new QGridLayout;
    grid->addWidget(m_groupsShow, 0, 0);
    grid->addWidget(m_groupsSort, 0, 1);
    grid->addWidget(font, 1, 0);
    grid->addWidget(color, 1, 1);
    grid->addWidget(labelFor("&Position", m_groupsPosition), 2, 0);
    grid->addWidget(m_groupsPosition, 2, 1);
    grid->addWidget(m_rectangleTabs, 3, 0, 1, 2);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(dockArea, 1);
    return page;
}

QWidget* OptionsViewPage::makeCardPage()
{
    auto* page = new QWidget;
    auto* ruler = new QGroupBox("Ruler", page);
    m_showRuler = checkBox("chb_showRuler", "Ruler");
    m_rulerUnits = comboBox("cb_RulerUnits", Options::rulerUnitsItems());
    auto* rulerLayout = new QHBoxLayout(ruler);
    rulerLayout->addWidget(m_showRuler);
    rulerLayout->addWidget(labelFor("Units:", m_rulerUnits));
    rulerLayout->addWidget(m_rulerUnits);
    rulerLayout->addStretch();

    auto* formatting = new QGroupBox("Default formatting", page);
    auto* font = button(formatting, "b_defaultCard_font", "Font");
    auto* paragraph = button(formatting, "b_defaultCard_paragraph", "Paragraph");
    m_cardColor = button(formatting, "b_defaultCard_color", "Color");
    m_transparent = checkBox("chb_defaultCard_transparent", "Transparent");
    m_cardSample = new QTextEdit(formatting);
    m_cardSample->setObjectName("rv_defaultCard");
    m_cardSample->setReadOnly(true);
    m_cardSample->setPlainText(
        "Sample text.\nNew cards will look like this.\nLonger paragraph: Lorem ipsum dolor sit amet, consectetur "
        "adipisicing elit, sed do eiusmod tempor incididunt ut labore et dolore magna aliqua. Ut enim ad minim "
        "veniam, quis nostrud.");
    connect(font, &QPushButton::clicked, this, &OptionsViewPage::pickCardFont);
    connect(paragraph, &QPushButton::clicked, this, &OptionsViewPage::pickCardParagraph);
    connect(m_cardColor, &QPushButton::clicked, this, [this] {
        // Works on a copy, so m_defaultColor changes only through setDefaultColor, which also
        // repaints the sample.
        int color = m_defaultColor;
        if (pickLookColor(this, color))
            setDefaultColor(color);
    });
    // Either way, a click on "Transparent" leaves the card without a colour.
    connect(m_transparent, &QCheckBox::clicked, this, [this](bool on) {
        // clicked, unlike toggled, is emitted only on a user click, so load's setChecked does not
        // clear the colour.
        m_cardColor->setEnabled(!on);
        setDefaultColor(kNoColor);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(font);
    buttons->addWidget(paragraph);
    buttons->addWidget(m_cardColor);
    buttons->addWidget(m_transparent);
    buttons->addStretch();
    auto* formattingLayout = new QVBoxLayout(formatting);
    formattingLayout->addLayout(buttons);
    formattingLayout->addWidget(m_cardSample, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(ruler);
    layout->addWidget(formatting, 1);
    return page;
}

QWidget* OptionsViewPage::makeStatusBarPage()
{
    auto* page = new QWidget;
    m_showStatusBar = checkBox("chb_showStatusBar", "Status Bar");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_showStatusBar);
    layout->addStretch();
    return page;
}

void OptionsViewPage::load(const Options& o)
{
    m_listLook = o.lv_sample;
    m_filterLook = o.e_filter_sample;
    m_headerLook = o.lbl_header_sample;
    m_tabsLook = o.ts_groups_sample;
    {
        // Blocked so the two setChecked calls do not each restyle the list; applyListLook below
        // runs once, with both values and the new look.
        const QSignalBlocker gridBlock(m_grid), columnsBlock(m_columns);
        m_grid->setChecked(o.chb_list_grid);
        m_columns->setChecked(o.chb_list_columns);
    }
    m_align->setItemIndex(o.rg_list_align);
    // The dock is arranged directly from the stored index rather than through the radio group's
    // signal.
    applyListAlign(o.rg_list_align);
    applyListLook();
    applyFilterLook();
    // The header label paints on the Window role, while the list and filter box use Base.
    applyControlLook(m_headerSample, m_headerLook, QPalette::Window);
    m_unlockButton->setChecked(o.chb_header_unlockButton);
    m_groupsSort->setChecked(o.chb_groups_sort);
    {
        // Blocking the combo stops currentIndexChanged from arranging the tabs before the
        // rectangle setting is in; applyTabsPosition then does it once.
        const QSignalBlocker positionBlock(m_groupsPosition), rectangleBlock(m_rectangleTabs);
        m_groupsPosition->setCurrentIndex(o.cb_groups_position);
        m_rectangleTabs->setChecked(o.chb_groups_rectangleTabs);
    }
    applyTabsPosition(o.cb_groups_position);
    m_rulerUnits->setCurrentIndex(o.cb_RulerUnits);
    m_transparent->setChecked(o.chb_defaultCard_transparent);
    // Disables the colour button when loading a transparent default, as a click on the box would.
    m_cardColor->setEnabled(!o.chb_defaultCard_transparent);
    // Done last so the remembered sub-page is shown; showSubPage replaces an out-of-range index
    // with 0.
    showSubPage(o.lb_view);
}

void OptionsViewPage::store(Options& o) const
{
    // The groups-show, ruler and status-bar boxes are not written here: runOptionsDialog copies
    // them to the main-window actions. The caller reads the default colour and card style through
    // their getters.
    o.lb_view = subPage();
    o.lv_sample = m_listLook;
    o.e_filter_sample = m_filterLook;
    o.lbl_header_sample = m_headerLook;
    o.ts_groups_sample = m_tabsLook;
    o.chb_list_grid = m_grid->isChecked();
    o.chb_list_columns = m_columns->isChecked();
    o.rg_list_align = m_align->itemIndex();
    o.chb_header_unlockButton = m_unlockButton->isChecked();
    o.chb_groups_sort = m_groupsSort->isChecked();
    o.cb_groups_position = m_groupsPosition->currentIndex();
    o.chb_groups_rectangleTabs = m_rectangleTabs->isChecked();
    o.cb_RulerUnits = m_rulerUnits->currentIndex();
    o.chb_defaultCard_transparent = m_transparent->isChecked();
}

void OptionsViewPage::showSubPage(int index)
{
    // For example, a stored index of 9 or -1 falls back to 0, the List sub-page.
    if (index < 0 || index >= m_stack->count())
        index = 0;
    m_pages->setCurrentRow(index);
    // Set as well so the stack is right even when the row was already current and
    // currentRowChanged does not fire.
    m_stack->setCurrentIndex(index);
}

int OptionsViewPage::subPage() const
{
    // This is -1 only while no row is current; after showSubPage it is 0..5.
    return m_pages->currentRow();
}

void OptionsViewPage::setDefaultColor(int color)
{
    m_defaultColor = color;
    applyCardColor();
}

void OptionsViewPage::fillListSample()
{
    // Cleared first so repeated calls keep exactly 99 entries; the constructor and
    // runOptionsDialog both call it, which would otherwise give 198.
    m_listSample->clear();
    for (int n = 1; n <= 99; ++n)
        m_listSample->addItem(QStringLiteral("card sample %1").arg(n));
}

void OptionsViewPage::applyListLook()
{
    applyControlLook(m_listSample, m_listLook, QPalette::Base);
    setListGridLines(*m_listSample, m_grid->isChecked());
    // Columns: the entries run down and wrap into the next column.
    m_listSample->setFlow(QListView::TopToBottom);
    // With wrapping off, the entries form one scrolling column. Adjust lays the items out again on
    // each resize, so the number of columns follows the sample's height.
    m_listSample->setWrapping(m_columns->isChecked());
    m_listSample->setResizeMode(QListView::Adjust);
}

void OptionsViewPage::applyListAlign(int align)
{
    // Only index 1 means above the card; 0 or any other value docks the list to the left.
    const bool top = align == 1;
    m_listDock->setDirection(top ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The minimum is reset and one dimension is capped at kListSampleSize: docked left, the width
    // is capped at 130 and the height is free; docked on top, the height is capped at 130 and the
    // width is free.
    m_listSample->setMinimumSize(0, 0);
    m_listSample->setMaximumSize(top ? QWIDGETSIZE_MAX : kListSampleSize, top ? kListSampleSize : QWIDGETSIZE_MAX);
    // Records the docked side as a dynamic property of the sample list.
    m_listSample->setProperty("docking", top ? QStringLiteral("top") : QStringLiteral("left"));
}

void OptionsViewPage::applyFilterLook()
{
    applyControlLook(m_filterSample, m_filterLook, QPalette::Base);
}

void OptionsViewPage::applyTabsLook()
{
    m_tabsSample->setFont(qFontOf(m_tabsLook.font));
    const QColor selected = colorFromWindows(m_tabsLook.color);
    // Rectangle tabs get square corners (0px); the others get 5px rounding.
    const QString radius = m_rectangleTabs->isChecked() ? QStringLiteral("0px") : QStringLiteral("5px");
    QString sheet = QStringLiteral("QTabBar::tab { border: 1px solid #a0a0a0; border-radius: %1; padding: 3px 8px; "
                                   "color: %2; }")
                        .arg(radius, colorFromWindows(m_tabsLook.font.color, QPalette::WindowText).name());
    // When the stored selected colour gives no valid QColor, no selected rule is added and the tab
    // bar's own selection look shows.
    if (selected.isValid())
        sheet += QStringLiteral(" QTabBar::tab:selected { background: %1; }").arg(selected.name());
    m_tabsSample->setStyleSheet(sheet);
    // The raw stored colour value is also kept as a dynamic property.
    m_tabsSample->setProperty("selectedColor", m_tabsLook.color);
}

void OptionsViewPage::applyTabsPosition(int position)
{
    // Both arrays are indexed by combo position in the same order: 0 left, 1 top, 2 bottom, 3
    // right. For example, 2 gives RoundedSouth and BottomToTop, so the tab bar, added first, is
    // laid out below the placeholder.
    static const QTabBar::Shape shapes[] = {QTabBar::RoundedWest, QTabBar::RoundedNorth, QTabBar::RoundedSouth,
                                            QTabBar::RoundedEast};
    static const QBoxLayout::Direction docks[] = {QBoxLayout::LeftToRight, QBoxLayout::TopToBottom,
                                                  QBoxLayout::BottomToTop, QBoxLayout::RightToLeft};
    if (position < 0 || position > 3)
        position = 0;
    m_tabsSample->setShape(shapes[position]);
    m_tabsDock->setDirection(docks[position]);
    applyTabsLook();
}

void OptionsViewPage::applyCardColor()
{
    QPalette p = m_cardSample->palette();
    // If the conversion gives an invalid colour, the sample falls back to the page's own Base
    // colour.
    const QColor color = colorFromWindows(m_defaultColor, QPalette::Base);
    p.setColor(QPalette::Base, color.isValid() ? color : palette().color(QPalette::Base));
    m_cardSample->setPalette(p);
}

void OptionsViewPage::setDefaultCardStyle(const StyleTemplate& style)
{
    // The name is kept separately because defaultCardStyle rebuilds the style from formats, and
    // the formats do not carry it.
    m_cardStyleName = style.name;
    StyleFormatting::formatNewDocument(*m_cardSample->document(), style);
}

StyleTemplate OptionsViewPage::defaultCardStyle() const
{
    const QTextBlock first = m_cardSample->document()->begin();
    QTextCursor cursor(first);
    // QTextCursor::charFormat returns the format of the character before the cursor, so stepping
    // past the first character reads that character's format rather than the block's.
    cursor.movePosition(QTextCursor::NextCharacter);
    return StyleTemplate::fromFormats(m_cardStyleName, cursor.charFormat(), first.blockFormat(),
                                      m_cardSample->document()->defaultFont());
}

void OptionsViewPage::pickCardParagraph()
{
    // The dialog starts from the first block's format. Accepted changes are merged into every
    // block, which keeps any properties the dialog does not set.
    ParagraphDialog dialog(m_cardSample->document()->begin().blockFormat(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextCursor cursor(m_cardSample->document());
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(dialog.format());
}

void OptionsViewPage::pickCardFont()
{
    bool ok = false;
    // Starts from the font at the sample's cursor; cancelling leaves the sample as it was.
    const QFont chosen = QFontDialog::getFont(&ok, m_cardSample->currentFont(), this);
    if (!ok)
        return;
    QTextCursor cursor(m_cardSample->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFont(chosen);
    // Merged over the whole document, so the chosen font applies everywhere while colours and
    // other character properties stay.
    cursor.mergeCharFormat(format);
}

}  // namespace brevann
