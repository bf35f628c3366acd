// The editor's ruler: its units and the arithmetic that turns a dropped
// marker into paragraph indents, and the ruler in the main window: shown by
// its View toggle (kept with the window), following the caret and the zoom,
// changing the selected paragraphs as one undo step that reaches the stored
// card, and refusing a locked card.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

#include "document/CardDocument.h"
#include "gui/Tf_Main.h"
#include "gui/editor/CardEditor.h"
#include "gui/editor/EditorTools.h"
#include "gui/editor/Ruler.h"
#include "gui/editor/RulerGeometry.h"
#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/AppFolders.h"
#include "settings/IniFile.h"
#include "settings/Options.h"
#include "settings/UserSettings.h"
#include "store/CardFile.h"
#include "support/ShutAndOpenWindow.h"
#include "support/TestSupport.h"
#include "support/WhenModal.h"

using namespace brevann;

namespace {

constexpr double kDpi = 96;

TEST(RulerGeometryTest, UnitsConvertAtTheDocumentResolution)
{
    const struct {
        int unit;
        double pixelsPerUnit;
    } cases[] = {
        {0, 96.0},         // inch
        {1, 96.0 / 2.54},  // centimetre
        {2, 96.0 / 25.4},  // millimetre
        {3, 16.0},         // pica: a sixth of an inch
        {4, 1.0},          // pixel, whatever the resolution
        {5, 96.0 / 72.0},  // point
        {9, 96.0 / 2.54},  // unknown: centimetres
        {-1, 96.0 / 2.54},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_DOUBLE_EQ(RulerGeometry::pixelsPerUnit(c.unit, kDpi), c.pixelsPerUnit);
        EXPECT_DOUBLE_EQ(RulerGeometry::toUnits(RulerGeometry::toPixels(2.5, c.unit, kDpi), c.unit, kDpi), 2.5);
    }
    // Pixels stay pixels at another resolution; the others scale with it.
    EXPECT_DOUBLE_EQ(RulerGeometry::pixelsPerUnit(4, 144), 1.0);
    EXPECT_DOUBLE_EQ(RulerGeometry::pixelsPerUnit(0, 144), 144.0);
    // A dropped marker lands on the nearest small tick: quarter centimetres.
    EXPECT_NEAR(RulerGeometry::snap(20, 1, kDpi), 2 * 96.0 / 2.54 / 4, 1e-9);
    EXPECT_NEAR(RulerGeometry::snap(50, 0, kDpi), 48.0, 1e-9);
}

TEST(RulerGeometryTest, ADroppedMarkerGivesTheIndents)
{
    // Text 500 pixels wide; indents as first line (relative), left, right.
    const double width = 500;
    const struct {
        const char* what;
        ParagraphIndents before;
        RulerMarker marker;
        double at;
        ParagraphIndents after;
    } cases[] = {
        {"first line right of the left indent", {0, 40, 0}, RulerMarker::FirstLine, 100, {60, 40, 0}},
        {"first line left of it: a hanging paragraph", {0, 40, 0}, RulerMarker::FirstLine, 10, {-30, 40, 0}},
        {"first line never left of the text", {0, 40, 0}, RulerMarker::FirstLine, -50, {-40, 40, 0}},
        {"hanging indent keeps the first line in place", {20, 40, 0}, RulerMarker::Hanging, 100, {-40, 100, 0}},
        {"left indent carries the first line along", {20, 40, 0}, RulerMarker::Left, 100, {20, 100, 0}},
        {"left indent stops where the first line would leave the text",
         {-30, 40, 0},
         RulerMarker::Left,
         0,
         {-30, 30, 0}},
        {"right indent", {0, 0, 0}, RulerMarker::Right, 450, {0, 0, 50}},
        {"right indent never past the text's right edge", {0, 0, 30}, RulerMarker::Right, 600, {0, 0, 0}},
        {"right indent leaves the text its least width",
         {50, 100, 0},
         RulerMarker::Right,
         20,
         {50, 100, width - 150 - RulerGeometry::kMinTextWidth}},
        {"left indent leaves the text its least width",
         {0, 0, 100},
         RulerMarker::Left,
         490,
         {0, width - 100 - RulerGeometry::kMinTextWidth, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ParagraphIndents got = RulerGeometry::moved(c.before, c.marker, c.at, width);
        EXPECT_DOUBLE_EQ(got.firstLine, c.after.firstLine);
        EXPECT_DOUBLE_EQ(got.left, c.after.left);
        EXPECT_DOUBLE_EQ(got.right, c.after.right);
    }
}

TEST(RulerGeometryTest, IndentStepsAndAListsIndentCountIntoTheLeftIndent)
{
    QTextBlockFormat format;
    format.setIndent(2);
    format.setLeftMargin(10);
    format.setTextIndent(-5);
    format.setRightMargin(7);
    EXPECT_EQ(RulerGeometry::indentsOf(format, 40), (ParagraphIndents{-5, 90, 7}));
    EXPECT_EQ(RulerGeometry::indentsOf(format, 80, 25), (ParagraphIndents{-5, 195, 7}));

    // Steps stay while they fit; what a list adds stays outside the margin.
    const struct {
        double left;
        double fixedLeft;
        int steps;
        double margin;
    } cases[] = {{130, 0, 2, 50}, {50, 0, 1, 10}, {20, 0, 0, 20}, {0, 0, 0, 0}, {75, 25, 1, 10}, {10, 25, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        QTextBlockFormat f = format;
        RulerGeometry::apply(f, {12, c.left, 3}, 40, c.fixedLeft);
        EXPECT_EQ(f.indent(), c.steps);
        EXPECT_DOUBLE_EQ(f.leftMargin(), c.margin);
        EXPECT_DOUBLE_EQ(f.textIndent(), 12);
        EXPECT_DOUBLE_EQ(f.rightMargin(), 3);
        if (c.left >= c.fixedLeft) {
            EXPECT_EQ(RulerGeometry::indentsOf(f, 40, c.fixedLeft), (ParagraphIndents{12, c.left, 3}));
        }
    }
}

// A card file with an unlocked card of two paragraphs and a locked card;
// windows over it, each started from the settings the last one saved.
class RulerWindowTest : public test::ShutAndOpenWindow {
protected:
    void SetUp() override { makeFile("ruler.qvmdb", "first paragraph"); }

    Tf_Main& start()
    {
        ShutAndOpenWindow::start();
        window->resize(1000, 600);
        QApplication::processEvents();
        return *window;
    }

    void restart()
    {
        window->close();
        window.reset();
        start();
    }

    Ruler& ruler() { return *window->ruler(); }

    // "Open" with a second paragraph, both selected.
    void twoParagraphsSelected()
    {
        ASSERT_TRUE(w().session().goToCardByTitle("Open"));
        QTextCursor c(editor().document());
        c.movePosition(QTextCursor::End);
        ASSERT_TRUE(editor().edit([](QTextCursor& at) {
            at.movePosition(QTextCursor::End);
            at.insertText("\nsecond paragraph");
        }));
        c = QTextCursor(editor().document());
        c.select(QTextCursor::Document);
        editor().setTextCursor(c);
        ASSERT_EQ(editor().document()->blockCount(), 2);
    }

    void mouse(QEvent::Type type, int x, int y)
    {
        const QPointF at(x, y);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, ruler().mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&ruler(), &event);
    }

    // A drag as the mouse gives it: press on a marker, move, release.
    void drag(RulerMarker marker, int y, int toX)
    {
        const int from = ruler().markerX(marker);
        mouse(QEvent::MouseButtonPress, from, y);
        mouse(QEvent::MouseMove, (from + toX) / 2, y);
        mouse(QEvent::MouseMove, toX, y);
        mouse(QEvent::MouseButtonRelease, toX, y);
    }
};

TEST_F(RulerWindowTest, TheRulerIsOffByDefaultAndItsToggleAndUnitsAreKept)
{
    test::writeAll(getUserIniFile(true), "[dlg_Options.ComboBoxes]\ncb_RulerUnits.index=3\n");
    start();
    QAction* toggle = w().action("ac_show_ruler");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isCheckable());
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(ruler().isVisible());
    // The options choose the units: picas.
    EXPECT_EQ(ruler().unitsDisplay(), 3);

    toggle->trigger();
    EXPECT_TRUE(ruler().isVisible());
    // It stands between the card's header and the editor.
    EXPECT_LT(ruler().mapTo(&w(), QPoint(0, 0)).y(), editor().mapTo(&w(), QPoint(0, 0)).y());
    restart();
    EXPECT_TRUE(w().action("ac_show_ruler")->isChecked());
    EXPECT_TRUE(ruler().isVisible());
    const IniFile ini(getUserIniFile(false));
    EXPECT_EQ(ini.readString("f_Main.Actions", "ac_show_ruler.checked"), "1");
    EXPECT_EQ(ini.readString("f_Main.RVRulers", "RVRuler.unitsDisplay"), "3");
    EXPECT_EQ(ini.readString("f_Main.RVRulers", "RVRuler.unitsProgram"), "3");

    w().action("ac_show_ruler")->trigger();
    restart();
    EXPECT_FALSE(w().action("ac_show_ruler")->isChecked());
    EXPECT_FALSE(ruler().isVisible());
}

// The options dialog's "Ruler" box is the View toggle, and its units reach
// the scale when the dialog closes with OK.
TEST_F(RulerWindowTest, TheOptionsShowTheRulerAndChooseItsUnits)
{
    start();
    bool boxWasFree = false;
    bool boxWasChecked = true;
    {
        test::WhenModal edit([&](QWidget* d) {
            auto* box = d->findChild<QCheckBox*>("chb_showRuler");
            auto* units = d->findChild<QComboBox*>("cb_RulerUnits");
            auto* ok = d->findChild<QPushButton*>("b_ok");
            if (!box || !units || !ok) {
                d->close();
                return;
            }
            boxWasFree = box->isEnabled();
            boxWasChecked = box->isChecked();
            box->setChecked(true);
            units->setCurrentIndex(0);
            ok->click();
        });
        w().OptionsExecute();
        ASSERT_TRUE(edit.fired());
    }
    EXPECT_TRUE(boxWasFree);
    EXPECT_FALSE(boxWasChecked);
    EXPECT_TRUE(w().action("ac_show_ruler")->isChecked());
    EXPECT_TRUE(ruler().isVisible());
    EXPECT_EQ(ruler().unitsDisplay(), 0);
}

TEST_F(RulerWindowTest, DraggingAMarkerIndentsTheSelectedParagraphsInOneUndoStep)
{
    start();
    w().action("ac_show_ruler")->trigger();
    twoParagraphsSelected();
    const int zero = ruler().markerX(RulerMarker::Left);
    // The square at the bottom moves both left markers; one inch to the right.
    ruler().setUnitsDisplay(0);
    const int inch = editor().tools().zoom().basePpi();
    drag(RulerMarker::Left, ruler().height() - 2, zero + inch);

    QTextDocument* doc = editor().document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        SCOPED_TRACE(b.text().toStdString());
        EXPECT_DOUBLE_EQ(b.blockFormat().leftMargin(), inch);
        EXPECT_DOUBLE_EQ(b.blockFormat().textIndent(), 0);
    }
    EXPECT_EQ(ruler().markerX(RulerMarker::Left), zero + inch);
    EXPECT_EQ(ruler().markerX(RulerMarker::FirstLine), zero + inch);

    // The top triangle moves the first line only, half an inch back.
    drag(RulerMarker::FirstLine, 1, zero + inch / 2);
    EXPECT_DOUBLE_EQ(doc->begin().blockFormat().textIndent(), -inch / 2);
    EXPECT_DOUBLE_EQ(doc->lastBlock().blockFormat().textIndent(), -inch / 2);

    doc->undo();
    doc->undo();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        EXPECT_DOUBLE_EQ(b.blockFormat().leftMargin(), 0);
        EXPECT_DOUBLE_EQ(b.blockFormat().textIndent(), 0);
    }
    doc->redo();
    doc->redo();

    // Stored with the card and back after the file is opened again.
    restart();
    ASSERT_TRUE(w().session().goToCardByTitle("Open"));
    QTextDocument stored;
    CardDocument::decode(test::cardByTitle(w().session().file(), "Open").cardB).toTextDocument(stored);
    ASSERT_EQ(stored.blockCount(), 2);
    for (QTextDocument* d : {&stored, editor().document()}) {
        EXPECT_DOUBLE_EQ(d->lastBlock().blockFormat().leftMargin(), inch);
        EXPECT_DOUBLE_EQ(d->lastBlock().blockFormat().textIndent(), -inch / 2);
    }
}

// The markers stand where the editor puts the text, whatever shapes the
// paragraph and at any zoom: a paragraph's margins keep their size when
// zoomed, the page margin and indent steps grow.
TEST_F(RulerWindowTest, MarkersStandWhereTheTextIsAndFollowTheCaretZoomAndScrolling)
{
    start();
    w().action("ac_show_ruler")->trigger();
    ASSERT_TRUE(w().session().goToCardByTitle("Open"));
    const QString longText = QString("words that wrap ").repeated(30);
    ASSERT_TRUE(editor().edit([&](QTextCursor& c) {
        c.movePosition(QTextCursor::End);
        QTextBlockFormat f;
        f.setLeftMargin(100);
        f.setTextIndent(30);
        c.insertBlock(f);
        c.insertText("margins " + longText);
        f = QTextBlockFormat();
        f.setIndent(1);
        f.setTextIndent(-20);
        c.insertBlock(f);
        c.insertText("a step " + longText);
        c.insertBlock(QTextBlockFormat());
        c.createList(QTextListFormat::ListDisc);
        c.insertText("a list " + longText);
        c.insertBlock(QTextBlockFormat());
        c.insertTable(1, 2);
        c.movePosition(QTextCursor::NextCell);
        c.insertText("second cell " + longText);
    }));

    // The caret's x in the ruler's coordinates at a position.
    const auto caretX = [&](int position) {
        QTextCursor c(editor().document());
        c.setPosition(position);
        const QPoint inViewport = editor().cursorRect(c).topLeft();
        return editor().viewport()->mapTo(&w(), inViewport).x() - ruler().mapTo(&w(), QPoint(0, 0)).x();
    };
    for (int ppiStep : {0, editor().tools().zoom().basePpi()}) {
        SCOPED_TRACE(ppiStep);
        editor().tools().zoomBy(ppiStep);
        QApplication::processEvents();
        QStringList checked;
        for (QTextBlock b = editor().document()->begin(); b.isValid(); b = b.next()) {
            // The long paragraphs, whose second line shows the left indent.
            if (b.layout()->lineCount() < 2)
                continue;
            checked << b.text().section(' ', 0, 1);
            SCOPED_TRACE(b.text().left(12).toStdString());
            QTextCursor at(b);
            editor().setTextCursor(at);
            EXPECT_NEAR(ruler().markerX(RulerMarker::FirstLine), caretX(b.position()), 2);
            EXPECT_NEAR(ruler().markerX(RulerMarker::Left), caretX(b.position() + b.layout()->lineAt(1).textStart()),
                        2);
            const QTextLine line = b.layout()->lineAt(0);
            const int lineEnd = caretX(b.position()) + int(line.width());
            EXPECT_NEAR(ruler().markerX(RulerMarker::Right), lineEnd, 2);
        }
        EXPECT_EQ(checked, QStringList({"margins words", "a step", "a list", "second cell"}));
    }

    // Without word wrap a long line scrolls; the scale scrolls with it.
    w().action("ac_show_wordwrap")->trigger();
    editor().moveCursor(QTextCursor::Start);
    QApplication::processEvents();
    const int before = ruler().markerX(RulerMarker::Left) + editor().horizontalScrollBar()->value();
    editor().horizontalScrollBar()->setValue(50);
    ASSERT_EQ(editor().horizontalScrollBar()->value(), 50);
    EXPECT_EQ(ruler().markerX(RulerMarker::Left), before - 50);
}

TEST_F(RulerWindowTest, TheRulerIsDisabledOnALockedCardAndChangesNothingThere)
{
    start();
    w().action("ac_show_ruler")->trigger();
    ASSERT_TRUE(w().session().goToCardByTitle("Open"));
    EXPECT_TRUE(ruler().isEnabled());
    ASSERT_TRUE(w().session().goToCardByTitle("Shut"));
    EXPECT_FALSE(ruler().isEnabled());

    const QString before = editor().document()->toHtml();
    // A drag on the disabled ruler does nothing; a drop forced past it is
    // refused with the lock's message.
    drag(RulerMarker::Left, ruler().height() - 2, ruler().markerX(RulerMarker::Left) + 80);
    QStringList shown;
    test::WhenModal watch([&](QWidget* modal) {
        shown << modal->windowTitle();
        modal->close();
    });
    EXPECT_FALSE(ruler().dropMarker(RulerMarker::Left, ruler().markerX(RulerMarker::Left) + 80));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(editor().document()->toHtml(), before);

    // Locking the shown card takes the ruler with it.
    ASSERT_TRUE(w().session().goToCardByTitle("Open"));
    ASSERT_TRUE(w().action("ac_cards_lock")->isEnabled());
    w().action("ac_cards_lock")->trigger();
    EXPECT_FALSE(ruler().isEnabled());
}

}  // namespace
