/*
 * Checks saveFormState and loadFormState, which write a window's tagged widgets and actions to an
 * ini file and read them back. TestForm builds a dialog holding one tagged component of each kind.
 * A test either saves a form and inspects ini's sections and keys, or writes raw ini text with
 * writeIni and loads it into a new TestForm. Together the tests pin down the section and key
 * names, which components take part, the order of loading that handlers can observe, when click
 * and toggle signals fire during a load, and the Windows-style integer colours stored, including
 * system colours and kNoColor.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "document/ColorConvert.h"
#include "gui/FormState.h"
#include "gui/widgets/ColorBox.h"
#include "gui/widgets/Panel.h"
#include "gui/widgets/RadioGroup.h"
#include "settings/SettingsError.h"
#include "settings/UserSettings.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

// Sets the object name, which becomes the ini key, and the persistence tag, which decides whether
// the object takes part at all. The pointer is returned with its own type so that a construction
// can be written on one line. The tag defaults to persistTagDefault.
template <typename T> T* tagged(T* object, const char* name, int tag = persistTagDefault)
{
    object->setObjectName(QString::fromLatin1(name));
    setPersistTag(object, tag);
    return object;
}

// A dialog holding one tagged component of every kind, named as a window of
// the program would name them; some sit deeper in the widget tree.
struct TestForm {
    // Every component is parented to form, so deleting the dialog deletes them all. The pointer
    // fields below are non-owning and valid only while form lives.
    TestForm()
    {
        form->setObjectName(QStringLiteral("f_Test"));
        setPersistTag(form.get());
        auto* layout = new QVBoxLayout(form.get());

        // pc_Pages is a direct child of the form. Page controls are taken only from the top level,
        // as the test for that rule shows.
        pages = tagged(new QTabWidget(form.get()), "pc_Pages");
        for (const char* title : {"One", "Two", "Three"})
            pages->addTab(new QWidget, QString::fromLatin1(title));
        layout->addWidget(pages);

        // Nested one level down: the engine visits the whole tree.
        auto* box = new QGroupBox(form.get());
        auto* boxLayout = new QVBoxLayout(box);
        check = tagged(new QCheckBox(QStringLiteral("Check"), box), "chb_Option");
        boxLayout->addWidget(check);
        spin = tagged(new QSpinBox(box), "se_Number");
        spin->setRange(0, 100);
        boxLayout->addWidget(spin);
        layout->addWidget(box);

        combo = tagged(new QComboBox(form.get()), "cb_Choice");
        combo->addItems({"a", "b", "c"});
        list = tagged(new QListWidget(form.get()), "lb_List");
        list->addItems({"x", "y", "z"});
        radio = tagged(new RadioGroup(QStringLiteral("Which"), form.get()), "rg_Which");
        radio->setItems({"Current card", "Selected cards", "All cards"});
        colorBox = tagged(new ColorBox(form.get()), "clb_Color");
        dateTime = tagged(new QDateTimeEdit(form.get()), "dtp_When");
        dateTime->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));

        menuItem = tagged(new QAction(QStringLiteral("Menu item"), form.get()), "mi_Toggle");
        // persistKindProperty overrides the kind deduced from the class: this QAction is stored
        // under MenuItems, while ac_FMRU_00 below, with no such property, goes under Actions.
        menuItem->setProperty(persistKindProperty, QStringLiteral("menuItem"));
        menuItem->setCheckable(true);

        panel = tagged(new Panel(form.get()), "pn_Side");
        action = tagged(new QAction(QString(), form.get()), "ac_FMRU_00");
        action->setCheckable(true);
        label = tagged(new QLabel(QStringLiteral("Label"), panel), "lbl_Caption");
        edit = tagged(new QLineEdit(form.get()), "e_Filter");

        // Every column starts at width 60, so a later width of 77 or a hidden column is an actual
        // change.
        grid = tagged(new QTableWidget(2, 3, form.get()), "dbg_Grid");
        for (int n = 0; n < 3; ++n)
            grid->setColumnWidth(n, 60);

        listView = tagged(new QListView(form.get()), "lv");
        listView->setModel(new QStringListModel({"card"}, listView));
        tabBar = tagged(new QTabBar(form.get()), "ts_groups");
        tabBar->addTab(QStringLiteral("All"));
        ruler = tagged(new QWidget(form.get()), "RVRuler");
        // The "ruler" kind stores the two units properties under the RVRulers section, keyed by
        // the object name RVRuler.
        ruler->setProperty(persistKindProperty, QStringLiteral("ruler"));
        ruler->setProperty("unitsDisplay", 1);
        ruler->setProperty("unitsProgram", 1);
    }

    // Created by its default member initializer before the constructor body runs, which needs it.
    // The other pointers get their values only in that body.
    std::unique_ptr<QDialog> form = std::make_unique<QDialog>();
    QTabWidget* pages;
    QCheckBox* check;
    QSpinBox* spin;
    QComboBox* combo;
    QListWidget* list;
    RadioGroup* radio;
    ColorBox* colorBox;
    QDateTimeEdit* dateTime;
    QAction* menuItem;
    Panel* panel;
    QAction* action;
    QLabel* label;
    QLineEdit* edit;
    QTableWidget* grid;
    QListView* listView;
    QTabBar* tabBar;
    QWidget* ruler;
};

// The palette is copied, one role is changed and the palette is set back on the widget.
void setRole(QWidget* w, QPalette::ColorRole role, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

// Gives the role's colour as a Windows integer, whose low byte is red: QColor(0, 128, 0) reads as
// 0x008000, and blue as 0xFF0000.
int roleColor(const QWidget* w, QPalette::ColorRole role)
{
    return colorToWindows(w->palette().color(role));
}

// path() names files in the temporary folder; writeIni overwrites the file that ini is bound to.
class FormStateTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("state.ini")) const
    {
        return dir.path() + QLatin1Char('/') + name;
    }
    void writeIni(const QByteArray& text) { test::writeAll(path(), text); }

    QTemporaryDir dir;
    // Declared after dir, so the temporary folder exists when path() is called to build ini.
    IniFile ini{path()};
};

}  // namespace

// ---- every kind -----------------------------------------------------------

TEST_F(FormStateTest, EveryKindSurvivesSaveAndLoad)
{
    // Sets a non-default value on every component, saves the form, checks the exact keys and
    // values written, loads them into a second form, and finally saves that form to a new file,
    // which must match the first byte for byte.
    TestForm a;
    a.form->move(40, 50);
    a.form->resize(500, 400);
    a.pages->setCurrentIndex(2);
    a.check->setChecked(true);
    a.spin->setValue(42);
    a.combo->setCurrentIndex(1);
    a.list->setCurrentRow(2);
    a.radio->setItemIndex(1);
    a.colorBox->setColor(0x123456);
    a.dateTime->setDateTime(QDateTime(QDate(2023, 4, 5), QTime(6, 7, 8, 9)));
    a.menuItem->setChecked(true);
    a.panel->setPreferredSize(QSize(120, 80));
    a.panel->setColor(0x00FF00);
    a.panel->setAlign(Panel::Left);
    // The caption holds a path containing " = ", which must survive a round trip through a
    // key=value file.
    a.action->setText(QStringLiteral("/home/me/Cards = mine.qvmdb"));
    a.action->setChecked(true);
    a.label->setText(QStringLiteral("Hello"));
    QFont labelFont(QStringLiteral("DejaVu Serif"), 14);
    labelFont.setBold(true);
    labelFont.setItalic(true);
    a.label->setFont(labelFont);
    setRole(a.label, QPalette::WindowText, QColor(0, 128, 0));
    setRole(a.label, QPalette::Window, QColor(0, 0, 255));
    a.label->setAutoFillBackground(true);
    a.edit->setText(QStringLiteral("filter text"));
    a.edit->setLayoutDirection(Qt::RightToLeft);
    setRole(a.edit, QPalette::Base, QColor(255, 255, 0));
    QFont editFont = a.edit->font();
    editFont.setUnderline(true);
    a.edit->setFont(editFont);
    a.grid->setShowGrid(false);
    a.grid->setColumnWidth(0, 77);
    a.grid->hideColumn(1);
    // The middle entry is kNoColor. It must come back unchanged in the property after loading.
    a.grid->setProperty("columnColors", QVariantList{255, kNoColor, 0xFF0000});
    a.listView->setProperty("gridLines", true);
    setRole(a.listView, QPalette::Base, QColor(10, 20, 30));
    a.listView->setLayoutDirection(Qt::RightToLeft);
    a.tabBar->setProperty("selectedColor", 0x00FFFF);
    QFont tabFont(QStringLiteral("DejaVu Sans"), 12);
    tabFont.setStrikeOut(true);
    a.tabBar->setFont(tabFont);
    a.ruler->setProperty("unitsDisplay", 2);
    a.ruler->setProperty("unitsProgram", 5);
    saveFormState(a.form.get(), ini);

    // The names and values other programs and the shipped defaults rely on.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } stored[] = {
        {"f_Test", "Left", "40"},
        {"f_Test", "Height", "400"},
        {"f_Test.PageControls", "pc_Pages", "2"},
        {"f_Test.CheckBoxes", "chb_Option.checked", "1"},
        {"f_Test.ComboBoxes", "cb_Choice.index", "1"},
        {"f_Test.ListBoxes", "lb_List.index", "2"},
        {"f_Test.RadioGroups", "rg_Which.index", "1"},
        {"f_Test.SpinEdits", "se_Number", "42"},
        {"f_Test.ColorBoxes", "clb_Color", "1193046"},
        {"f_Test.MenuItems", "mi_Toggle", "1"},
        {"f_Test.Panels", "pn_Side.w", "120"},
        {"f_Test.Panels", "pn_Side.color", "65280"},
        {"f_Test.Panels", "pn_Side.align", "3"},
        {"f_Test.Actions", "ac_FMRU_00.caption", "/home/me/Cards = mine.qvmdb"},
        {"f_Test.Actions", "ac_FMRU_00.checked", "1"},
        {"f_Test.Labels", "lbl_Caption.Font.Name", "DejaVu Serif"},
        {"f_Test.Labels", "lbl_Caption.Font.Size", "14"},
        {"f_Test.Labels", "lbl_Caption.Font.Style", "3"},
        {"f_Test.Labels", "lbl_Caption.Font.Color", "32768"},
        {"f_Test.Labels", "lbl_Caption.color", "16711680"},
        {"f_Test.EditBoxes", "e_Filter.text", "filter text"},
        {"f_Test.EditBoxes", "e_Filter.color", "65535"},
        {"f_Test.EditBoxes", "e_Filter.Font.Style", "4"},
        {"f_Test.EditBoxes", "e_Filter.biDiMode", "1"},
        {"f_Test.dbg_Grid", "row_lines", "0"},
        {"f_Test.dbg_Grid", "0.width", "77"},
        {"f_Test.dbg_Grid", "1.width", "0"},
        {"f_Test.dbg_Grid", "2.color", "16711680"},
        {"f_Test.ListViews", "lv.gridLines", "1"},
        {"f_Test.ListViews", "lv.color", "1971210"},
        {"f_Test.TabSets", "ts_groups.Font.Style", "8"},
        {"f_Test.TabSets", "ts_groups.selectedcolor", "65535"},
        {"f_Test.RVRulers", "RVRuler.unitsDisplay", "2"},
        {"f_Test.RVRulers", "RVRuler.unitsProgram", "5"},
    };
    // The "(missing)" default makes an absent key show up as a mismatch, and the stream output
    // names the section and key that failed.
    for (const auto& s : stored)
        EXPECT_EQ(ini.readString(s.section, s.key, "(missing)"), QString::fromUtf8(s.value))
            << s.section << " " << s.key;
    // Only the presence of the date-time value is checked, not its format.
    EXPECT_FALSE(ini.readString("f_Test.DTpickers", "dtp_When").isEmpty());

    TestForm b;
    loadFormState(b.form.get(), ini);
    EXPECT_EQ(b.form->pos(), QPoint(40, 50));
    EXPECT_EQ(b.form->size(), QSize(500, 400));
    EXPECT_EQ(b.pages->currentIndex(), 2);
    EXPECT_TRUE(b.check->isChecked());
    EXPECT_EQ(b.spin->value(), 42);
    EXPECT_EQ(b.combo->currentIndex(), 1);
    EXPECT_EQ(b.list->currentRow(), 2);
    EXPECT_EQ(b.radio->itemIndex(), 1);
    EXPECT_TRUE(b.radio->button(1)->isChecked());
    EXPECT_EQ(b.colorBox->color(), 0x123456);
    EXPECT_EQ(b.dateTime->dateTime(), QDateTime(QDate(2023, 4, 5), QTime(6, 7, 8, 9)));
    EXPECT_TRUE(b.menuItem->isChecked());
    // The panel's stored width and height restore both its current size and its size hint.
    EXPECT_EQ(b.panel->size(), QSize(120, 80));
    EXPECT_EQ(b.panel->sizeHint(), QSize(120, 80));
    EXPECT_EQ(b.panel->color(), 0x00FF00);
    EXPECT_EQ(b.panel->align(), Panel::Left);
    EXPECT_EQ(b.action->text(), "/home/me/Cards = mine.qvmdb");
    EXPECT_TRUE(b.action->isChecked());
    EXPECT_EQ(b.label->text(), "Hello");
    EXPECT_EQ(b.label->font().family(), "DejaVu Serif");
    EXPECT_EQ(b.label->font().pointSize(), 14);
    EXPECT_TRUE(b.label->font().bold() && b.label->font().italic());
    EXPECT_EQ(roleColor(b.label, QPalette::WindowText), 0x008000);
    // The label's background was set to QColor(0, 0, 255), which is stored as 0xFF0000, so it
    // reads back as that integer.
    EXPECT_EQ(roleColor(b.label, QPalette::Window), 0xFF0000);
    EXPECT_TRUE(b.label->autoFillBackground());
    EXPECT_EQ(b.edit->text(), "filter text");
    EXPECT_EQ(b.edit->layoutDirection(), Qt::RightToLeft);
    // QColor(255, 255, 0) becomes 0x00FFFF once its bytes are reversed.
    EXPECT_EQ(roleColor(b.edit, QPalette::Base), 0x00FFFF);
    EXPECT_TRUE(b.edit->font().underline());
    EXPECT_FALSE(b.grid->showGrid());
    EXPECT_EQ(b.grid->columnWidth(0), 77);
    EXPECT_TRUE(b.grid->isColumnHidden(1));
    EXPECT_EQ(b.grid->property("columnColors").toList(), (QVariantList{255, kNoColor, 0xFF0000}));
    EXPECT_TRUE(b.listView->property("gridLines").toBool());
    EXPECT_EQ(roleColor(b.listView, QPalette::Base), 0x1E140A);
    EXPECT_EQ(b.listView->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(b.tabBar->font().strikeOut());
    EXPECT_EQ(b.tabBar->font().pointSize(), 12);
    EXPECT_EQ(b.tabBar->property("selectedColor").toInt(), 0x00FFFF);
    EXPECT_EQ(b.ruler->property("unitsDisplay").toInt(), 2);
    EXPECT_EQ(b.ruler->property("unitsProgram").toInt(), 5);

    // Saving the restored form writes exactly the same file.
    IniFile again(path("again.ini"));
    saveFormState(b.form.get(), again);
    // Saving the restored form writes the same bytes, so nothing is lost or changed by one load.
    EXPECT_EQ(test::readAll(again.path()), test::readAll(ini.path()));
}

TEST_F(FormStateTest, KeysAreReadWithoutRegardToCaseAndBadValuesChangeNothing)
{
    // Sections and keys are in mixed case. The spin's value is hex, the font size is not a number
    // and the check box value is "yes", so these lines test case-blind lookup and rejection of bad
    // values.
    writeIni("[F_TEST.SPINEDITS]\n"
             "SE_NUMBER=0x1F\n"
             "[f_test.labels]\n"
             "lbl_caption.font.name=DejaVu Sans Mono\n"
             "lbl_caption.font.size=eleven\n"
             "LBL_CAPTION.FONT.STYLE=4\n"
             "[f_Test.CheckBoxes]\n"
             "chb_Option.checked=yes\n");
    TestForm form;
    const int designSize = form.label->font().pointSize();
    loadFormState(form.form.get(), ini);
    // The hex text 0x1F is accepted and loads as 31.
    EXPECT_EQ(form.spin->value(), 31);
    EXPECT_EQ(form.label->font().family(), "DejaVu Sans Mono");
    // The bad size "eleven" leaves the design size in place, while the valid name and style from
    // the same section still load.
    EXPECT_EQ(form.label->font().pointSize(), designSize);
    EXPECT_TRUE(form.label->font().underline());
    // "yes" is not accepted as checked, so the box keeps its unchecked default.
    EXPECT_FALSE(form.check->isChecked());
}

// ---- check boxes: handlers and load order ---------------------------------

TEST_F(FormStateTest, CheckBoxRunsItsClickHandlerOnlyWhenItsStateChanges)
{
    // Each row gives the stored value (or no key), the box's state before loading, whether it is
    // enabled, the state expected after loading, and how many clicked and toggled signals must
    // fire. Signals fire only when the state changes, and in the last row a disabled box is still
    // set.
    const struct {
        const char* stored;  // nullptr: no key
        bool initial;
        bool enabled;
        bool expected;
        int clicks;
    } cases[] = {
        {"1", false, true, true, 1},    {"0", true, true, false, 1},
        {"1", true, true, true, 0},     {"0", false, true, false, 0},
        {nullptr, true, true, true, 0}, {"1", false, false, true, 1},  // a disabled box still gets its state
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        // An empty file is written for the no-key row, so that nothing is left over from the
        // previous row.
        writeIni(c.stored ? QByteArray("[f_Test.CheckBoxes]\nchb_Option.checked=") + c.stored + "\n" : QByteArray());
        TestForm form;
        form.check->setChecked(c.initial);
        form.check->setEnabled(c.enabled);
        int clicks = 0;
        int toggles = 0;
        QObject::connect(form.check, &QCheckBox::clicked, [&] { ++clicks; });
        QObject::connect(form.check, &QCheckBox::toggled, [&] { ++toggles; });
        loadFormState(form.form.get(), ini);
        EXPECT_EQ(form.check->isChecked(), c.expected);
        EXPECT_EQ(clicks, c.clicks);
        // clicked and toggled must fire the same number of times, 0 or 1.
        EXPECT_EQ(toggles, c.clicks);
    }
}

// A check box's clicked handler reads the spin, combo and radio values. The expected values show
// that these kinds are loaded before check boxes are.
TEST_F(FormStateTest, CheckBoxHandlerSeesSelectionsAndSpinEditsAlreadyLoaded)
{
    writeIni("[f_Test.CheckBoxes]\nchb_Option.checked=1\n"
             "[f_Test.SpinEdits]\nse_Number=7\n"
             "[f_Test.ComboBoxes]\ncb_Choice.index=2\n"
             "[f_Test.RadioGroups]\nrg_Which.index=2\n");
    TestForm form;
    std::optional<int> spinSeen, comboSeen, radioSeen;
    QObject::connect(form.check, &QCheckBox::clicked, [&] {
        spinSeen = form.spin->value();
        comboSeen = form.combo->currentIndex();
        radioSeen = form.radio->itemIndex();
    });
    // optional stays empty if the handler never runs, which would fail the comparisons below.
    loadFormState(form.form.get(), ini);
    EXPECT_EQ(spinSeen, 7);
    EXPECT_EQ(comboSeen, 2);
    EXPECT_EQ(radioSeen, 2);
}

// The first box's clicked handler deletes chb_Later while the load is under way. The load must go
// on without touching the deleted box.
TEST_F(FormStateTest, HandlerDeletingALaterComponentDoesNotCrashTheLoad)
{
    writeIni("[f_Test.CheckBoxes]\nchb_Option.checked=1\nchb_Later.checked=1\n");
    TestForm form;
    auto* later = tagged(new QCheckBox(form.form.get()), "chb_Later");
    // later is captured by value; it dangles once the handler has run.
    QObject::connect(form.check, &QCheckBox::clicked, [later] { delete later; });
    loadFormState(form.form.get(), ini);
    EXPECT_TRUE(form.check->isChecked());
}

// ---- selections -------------------------------------------------------------

TEST_F(FormStateTest, NoSelectionKeepsTheOlderStoredIndex)
{
    // With no selection, saving keeps the index already stored rather than writing -1. The radio
    // group still has its start-up state, and it too leaves 0 in place.
    writeIni("[f_Test.ComboBoxes]\ncb_Choice.index=2\n"
             "[f_Test.ListBoxes]\nlb_List.index=1\n"
             "[f_Test.RadioGroups]\nrg_Which.index=0\n");
    TestForm form;
    form.combo->setCurrentIndex(-1);
    form.list->setCurrentRow(-1);
    saveFormState(form.form.get(), ini);
    EXPECT_EQ(ini.readString("f_Test.ComboBoxes", "cb_Choice.index"), "2");
    EXPECT_EQ(ini.readString("f_Test.ListBoxes", "lb_List.index"), "1");
    EXPECT_EQ(ini.readString("f_Test.RadioGroups", "rg_Which.index"), "0");
}

TEST_F(FormStateTest, StoredIndexOutsideTheItemsSelectsNothing)
{
    // Index 5 is past the three combo items and -3 is negative; both load as no selection.
    writeIni("[f_Test.ComboBoxes]\ncb_Choice.index=5\n"
             "[f_Test.ListBoxes]\nlb_List.index=-3\n");
    TestForm form;
    form.list->setCurrentRow(1);
    loadFormState(form.form.get(), ini);
    EXPECT_EQ(form.combo->currentIndex(), -1);
    EXPECT_EQ(form.list->currentRow(), -1);
    // The list's earlier row 1 is cleared as well, leaving no selected items.
    EXPECT_TRUE(form.list->selectedItems().isEmpty());
}

TEST_F(FormStateTest, RadioGroupIndexIsClampedAndClickedOnlyOnChange)
{
    // With three items, a stored 5 is clamped to 2 and -7 to -1, meaning no button checked.
    // clicked fires once, with the new index, only when the index changes.
    const struct {
        const char* stored;
        int initial;
        int expected;
        int clicks;
    } cases[] = {
        {"5", 0, 2, 1},
        {"-7", 1, -1, 1},
        {"1", -1, 1, 1},
        {"1", 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        writeIni(QByteArray("[f_Test.RadioGroups]\nrg_Which.index=") + c.stored + "\n");
        TestForm form;
        form.radio->setItemIndex(c.initial);
        int clicks = 0;
        QObject::connect(form.radio, &RadioGroup::clicked, [&](int index) {
            ++clicks;
            EXPECT_EQ(index, c.expected);
        });
        loadFormState(form.form.get(), ini);
        EXPECT_EQ(form.radio->itemIndex(), c.expected);
        EXPECT_EQ(clicks, c.clicks);
        // Only the button at the expected index may be checked; with -1, none is.
        for (int i = 0; i < form.radio->count(); ++i)
            EXPECT_EQ(form.radio->button(i)->isChecked(), i == c.expected) << i;
    }
}

// ---- panels, menu items, grids, edits ----------------------------------------

TEST_F(FormStateTest, PanelKeepsItsDockingWithoutAnAlignKey)
{
    // A load without an align key sets the size but leaves Right docking as it was and emits no
    // alignChanged.
    writeIni("[f_Test.Panels]\npn_Side.w=200\npn_Side.h=100\n");
    TestForm form;
    form.panel->setAlign(Panel::Right);
    int alignChanges = 0;
    QObject::connect(form.panel, &Panel::alignChanged, [&] { ++alignChanges; });
    loadFormState(form.form.get(), ini);
    EXPECT_EQ(form.panel->size(), QSize(200, 100));
    EXPECT_EQ(form.panel->align(), Panel::Right);
    EXPECT_EQ(alignChanges, 0);

    // A stored align of 5 loads as Panel::Client and emits alignChanged once.
    ini.writeString("f_Test.Panels", "pn_Side.align", "5");
    loadFormState(form.form.get(), ini);
    EXPECT_EQ(form.panel->align(), Panel::Client);
    EXPECT_EQ(alignChanges, 1);
}

TEST_F(FormStateTest, MenuItemStoredCheckedIsClickedOnce)
{
    // Stored 1 triggers the item once, which also checks it; 0 or no key leaves it untriggered and
    // unchecked.
    const struct {
        const char* stored;
        int triggers;
    } cases[] = {{"1", 1}, {"0", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        writeIni(c.stored ? QByteArray("[f_Test.MenuItems]\nmi_Toggle=") + c.stored + "\n" : QByteArray());
        TestForm form;
        int triggers = 0;
        QObject::connect(form.menuItem, &QAction::triggered, [&] { ++triggers; });
        loadFormState(form.form.get(), ini);
        EXPECT_EQ(triggers, c.triggers);
        EXPECT_EQ(form.menuItem->isChecked(), c.triggers == 1);
    }
}

TEST_F(FormStateTest, GridColumnWidthZeroHidesAndAWidthShows)
{
    // A width of 0 hides a column and a positive width shows a hidden one at that width. The test
    // expects -4 to hide the column too.
    writeIni("[f_Test.dbg_Grid]\n0.width=0\n1.width=90\n2.width=-4\n");
    TestForm form;
    form.grid->hideColumn(1);
    loadFormState(form.form.get(), ini);
    EXPECT_TRUE(form.grid->isColumnHidden(0));
    EXPECT_FALSE(form.grid->isColumnHidden(1));
    EXPECT_EQ(form.grid->columnWidth(1), 90);
    EXPECT_TRUE(form.grid->isColumnHidden(2));
}

TEST_F(FormStateTest, DataBoundTextIsNeitherSavedNorRestored)
{
    // The edit is made read-only and marked dataBound. The load then neither puts its stored text
    // back nor keeps the text it had; the plain edit in the same section is restored.
    writeIni("[f_Test.EditBoxes]\ne_Filter.text=stale value\ne_Plain.text=restored\n");
    TestForm form;
    form.edit->setText(QStringLiteral("from the database"));
    form.edit->setReadOnly(true);
    form.edit->setProperty("dataBound", true);
    auto* plain = tagged(new QLineEdit(form.form.get()), "e_Plain");

    loadFormState(form.form.get(), ini);
    EXPECT_EQ(form.edit->text(), "");
    EXPECT_EQ(plain->text(), "restored");

    form.edit->setText(QStringLiteral("from the database"));
    saveFormState(form.form.get(), ini);
    // The key is read back as empty rather than as the "(missing)" default, so the data-bound
    // edit's text is not what gets written.
    EXPECT_EQ(ini.readString("f_Test.EditBoxes", "e_Filter.text", "(missing)"), "");
    // Saving leaves the plain edit's stored text as it was.
    EXPECT_EQ(ini.readString("f_Test.EditBoxes", "e_Plain.text"), "restored");
}

// ---- taking part ---------------------------------------------------------------

TEST_F(FormStateTest, FormGeometryOnlyWithAQualifyingFormTag)
{
    // Only the form tags 99, 11111 and 11211 make the form's position and size load and save.
    // Nearby values, 0 and no tag do not. The form's child components take part whatever the tag.
    const struct {
        std::optional<int> tag;
        bool kept;
    } cases[] = {
        {99, true}, {11111, true}, {11211, true}, {11110, false}, {11212, false}, {0, false}, {std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag.value_or(-1));
        writeIni("[f_Test]\nLeft=11\nTop=22\nWidth=333\nHeight=244\n");
        TestForm form;
        // An empty QVariant removes the tag property altogether.
        form.form->setProperty(persistTagProperty, c.tag ? QVariant(*c.tag) : QVariant());
        form.form->resize(300, 200);
        loadFormState(form.form.get(), ini);
        EXPECT_EQ(form.form->size(), c.kept ? QSize(333, 244) : QSize(300, 200));

        // The file is deleted before saving, so sectionExists reports only what this save wrote.
        QFile::remove(path());
        form.form->resize(320, 210);
        saveFormState(form.form.get(), ini);
        EXPECT_EQ(ini.sectionExists("f_Test"), c.kept);
        if (c.kept) {
            EXPECT_EQ(ini.readString("f_Test", "Width"), "320");
        }
        // The components take part whatever the form's own tag.
        EXPECT_TRUE(ini.valueExists("f_Test.CheckBoxes", "chb_Option.checked"));
    }
}

// An untagged check box and spin, a box tagged 11110, and a box inside a nested dialog are all
// left alone by load and save: no state is set, no click fires, and no key is written.
TEST_F(FormStateTest, ComponentsWithoutATagAreNeverTouched)
{
    writeIni("[f_Test.CheckBoxes]\nchb_Untagged.checked=1\nchb_Wrong.checked=1\n"
             "chb_Inner.checked=1\n"
             "[f_Test.SpinEdits]\nse_Untagged=9\n");
    TestForm form;
    auto* untagged = new QCheckBox(form.form.get());
    untagged->setObjectName(QStringLiteral("chb_Untagged"));
    auto* wrongTag = tagged(new QCheckBox(form.form.get()), "chb_Wrong", 11110);
    auto* spin = new QSpinBox(form.form.get());
    spin->setObjectName(QStringLiteral("se_Untagged"));
    spin->setValue(3);
    // Another window parented to this one keeps its own state.
    auto* inner = new QDialog(form.form.get());
    inner->setObjectName(QStringLiteral("dlg_Inner"));
    auto* innerCheck = tagged(new QCheckBox(inner), "chb_Inner");
    int clicks = 0;
    for (QCheckBox* box : {untagged, wrongTag, innerCheck})
        QObject::connect(box, &QCheckBox::clicked, [&] { ++clicks; });

    loadFormState(form.form.get(), ini);
    EXPECT_FALSE(untagged->isChecked());
    EXPECT_FALSE(wrongTag->isChecked());
    EXPECT_FALSE(innerCheck->isChecked());
    EXPECT_EQ(spin->value(), 3);
    EXPECT_EQ(clicks, 0);

    QFile::remove(path());
    saveFormState(form.form.get(), ini);
    for (const char* key : {"chb_Untagged.checked", "chb_Wrong.checked", "chb_Inner.checked"})
        EXPECT_FALSE(ini.valueExists("f_Test.CheckBoxes", key)) << key;
    EXPECT_FALSE(ini.valueExists("f_Test.SpinEdits", "se_Untagged"));
    EXPECT_FALSE(ini.sectionExists("dlg_Inner.CheckBoxes"));
}

TEST_F(FormStateTest, PageControlsAreTakenOnlyFromTheTopLevel)
{
    // pc_Top sits directly under the central widget, while pc_Deep has one more widget in between.
    // Only pc_Top takes its stored page.
    writeIni("[f_Main.PageControls]\npc_Top=1\npc_Deep=1\n");
    QMainWindow window;
    window.setObjectName(QStringLiteral("f_Main"));
    auto* central = new QWidget(&window);
    window.setCentralWidget(central);
    auto* top = tagged(new QTabWidget(central), "pc_Top");
    auto* holder = new QWidget(central);
    auto* deep = tagged(new QTabWidget(holder), "pc_Deep");
    for (QTabWidget* tabs : {top, deep}) {
        tabs->addTab(new QWidget, QStringLiteral("a"));
        tabs->addTab(new QWidget, QStringLiteral("b"));
    }
    loadFormState(&window, ini);
    EXPECT_EQ(top->currentIndex(), 1);
    EXPECT_EQ(deep->currentIndex(), 0);
}

TEST_F(FormStateTest, UpdateHandlerRunsAfterAnUpdatedActionIsLoaded)
{
    // Both actions have checked=1 stored. Only the one tagged persistTagUpdated has its update
    // handler run, and only after the checked state is loaded.
    writeIni("[f_Test.Actions]\nac_show_ruler.checked=1\nac_plain.checked=1\n");
    TestForm form;
    auto* updated = tagged(new QAction(form.form.get()), "ac_show_ruler", persistTagUpdated);
    auto* plain = tagged(new QAction(form.form.get()), "ac_plain");
    for (QAction* a : {updated, plain})
        a->setCheckable(true);
    std::optional<bool> updatedSeen;
    int plainRuns = 0;
    setActionUpdateHandler(updated, [&] { updatedSeen = updated->isChecked(); });
    setActionUpdateHandler(plain, [&] { ++plainRuns; });
    loadFormState(form.form.get(), ini);
    // The handler saw true, so it ran after the checked state was set.
    EXPECT_EQ(updatedSeen, true);
    // The plain action is still checked, but its handler is not run.
    EXPECT_EQ(plainRuns, 0);
    EXPECT_TRUE(plain->isChecked());
}

// ---- colours -------------------------------------------------------------------

TEST(ColorConvertTest, WindowsColorsMapToQtColors)
{
    // A plain Windows colour has its red and blue bytes swapped. Values 0xFF0000xx map to palette
    // roles of the application's palette; an unknown index falls back to Window, or to the role
    // passed as the second argument. kNoColor maps to an invalid QColor.
    const QPalette palette = QGuiApplication::palette();
    const struct {
        int windows;
        QColor expected;
    } cases[] = {
        {0x0000FF, QColor(255, 0, 0)},
        {0xFF0000, QColor(0, 0, 255)},
        {0x123456, QColor(0x56, 0x34, 0x12)},
        {int(0xFF000005), palette.color(QPalette::Base)},        // window
        {int(0xFF000008), palette.color(QPalette::WindowText)},  // window text
        {int(0xFF00000D), palette.color(QPalette::Highlight)},   // highlight
        {int(0xFF00000E), palette.color(QPalette::HighlightedText)},
        {int(0xFF00000F), palette.color(QPalette::Window)},       // button face
        {int(0xFF000018), palette.color(QPalette::ToolTipBase)},  // tooltip background
        {int(0xFF0000FF), palette.color(QPalette::Window)},       // unknown index
        {kNoColor, QColor()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colorFromWindows(c.windows), c.expected) << c.windows;
    EXPECT_EQ(colorFromWindows(int(0xFF0000FF), QPalette::Base), palette.color(QPalette::Base));

    // QColor(1, 2, 3) becomes 0x030201. An invalid or transparent colour converts to kNoColor.
    EXPECT_EQ(colorToWindows(QColor(1, 2, 3)), 0x030201);
    EXPECT_EQ(colorToWindows(QColor()), kNoColor);
    EXPECT_EQ(colorToWindows(QColor(Qt::transparent)), kNoColor);
}

// Colours stored as system colours or as 536870911 are written back as the same integers, not as
// the RGB values they resolved to. A new colour set after loading is written as its own value.
TEST_F(FormStateTest, SystemColoursAndNoColourAreWrittenBackAsLoaded)
{
    // -16777211 is the system "window" colour, -16777208 "window text".
    writeIni("[f_Test.EditBoxes]\ne_Filter.color=-16777211\ne_Filter.Font.Color=-16777208\n"
             "[f_Test.Labels]\nlbl_Caption.color=536870911\n"
             "[f_Test.Panels]\npn_Side.color=-16777201\n");
    TestForm form;
    form.label->setAutoFillBackground(true);
    setRole(form.label, QPalette::Window, Qt::red);
    // The edit's system colour resolves to the palette's Base. 536870911 turns off the red
    // background fill set on the label, while the panel's system colour turns on its fill.
    loadFormState(form.form.get(), ini);
    EXPECT_EQ(form.edit->palette().color(QPalette::Base), QGuiApplication::palette().color(QPalette::Base));
    EXPECT_FALSE(form.label->autoFillBackground());
    EXPECT_TRUE(form.panel->autoFillBackground());

    QFile::remove(path());
    saveFormState(form.form.get(), ini);
    EXPECT_EQ(ini.readString("f_Test.EditBoxes", "e_Filter.color"), "-16777211");
    EXPECT_EQ(ini.readString("f_Test.EditBoxes", "e_Filter.Font.Color"), "-16777208");
    EXPECT_EQ(ini.readString("f_Test.Labels", "lbl_Caption.color"), "536870911");
    EXPECT_EQ(ini.readString("f_Test.Panels", "pn_Side.color"), "-16777201");

    // Once the user picks another colour, that colour is written.
    setRole(form.edit, QPalette::Base, QColor(1, 2, 3));
    saveFormState(form.form.get(), ini);
    // QColor(1, 2, 3) is written as 3 * 65536 + 2 * 256 + 1 = 197121.
    EXPECT_EQ(ini.readString("f_Test.EditBoxes", "e_Filter.color"), "197121");
}

// ---- files -----------------------------------------------------------------------

TEST_F(FormStateTest, FailedWriteThrowsTheSettingsError)
{
    writeIni("[f_Test.SpinEdits]\nse_Number=1\n");
    // The ini file is made read-only, so the save cannot write it.
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner));
    TestForm form;
    EXPECT_THROW(saveFormState(form.form.get(), ini), SettingsError);
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    // Write permission is given back, and the old value is still readable, so the failed save left
    // the file as it was.
    EXPECT_EQ(ini.readString("f_Test.SpinEdits", "se_Number"), "1");
}

TEST_F(FormStateTest, UserFileAndMissingFile)
{
    TestForm form;
    form.spin->setValue(64);
    // With no IniFile given, save and load use the user settings file that userIni() reads.
    saveFormState(form.form.get());
    EXPECT_EQ(userIni().readString("f_Test.SpinEdits", "se_Number"), "64");

    TestForm other;
    // Loading from a missing file leaves every value at its default and does not create the file.
    loadFormStateFromFile(path("missing.ini"), other.form.get());
    EXPECT_EQ(other.spin->value(), 0);
    EXPECT_FALSE(QFile::exists(path("missing.ini")));
    loadFormState(other.form.get());
    EXPECT_EQ(other.spin->value(), 64);
    loadFormStateFromFile(getUserIniFile(false), other.form.get());
    EXPECT_EQ(other.spin->value(), 64);
    // The user settings file sits outside the temporary folder, so it is removed here to keep the
    // stored 64 out of later tests.
    QFile::remove(getUserIniFile(false));
}
