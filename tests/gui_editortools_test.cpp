// The tools around the card editor, used as a user would: links made while
// typing and followed by a click, zoom, date and time, the format painter,
// files embedded in a card, pictures dropped on it, and the lock rule. Each
// window test builds its own window over a real card file.

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "document/CardAttachment.h"
#include "document/CardDocument.h"
#include "export/ExportJob.h"
#include "export/v4/V4Export.h"
#include "gui/Tf_Main.h"
#include "gui/editor/CardEditor.h"
#include "gui/editor/DateTimeText.h"
#include "gui/editor/EditorTools.h"
#include "gui/editor/FormatPainter.h"
#include "gui/editor/LinkTools.h"
#include "gui/editor/ZoomControl.h"
#include "gui/widgets/FilterBox.h"
#include "session/CardFileSession.h"
#include "session/ImportRun.h"
#include "session/ScriptedPrompts.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "support/CardFileBuilder.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"
#include "support/WhenModal.h"

using namespace brevann;

namespace {

// ------------------------------------------------------------ link kinds

TEST(LinkKindTest, StartDecidesTheKindIgnoringCase)
{
    // Each row pairs a link target with the kind linkKind must report for it.
    struct Case {
        const char* target;
        LinkKind kind;
    };
    const Case cases[] = {
        {"http://example.org", LinkKind::Web},
        {"HTTPS://example.org", LinkKind::Web},
        {"Ftp://host/file", LinkKind::Web},
        {"gopher://x", LinkKind::Web},
        {"news:comp.lang", LinkKind::Web},
        {"telnet:host", LinkKind::Web},
        {"wais:x", LinkKind::Web},
        {"WWW.example.org", LinkKind::Web},
        {"ftp.example.org", LinkKind::Web},
        {"MailTo:a@b.c", LinkKind::Mail},
        {"file:///tmp/x", LinkKind::File},
        {"dial:123", LinkKind::Phone},
        {"Phone:123", LinkKind::Phone},
        {"card:Shopping list", LinkKind::Card},
        {"Card:Shopping list", LinkKind::Card},
        {"GOTO:Shopping list", LinkKind::Card},
        {"map:54.6,25.2", LinkKind::Map},
        {"Shopping list", LinkKind::Other},
        {"wwwx.example.org", LinkKind::Other},
        {"", LinkKind::Other},
    };
    // SCOPED_TRACE tags any failure with the target, so the failing row of the loop can be told
    // apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(linkKind(QString::fromUtf8(c.target)), c.kind);
    }
}

TEST(LinkKindTest, OnlyTheExactCardPrefixLeavesTheTitle)
{
    struct Case {
        const char* target;
        const char* title;
    };
    // Unlike linkKind, linkCardTitle strips only the lowercase "card:". "Card:" and "goto:" stay
    // in the title. "card:a card:b" giving "a b" shows that every occurrence is removed, not just
    // the leading one.
    const Case cases[] = {
        {"card:Shopping list", "Shopping list"},
        {"Card:Shopping list", "Card:Shopping list"},
        {"goto:Shopping list", "goto:Shopping list"},
        {"Shopping list", "Shopping list"},
        {"card:a card:b", "a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(linkCardTitle(QString::fromUtf8(c.target)), QString::fromUtf8(c.title));
    }
}

// ------------------------------------------------------------------ zoom

TEST(ZoomTest, StepsAndTheStatusText)
{
    // steps is a callable so each row can apply any sequence of zoom calls before reading the
    // status text.
    struct Case {
        const char* what;
        int base;
        std::function<void(ZoomControl&)> steps;
        const char* text;
    };
    // The ppi steps follow from the numbers. Three zoomIn calls from 96 reach 126, and 126/96 =
    // 131.25%, shown as 131%. One zoomOut gives 86/96 ≈ 89.6%, shown as 90%. zoomBy(9) gives
    // 105/96 ≈ 109.4%, shown as 109%. The lower bound yields 9% for base 96.
    const Case cases[] = {
        {"three times in from 96", 96, [](ZoomControl& z) { z.zoomIn(), z.zoomIn(), z.zoomIn(); }, "Zoom: 131%"},
        {"out once", 96, [](ZoomControl& z) { z.zoomOut(); }, "Zoom: 90%"},
        {"three wheel steps", 96, [](ZoomControl& z) { z.zoomBy(3 * 3); }, "Zoom: 109%"},
        {"in and back to 100", 96, [](ZoomControl& z) { z.zoomIn(), z.zoomIn(), z.reset(); }, "Zoom: 100%"},
        // 201/200 and 203/200: halves go to the even neighbour.
        {"half down to even", 200, [](ZoomControl& z) { z.zoomBy(1); }, "Zoom: 100%"},
        {"half up to even", 200, [](ZoomControl& z) { z.zoomBy(3); }, "Zoom: 102%"},
        {"never below a tenth", 96, [](ZoomControl& z) { z.zoomBy(-1000); }, "Zoom: 9%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh control per row keeps the steps of one case from adding to the next.
        ZoomControl zoom(c.base);
        c.steps(zoom);
        EXPECT_EQ(zoom.statusText(), QString::fromLatin1(c.text));
    }
}

TEST(ZoomTest, TheDocumentIsLaidOutLarger)
{
    // Five zoomIn steps from 96 make 146 ppi, about 1.52 times the base, so the height must grow
    // past 1.3 times. Resetting and applying again must give back exactly the first height.
    QTextDocument doc;
    doc.setPlainText("Some words to lay out");
    const qreal before = doc.documentLayout()->documentSize().height();
    ZoomControl zoom(96);
    for (int i = 0; i < 5; ++i)
        zoom.zoomIn();
    zoom.applyTo(doc);
    EXPECT_GT(doc.documentLayout()->documentSize().height(), before * 1.3);
    zoom.reset();
    zoom.applyTo(doc);
    EXPECT_DOUBLE_EQ(doc.documentLayout()->documentSize().height(), before);
}

// --------------------------------------------------------- date and time

TEST(DateTimeTextTest, CustomPatternOrTheLocalesFormat)
{
    // Single-digit day, month, hour and minute show the difference between padded (dd, MM, HH) and
    // unpadded (d, M, h) pattern letters. The C locale keeps the output independent of the
    // machine's locale.
    const QDateTime at(QDate(2024, 3, 7), QTime(9, 5, 2));
    const QLocale c(QLocale::C);
    EXPECT_EQ(dateTimeText(at, "yyyy-MM-dd HH:mm:ss", c), "2024-03-07 09:05:02");
    EXPECT_EQ(dateTimeText(at, "d.M.yy 'at' h:mm", c), "7.3.24 at 9:05");
    // An empty pattern falls back to the locale's short date and long time, joined by one space.
    EXPECT_EQ(dateTimeText(at, "", c),
              c.toString(at.date(), QLocale::ShortFormat) + " " + c.toString(at.time(), QLocale::LongFormat));
}

// ------------------------------------------------------- format painter

TEST(FormatPainterTest, SelectionTakesTheCopiedTextAndParagraphStyle)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(Qt::red);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The first block is centred and holds "bold" in bold red at positions 0 to 3. The block
    // inserted next gets default formats, so the second block starts plain and left-aligned.
    c.setBlockFormat(centred);
    c.insertText("bold", bold);
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText("plain words here");

    FormatPainter painter;
    QTextCursor source(&doc);
    // Position 2 lies inside "bold", so the cursor there carries the bold red character format
    // that copyTextStyle reads.
    source.setPosition(2);
    painter.copyTextStyle(source);

    QTextCursor target(&doc);
    // The second block starts at 5: four letters plus the block separator. Its offsets 6 to 11
    // select exactly "words" in "plain words here".
    const int second = doc.findBlockByNumber(1).position();
    target.setPosition(second + 6);  // "words"
    target.setPosition(second + 11, QTextCursor::KeepAnchor);
    ASSERT_TRUE(painter.pasteTextStyle(target));

    // QTextCursor::charFormat reports the character before the cursor, so formatAt moves one past
    // pos to read the character at pos.
    auto formatAt = [&doc](int pos) {
        QTextCursor at(&doc);
        at.setPosition(pos + 1);
        return at.charFormat();
    };
    EXPECT_EQ(formatAt(second + 6).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(second + 10).foreground().color(), QColor(Qt::red));
    // Offset 0 is the "p" and offset 12 the "h" of "here", just outside the painted word.
    EXPECT_NE(formatAt(second).fontWeight(), QFont::Bold) << "text outside the selection stays";
    EXPECT_NE(formatAt(second + 12).fontWeight(), QFont::Bold);
    // The paragraph style is pasted too: the second block becomes centred, and the first block
    // keeps its own centring.
    EXPECT_EQ(doc.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(doc.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
}

// ----------------------------------------------------------- the window

// Records every message box that comes up and closes it.
class Messages {
public:
    // The text of each message box, in the order the boxes appeared. Other modal widgets are
    // closed but not recorded.
    QStringList texts;

private:
    // texts is declared before m_watch, so it exists before the watcher can append to it. Closing
    // each modal lets the code that opened it continue, instead of waiting for a click no test
    // will make.
    test::WhenModal m_watch{[this](QWidget* modal) {
                                if (auto* box = qobject_cast<QMessageBox*>(modal))
                                    texts << box->text();
                                modal->close();
                            },
                            test::WhenModal::Every};
};

class EditorToolsTest : public ::testing::Test {
protected:
    // The program folder is set once for the whole suite and cleared when the suite ends.
    static void SetUpTestSuite() { setProgramFolderForTesting(BREVANN_PROGRAM_DIR); }
    static void TearDownTestSuite() { setProgramFolderForTesting({}); }

    void SetUp() override
    {
        // Each test starts with no user settings file and an empty default data folder, so the
        // card file from writeFile is the only data present.
        test::removeUserSettingsFile();
        QDir(getDefaultDataFolder()).removeRecursively();
        // dir holds the files a test makes outside the data folder, such as attachments and
        // exports.
        ASSERT_TRUE(dir.isValid());
    }

    // Each test's window is destroyed at the end of that test, so no window carries over into the
    // next one.
    void TearDown() override { window.reset(); }

    QString writeFile(const QList<test::NewCard>& cards)
    {
        // Every file also gets one group, "Work", with "Other" as its member; the link-following
        // test starts inside that group.
        return test::CardFileBuilder(getDefaultDataFolder() + "cards.qvmdb")
            .cards(cards)
            .groups({"Work"})
            .member("Other", "Work")
            .write();
    }

    Tf_Main& start(const QString& file)
    {
        // The window gets a command line whose argument is the card file, and openStartupFile
        // loads it.
        window = std::make_unique<Tf_Main>(QStringList{"brevann", file});
        window->openStartupFile();
        test::showAt(*window, QSize(1000, 600));
        settle();
        return *window;
    }

    // Shows the card and puts the caret at the end of its text.
    CardEditor* editCard(const QString& title)
    {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a helper that returns a
        // value.
        EXPECT_TRUE(window->session().goToCardByTitle(title));
        settle();
        CardEditor* editor = window->editor();
        editor->setFocus();
        editor->moveCursor(QTextCursor::End);
        settle();
        return editor;
    }

    // Types as the keyboard does, one character at a time.
    static void type(QWidget* target, const QString& text)
    {
        for (const QChar ch : text) {
            // Qt key codes for letters are the uppercase code points, so the key comes from the
            // uppercased character while the event text keeps the typed case.
            int key = ch.toUpper().unicode();
            if (ch == u'\t')
                key = Qt::Key_Tab;
            else if (ch == u'\r')
                key = Qt::Key_Return;
            else if (ch.unicode() > 0x7E)
                key = Qt::Key_unknown;
            test::sendKey(target, key, Qt::NoModifier, QString(ch));
        }
    }

    static void settle()
    {
        // Several rounds of processEvents let work posted while handling earlier events run as
        // well.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // "" when the session has no current card.
    QString currentTitle() { return window->session().currentCard() ? window->session().currentCard()->title : ""; }

    QTemporaryDir dir;
    std::unique_ptr<Tf_Main> window;
};

// The href of the link covering the text, or "" when it is not one link.
QString linkOver(const QTextDocument& doc, const QString& text)
{
    const QTextCursor found = doc.find(text);
    // A distinct marker, so a word that is missing from the text cannot pass as "no link".
    if (found.isNull())
        return "(not found)";
    QString href;
    for (int pos = found.selectionStart(); pos < found.selectionEnd(); ++pos) {
        QTextCursor at(const_cast<QTextDocument*>(&doc));
        at.setPosition(pos + 1);
        const QTextCharFormat f = at.charFormat();
        // Any character that is not an anchor, or whose href differs from the first, gives "". A
        // link covering only part of the word therefore counts as no link.
        if (!f.isAnchor() || (pos > found.selectionStart() && f.anchorHref() != href))
            return {};
        href = f.anchorHref();
    }
    return href;
}

TEST_F(EditorToolsTest, TypedAddressBecomesALinkAfterEachDelimiterAndNotAfterOthers)
{
    start(writeFile({{.title = "Notes", .body = ""}, {.title = "Other"}}));
    struct Case {
        const char* what;
        QString typed;
        QString word;
        QString href;  // empty: no link
    };
    // Blank, tab, comma, semicolon and Enter each turn the address before them into a link. The
    // ideographic and no-break spaces do not. A bare mail address gets "mailto:" put in front. A
    // scheme with nothing after it, or a plain word, stays text.
    const Case cases[] = {
        {"blank", "see www.example.org next", "www.example.org", "www.example.org"},
        {"tab", "see http://example.org/a?b=1\tnext", "http://example.org/a?b=1", "http://example.org/a?b=1"},
        {"comma", "see ftp.example.org,next", "ftp.example.org", "ftp.example.org"},
        {"semicolon", "mailto:me@example.org;next", "mailto:me@example.org", "mailto:me@example.org"},
        {"Enter", "see file:///tmp/notes.txt\rnext", "file:///tmp/notes.txt", "file:///tmp/notes.txt"},
        {"bare mail address", "me@example.org next", "me@example.org", "mailto:me@example.org"},
        {"ideographic space", QString("see www.example.org") + QChar(0x3000) + "next", "www.example.org", ""},
        {"no-break space", QString("see www.example.org") + QChar(0xA0) + "next", "www.example.org", ""},
        {"scheme alone", "see http:// next", "http://", ""},
        {"no address", "see example next", "example", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row reopens the card and deletes its whole text, so no row sees what an earlier one
        // typed.
        CardEditor* editor = editCard("Notes");
        editor->selectAll();
        test::sendKey(editor, Qt::Key_Delete);
        type(editor, c.typed);
        EXPECT_EQ(linkOver(*editor->document(), c.word), c.href);
        // What is typed after the delimiter is plain text again.
        EXPECT_EQ(linkOver(*editor->document(), "next"), "");
    }
}

TEST_F(EditorToolsTest, ScanHyperlinksLinksEveryAddressOfTheCard)
{
    // The addresses are ended by a comma, a newline and a semicolon. "two" between them must stay
    // plain, and the caret must end up at the start of the card.
    start(writeFile(
        {{.title = "Notes", .body = "one www.a.org, two\nhttps://b.org;mailto:c@d.org"}, {.title = "Other"}}));
    CardEditor* editor = editCard("Notes");
    window->action("ac_scanHyperlinks")->trigger();
    settle();
    EXPECT_EQ(linkOver(*editor->document(), "www.a.org"), "www.a.org");
    EXPECT_EQ(linkOver(*editor->document(), "https://b.org"), "https://b.org");
    EXPECT_EQ(linkOver(*editor->document(), "mailto:c@d.org"), "mailto:c@d.org");
    EXPECT_EQ(linkOver(*editor->document(), "two"), "");
    EXPECT_TRUE(editor->textCursor().atStart());
}

TEST_F(EditorToolsTest, FollowingALinkGoesToTheCardOrSaysWhyNot)
{
    start(writeFile({{.title = "Notes"}, {.title = "Shopping list"}, {.title = "Other"}}));
    struct Case {
        QString target;
        QString current;  // the card current afterwards
        QString message;  // the message shown, if any
    };
    // "Card:Shopping list" is not stripped, so it is looked up as a whole title and fails. Phone
    // and map links only report that they are not implemented. A file link to a path that does not
    // exist names that path in its message.
    const Case cases[] = {
        {"Shopping list", "Shopping list", ""},
        {"card:Shopping list", "Shopping list", ""},
        {"Card:Shopping list", "Other",
         "The link leads to the card \"Card:Shopping list\", which is not in this file."},
        {"No such card", "Other", "The link leads to the card \"No such card\", which is not in this file."},
        {"phone:+37060000000", "Other", "not implemented yet"},
        {"map:54.6,25.3", "Other", "not implemented yet"},
        {"file://" + dir.path() + "/missing.pdf", "Other",
         "The link leads to the file " + dir.path() + "/missing.pdf, which does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // Start in a group with a filter: a found card shows under "all".
        window->session().clearFilter();
        ASSERT_TRUE(window->session().goToCardByTitle("Other"));
        window->session().showGroup(window->session().file().groups().first().uid);
        window->session().setFilterText("Oth");
        settle();
        // A new recorder per row, so texts holds only this row's boxes.
        Messages messages;
        window->editor()->tools().followLink(c.target);
        settle();
        EXPECT_EQ(currentTitle(), c.current);
        EXPECT_EQ(messages.texts, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (c.message.isEmpty()) {
            EXPECT_TRUE(window->session().groupUid().isEmpty());
            EXPECT_TRUE(window->session().filterText().isEmpty());
        }
    }
}

TEST_F(EditorToolsTest, ClickOnALinkFollowsItAndItsTargetIsTheHint)
{
    start(writeFile({{.title = "Notes", .body = ""}, {.title = "Shopping list"}, {.title = "Other"}}));
    CardEditor* editor = editCard("Notes");
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref("card:Shopping list");
    // Inserted at the end of the empty card, so the card's only text is the link "the list",
    // pointing at another card.
    editor->textCursor().insertText("the list", link);
    settle();
    // The click goes where the cursor for the found word "list" is drawn, inside the linked text.
    const QRect at = editor->cursorRect(editor->document()->find("list"));
    test::click(editor->viewport(), at.center());
    settle();
    EXPECT_EQ(currentTitle(), "Shopping list");
}

TEST_F(EditorToolsTest, CtrlWheelAndZoomCommandsShowTheZoomInTheStatusBar)
{
    Tf_Main& w = start(writeFile({{.title = "Notes"}, {.title = "Other"}}));
    CardEditor* editor = editCard("Notes");
    const int base = w.editor()->tools().zoom().basePpi();
    // Expected percentages are rounded with nearbyint, whose default mode sends halves to the even
    // neighbour, as in the ZoomTest rows.
    auto expected = [base](int ppi) { return QString("Zoom: %1%").arg(int(std::nearbyint(ppi * 100.0 / base))); };
    EXPECT_EQ(w.statusText(5), "Zoom: 100%");
    const QPointF pos(20, 20);
    // An angle delta of 240 is two wheel notches with Ctrl held. The status shows base + 6
    // afterwards, 3 ppi per notch.
    QWheelEvent wheel(pos, editor->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor->viewport(), &wheel);
    EXPECT_EQ(w.statusText(5), expected(base + 6));
    // The zoom commands move by 10 ppi: base + 6 goes to base + 16, and two zoom-outs give base −
    // 4.
    w.action("ac_zoom_in")->trigger();
    EXPECT_EQ(w.statusText(5), expected(base + 16));
    w.action("ac_zoom_out")->trigger();
    w.action("ac_zoom_out")->trigger();
    EXPECT_EQ(w.statusText(5), expected(base - 4));
    // Moving to another card keeps the zoom and what the status bar says.
    editCard("Other");
    // The status bar is rebuilt after the card change, to show it still reports the kept zoom.
    w.UpdateStatusBar();
    EXPECT_EQ(w.statusText(5), expected(base - 4));
    w.action("ac_zoom_100")->trigger();
    EXPECT_EQ(w.statusText(5), "Zoom: 100%");
}

TEST_F(EditorToolsTest, DateAndTimeGoesWhereTheFocusIs)
{
    Tf_Main& w = start(writeFile({{.title = "Notes", .body = "x"}, {.title = "Other"}}));
    // The quoted word is literal text in the pattern, so the stamp reads "stamp" followed by the
    // current year.
    w.options().e_customdt = "'stamp' yyyy";
    const QString stamp = "stamp " + QString::number(QDate::currentDate().year());

    CardEditor* editor = editCard("Notes");
    w.action("ac_insert_datetime")->trigger();
    // editCard put the caret at the end, so the stamp lands after "x".
    EXPECT_EQ(editor->toPlainText(), "x" + stamp);

    // With the filter box focused, the same command fills the filter box and leaves the card's
    // text unchanged.
    w.filterBox()->setFocus();
    settle();
    ASSERT_TRUE(w.filterBox()->hasFocus());
    w.action("ac_insert_datetime")->trigger();
    settle();
    EXPECT_EQ(w.filterBox()->text(), stamp);
    EXPECT_EQ(editor->toPlainText(), "x" + stamp);
}

TEST_F(EditorToolsTest, FormatPainterPaintsEachNewSelection)
{
    Tf_Main& w = start(writeFile({{.title = "Notes", .body = ""}, {.title = "Other"}}));
    CardEditor* editor = editCard("Notes");
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    editor->textCursor().insertText("bold", bold);
    editor->textCursor().insertText(" plain text", QTextCharFormat());
    QTextCursor c = editor->textCursor();
    // Position 2 is inside the bold word, so turning the painter on copies bold as its style.
    c.setPosition(2);
    editor->setTextCursor(c);
    w.action("ac_format_painter")->trigger();
    ASSERT_TRUE(w.action("ac_format_painter")->isChecked());

    // Making a new selection while the painter is on paints it at once. "text", never selected,
    // keeps its plain weight.
    QTextCursor select = editor->document()->find("plain");
    editor->setTextCursor(select);
    settle();
    QTextCursor at(editor->document());
    at.setPosition(select.selectionStart() + 2);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    at.setPosition(editor->document()->find("text").selectionStart() + 2);
    EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);

    // Switched off, a selection stays as it is.
    w.action("ac_format_painter")->trigger();
    editor->setTextCursor(editor->document()->find("text"));
    settle();
    // at still points into "text". Selecting that word with the painter off must leave it plain.
    EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(EditorToolsTest, CopyAndPasteStyleKeysInTheEditor)
{
    start(writeFile({{.title = "Notes", .body = ""}, {.title = "Other"}}));
    CardEditor* editor = editCard("Notes");
    QTextCharFormat italic;
    italic.setFontItalic(true);
    editor->textCursor().insertText("slanted", italic);
    editor->textCursor().insertText(" upright", QTextCharFormat());
    QTextCursor c = editor->textCursor();
    // Position 3 lies inside the italic "slanted", so Ctrl+Alt+C copies italic.
    c.setPosition(3);
    editor->setTextCursor(c);
    test::sendKey(editor, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    editor->setTextCursor(editor->document()->find("upright"));
    test::sendKey(editor, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    QTextCursor at(editor->document());
    at.setPosition(editor->document()->find("upright").selectionStart() + 3);
    EXPECT_TRUE(at.charFormat().fontItalic());
    // The style keys only change formats; the text itself must stay the same.
    EXPECT_EQ(editor->toPlainText(), "slanted upright") << "the keys insert nothing";
}

TEST_F(EditorToolsTest, EmbeddedFileSurvivesReopenAndTheVersion4RoundTrip)
{
    const QString file = writeFile({{.title = "Notes", .body = "before "}, {.title = "Other"}});
    // A PDF header followed by every byte value from 0 to 255, so any byte lost or changed in
    // storage shows up.
    QByteArray bytes("%PDF-1.4\n");
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    // A name with spaces and "#" checks that fileNameOf gives back exactly the file's name.
    const QString attached = dir.path() + "/Report 2024 #1.pdf";
    test::writeAll(attached, bytes);

    start(file);
    CardEditor* editor = editCard("Notes");
    ASSERT_TRUE(editor->tools().insertAttachment(attached));
    editCard("Other");  // leaving the card stores it
    // The window is destroyed before a separate session opens the same file on its own.
    window.reset();

    // Only pictures that CardAttachment recognises as attachments are kept, so a card's ordinary
    // pictures do not count.
    auto attachmentsOf = [](const QByteArray& cardB) {
        QList<CardPicture> found;
        for (const CardPicture& p : CardDocument::decode(cardB).pictures)
            if (CardAttachment::isAttachment(p))
                found << p;
        return found;
    };

    Options options;
    ScriptedPrompts prompts;
    CardFileSession session(prompts, options);
    ASSERT_TRUE(session.Open_file(file));
    const CardRow stored = test::cardByTitle(session.file(), "Notes");
    const QList<CardPicture> kept = attachmentsOf(stored.cardB);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].bytes, bytes);
    EXPECT_EQ(CardAttachment::fileNameOf(kept[0].name), "Report 2024 #1.pdf");

    // Version 4 file out and into another card file.
    const QString v4 = dir.path() + "/out.qvmx";
    // One card in slot 0 is exported; Export_qvmx is expected to report 1.
    ExportJob job{session.file(), v4, {}, {}};
    job.cards.push_back({0, stored.uid});
    ASSERT_EQ(Export_qvmx(job), 1);
    // The import goes into a newly created file, so the card found afterwards can only have come
    // from the version 4 file.
    ASSERT_TRUE(session.createNewFile(dir.path() + "/copy.qvmdb"));
    ASSERT_TRUE(session.importer().ImportFile(v4));
    const QList<CardPicture> imported = attachmentsOf(test::cardByTitle(session.file(), "Notes").cardB);
    ASSERT_EQ(imported.size(), 1);
    EXPECT_EQ(imported[0].bytes, bytes);
    EXPECT_EQ(imported[0].name, kept[0].name);

    // Shown again in an editor, it is still an attachment with its bytes.
    QTextDocument shown;
    // Decoding into a QTextDocument and encoding back must keep the attachment. Its name must also
    // resolve to a non-null image resource.
    CardDocument::decode(test::cardByTitle(session.file(), "Notes").cardB).toTextDocument(shown);
    EXPECT_EQ(attachmentsOf(CardDocument::fromTextDocument(shown).encode()), imported);
    EXPECT_FALSE(shown.resource(QTextDocument::ImageResource, QUrl(kept[0].name)).value<QImage>().isNull())
        << "the icon is shown in its place";
}

TEST_F(EditorToolsTest, FilesThatCannotBeEmbeddedGiveAMessageAndLeaveTheCard)
{
    start(writeFile({{.title = "Notes", .body = "text"}, {.title = "Other"}}));
    CardEditor* editor = editCard("Notes");
    Messages messages;
    const QString missing = dir.path() + "/gone.odt";
    // A missing file is refused with a message. The card's text stays as it was, and the document
    // is not marked modified.
    EXPECT_FALSE(editor->tools().insertAttachment(missing));
    settle();
    EXPECT_EQ(messages.texts, QStringList{"The file " + missing + " cannot be embedded: it does not exist."});
    EXPECT_EQ(editor->toPlainText(), "text");
    EXPECT_FALSE(editor->document()->isModified());
}

TEST_F(EditorToolsTest, DroppedPicturesGoThroughThePictureRule)
{
    start(writeFile({{.title = "Notes", .body = "text"}, {.title = "Other"}}));
    CardEditor* editor = editCard("Notes");
    const QString wide = dir.path() + "/wide.png";
    // A picture 1200 pixels wide, wider than the 800 pixels it is expected to have once stored.
    ASSERT_TRUE(QImage(1200, 300, QImage::Format_RGB32).save(wide));
    const QString damaged = dir.path() + "/damaged.png";
    // The file starts like a PNG, but the rest is not picture data, so reading it must fail.
    test::writeAll(damaged, "\x89PNG\r\n\x1a\n this is not the rest of a picture");

    auto paste = [editor](const QString& path) {
        // setMimeData takes ownership of the object, so it is not deleted here. Pasting a file URL
        // goes the same way as a dropped file.
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(path)});
        QApplication::clipboard()->setMimeData(mime);
        editor->paste();
        settle();
    };

    Messages messages;
    paste(damaged);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith("The picture could not be read")) << messages.texts[0].toStdString();
    EXPECT_EQ(editor->toPlainText(), "text");
    EXPECT_FALSE(editor->document()->isModified());

    paste(wide);
    const CardDocument body = CardDocument::fromTextDocument(*editor->document());
    ASSERT_EQ(body.pictures.size(), 1);
    // The picture rule scaled the 1200-pixel width down to 800.
    EXPECT_EQ(QImage::fromData(body.pictures[0].bytes).width(), 800);
}

TEST_F(EditorToolsTest, ALockedCardRefusesTheToolsThatChangeIt)
{
    Tf_Main& w =
        start(writeFile({{.title = "Locked", .body = "see www.example.org", .locked = true}, {.title = "Other"}}));
    CardEditor* editor = editCard("Locked");
    // The command states are refreshed so the disabled actions reflect the lock.
    w.updateCommands();
    for (const char* name : {"ac_insert_object", "ac_scanHyperlinks", "ac_paste_style"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(w.action(name)->isEnabled());
    }
    const QString attached = dir.path() + "/a.txt";
    test::writeAll(attached, "a");
    // The HTML snapshot lets each row check that nothing at all changed, formats included.
    const QString before = editor->document()->toHtml();

    struct Case {
        const char* what;
        std::function<void()> run;
    };
    // The tools are called directly as well as through keys and actions, so the lock check is
    // exercised even where a disabled action would not stop the call. Each row must show exactly
    // "Card locked" and leave the HTML unchanged.
    const Case cases[] = {
        {"embed a file", [&] { editor->tools().insertAttachment(attached); }},
        {"scan hyperlinks", [&] { editor->tools().scanHyperlinks(); }},
        {"date and time", [&] { w.action("ac_insert_datetime")->trigger(); }},
        {"paste style",
         [&] {
             editor->tools().copyTextStyle();
             editor->selectAll();
             editor->tools().pasteTextStyle();
         }},
        {"type a delimiter", [&] { type(editor, " "); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Focus goes back to the editor so the date-and-time command targets the card and not
        // another widget.
        editor->setFocus();
        settle();
        Messages messages;
        c.run();
        settle();
        EXPECT_EQ(messages.texts, QStringList{"Card locked"});
        EXPECT_EQ(editor->document()->toHtml(), before);
    }
}

}  // namespace
