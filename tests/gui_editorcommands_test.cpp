// The editor's Edit, Format, Insert and Table commands in the main window:
// their enabled states follow the lock and the caret, a locked card refuses
// every one that would change it, and what they do reaches the stored card.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>
#include <gtest/gtest.h>
#include <memory>

#include "document/CardDocument.h"
#include "gui/Tf_Main.h"
#include "gui/commands/CommandTable.h"
#include "gui/commands/EditorCommands.h"
#include "gui/commands/MainCommands.h"
#include "gui/editor/CardEditor.h"
#include "gui/editor/TableEditing.h"
#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "support/ShutAndOpenWindow.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"
#include "support/WhenModal.h"

using namespace brevann;

namespace {

// A card file with a locked card "Shut" and an unlocked card "Open", each
// holding a line of text; and a window over it.
class EditorCommandsTest : public test::ShutAndOpenWindow {
protected:
    // The fixture's file gives the "Open" card the text "free to change", which later tests select
    // from and compare against.
    void SetUp() override
    {
        makeFile("editing.qvmdb", "free to change");
        window = std::make_unique<Tf_Main>(QStringList{"brevann", file});
        window->openStartupFile();
        window->show();
    }

    // Selects the whole document through a cursor set on the editor, so copy, cut and the format
    // commands have a selection to act on.
    void selectAllText()
    {
        QTextCursor c(editor().document());
        c.select(QTextCursor::Document);
        editor().setTextCursor(c);
    }

    // Reads the card body from the store rather than the editor, so a check shows only what was
    // saved.
    QByteArray storedBody(const QString& title) { return test::cardByTitle(w().session().file(), title).cardB; }
};

TEST_F(EditorCommandsTest, ALockedCardRefusesEveryCommandThatWouldChangeIt)
{
    // A selection and a filled clipboard give every changing command (cut, paste, formatting)
    // something it could alter.
    ASSERT_TRUE(w().session().goToCardByTitle("Shut"));
    selectAllText();
    QApplication::clipboard()->setText("pasted");
    // Snapshots of the editor and of the stored body, compared after every command and after
    // leaving the card.
    const QString before = editor().document()->toHtml();
    const QByteArray stored = storedBody("Shut");

    const CommandTable table(mainCommands());
    // The list must reach the Format, Table and Insert menus, so these three names are checked as
    // samples.
    const QStringList names = editorChangingCommands();
    ASSERT_TRUE(names.contains("ac_format_bold"));
    ASSERT_TRUE(names.contains("ac_table_merge"));
    ASSERT_TRUE(names.contains("ac_insert_picture"));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QAction* action = w().action(name);
        ASSERT_NE(action, nullptr);
        EXPECT_FALSE(action->isEnabled());
        // Run anyway (a key reaching the handler past the menu): the one
        // thing that may come up is the message, never the command's dialog.
        QStringList shown;
        // Every modal is recorded, a message box by its text and any other dialog by its title,
        // then closed so the command returns.
        test::WhenModal watch(
            [&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                shown << (box ? box->text() : "a dialog: " + modal->windowTitle());
                modal->close();
            },
            test::WhenModal::Every);
        // The command is looked up in the table and run directly, bypassing the disabled action.
        const Command* row = table.row(name);
        ASSERT_NE(row, nullptr);
        row->run(w(), true);
        // Exactly one modal per command, the lock message; a command dialog would show up as "a
        // dialog: ..." here.
        EXPECT_EQ(shown, QStringList({"Card locked"}));
        EXPECT_EQ(editor().document()->toHtml(), before);
    }
    // Leaving the card is when edits would be stored, so the stored body is compared only after
    // that.
    ASSERT_TRUE(w().session().goToCardByTitle("Open"));
    EXPECT_EQ(storedBody("Shut"), stored);
}

TEST_F(EditorCommandsTest, EnabledStatesFollowTheLockTheSelectionAndTheTable)
{
    // Set in the "caret in a table" case and used by the next; the cases run in order, each
    // starting from the state the previous one left.
    QTextTable* table = nullptr;
    struct Case {
        const char* situation;
        std::function<void()> act;
        QStringList enabled;
        QStringList disabled;
    };
    const Case cases[] = {
        {"caret in the text of an unlocked card",
         [&] {
             ASSERT_TRUE(w().session().goToCardByTitle("Open"));
             // With the caret at the end and nothing selected, copy and cut are off; redo is off
             // because nothing has been undone.
             editor().moveCursor(QTextCursor::End);
         },
         {"ac_format_bold", "ac_para_alignCenter", "ac_insert_table", "ac_insert_hyperlink", "ac_edit_paste",
          "ac_edit_selectAll"},
         {"ac_edit_copy", "ac_edit_cut", "ac_table_insertBelow", "ac_table_deleteTable", "ac_table_merge",
          "ac_table_split", "ac_edit_redo"}},
        {"text selected", [&] { selectAllText(); }, {"ac_edit_copy", "ac_edit_cut"}, {"ac_table_insertBelow"}},
        {"caret in a table",
         [&] {
             editor().moveCursor(QTextCursor::End);
             // Inserts a 2x2 table at the end through the editor, which also makes undo available.
             editor().edit([&](QTextCursor& c) { table = TableEditing::insertTable(c, 2, 2); });
         },
         {"ac_table_insertBelow", "ac_table_insertLeft", "ac_table_deleteRows", "ac_table_deleteTable",
          "ac_table_alignBottom", "ac_table_borderAll", "ac_table_toText", "ac_table_sortAscending",
          "ac_table_properties", "ac_edit_undo"},
         {"ac_table_merge", "ac_table_split"}},
        {"two cells selected",
         [&] {
             // Anchored in cell (0,0) and extended to (0,1): a two-cell selection in one row, the
             // case that enables merge.
             QTextCursor c = table->cellAt(0, 0).firstCursorPosition();
             c.setPosition(table->cellAt(0, 1).firstCursorPosition().position(), QTextCursor::KeepAnchor);
             editor().setTextCursor(c);
         },
         {"ac_table_merge"},
         {"ac_table_split"}},
        {"caret in a merged cell",
         [&] { w().action("ac_table_merge")->trigger(); },
         {"ac_table_split"},
         {"ac_table_merge"}},
        {"a locked card with its text selected",
         [&] {
             // On the locked card only commands that change nothing stay enabled: copy, select all
             // and the non-printing view.
             ASSERT_TRUE(w().session().goToCardByTitle("Shut"));
             selectAllText();
         },
         {"ac_edit_copy", "ac_edit_selectAll", "ac_view_nonprinting"},
         {"ac_edit_cut", "ac_edit_paste", "ac_format_bold", "ac_insert_table", "ac_edit_undo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        c.act();
        for (const QString& name : c.enabled)
            EXPECT_TRUE(w().action(name)->isEnabled()) << name.toStdString();
        for (const QString& name : c.disabled)
            EXPECT_FALSE(w().action(name)->isEnabled()) << name.toStdString();
    }
}

// Commands run from the menu change the selection, show their state as the
// caret moves, and what they made is in the card once it is left.
TEST_F(EditorCommandsTest, CommandsOnASelectionReachTheStoredCard)
{
    ASSERT_TRUE(w().session().goToCardByTitle("Open"));
    QTextCursor c(editor().document());
    c.setPosition(0);
    // Positions 0 to 4 cover "free" in "free to change".
    c.setPosition(4, QTextCursor::KeepAnchor);  // "free"
    editor().setTextCursor(c);
    for (const char* name : {"ac_format_bold", "ac_format_overline", "ac_para_alignRight"})
        w().action(name)->trigger();
    EXPECT_TRUE(w().action("ac_format_bold")->isChecked());
    EXPECT_TRUE(w().action("ac_para_alignRight")->isChecked());
    // Moving to the end puts the caret after "change", outside the bold word; alignment belongs to
    // the whole paragraph, so only bold is checked here.
    editor().moveCursor(QTextCursor::End);
    EXPECT_FALSE(w().action("ac_format_bold")->isChecked()) << "the caret left the bold word";
    w().action("ac_insert_horizontalLine")->trigger();

    // Switching cards stores Open's edits; the stored body is then decoded into a separate
    // document to read its formats.
    ASSERT_TRUE(w().session().goToCardByTitle("Shut"));
    QTextDocument stored;
    CardDocument::decode(storedBody("Open")).toTextDocument(stored);
    QTextCursor at(&stored);
    // The format at position 2 is that of "r", inside the bold, overlined word.
    at.setPosition(2);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(at.charFormat().fontOverline());
    EXPECT_TRUE(at.blockFormat().alignment() & Qt::AlignRight);
    // Position 8 lies past "free", so it must not be bold.
    at.setPosition(8);
    EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(stored.toHtml().contains("<hr")) << stored.toHtml().toStdString();
}

// The format keys reach their commands while the editor has the focus,
// also those Qt's text editing would take for itself on some desktops.
TEST_F(EditorCommandsTest, FormatKeysInTheEditorRunTheirCommands)
{
    struct Case {
        const char* name;
        Qt::Key key;
        std::function<bool(const QTextCursor&)> has;
    };
    const Case cases[] = {
        {"bold", Qt::Key_B, [](const QTextCursor& c) { return c.charFormat().fontWeight() == QFont::Bold; }},
        {"italic", Qt::Key_I, [](const QTextCursor& c) { return c.charFormat().fontItalic(); }},
        {"underline", Qt::Key_U, [](const QTextCursor& c) { return c.charFormat().fontUnderline(); }},
        {"centre", Qt::Key_E,
         [](const QTextCursor& c) { return (c.blockFormat().alignment() & Qt::AlignHCenter) != 0; }},
    };
    // The window is activated and the editor focused, with events processed, so the Ctrl keys
    // reach the editor's shortcuts.
    ASSERT_TRUE(w().session().goToCardByTitle("Open"));
    w().activateWindow();
    editor().setFocus();
    QApplication::processEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reselects "free"; formats from earlier cases stay on it, but each case checks
        // only its own.
        QTextCursor all(editor().document());
        all.setPosition(0);
        all.setPosition(4, QTextCursor::KeepAnchor);
        editor().setTextCursor(all);
        test::pressKey(&editor(), c.key, Qt::ControlModifier);
        QApplication::processEvents();
        QTextCursor inside(editor().document());
        inside.setPosition(2);
        EXPECT_TRUE(c.has(inside));
        // The key must only format: a typed letter would change the plain text.
        EXPECT_EQ(editor().toPlainText(), "free to change") << "the key changed the text";
    }
}

// Typing with a toggle switched on and off: each toggle sets the format of
// what is typed next, by its key, its button or its menu item, also after
// Enter; the button follows the caret.
TEST_F(EditorCommandsTest, TogglesSwitchTheFormatOfWhatIsTypedNext)
{
    struct Case {
        const char* name;
        const char* command;
        Qt::Key key;  // with Ctrl; none: the action is triggered as a button would
        std::function<bool(const QTextCharFormat&)> has;
    };
    // Any weight from Bold up counts as bold.
    const auto bold = [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; };
    const auto italic = [](const QTextCharFormat& f) { return f.fontItalic(); };
    const auto underline = [](const QTextCharFormat& f) { return f.fontUnderline(); };
    const Case cases[] = {
        {"Ctrl+B", "ac_format_bold", Qt::Key_B, bold},
        {"Ctrl+I", "ac_format_italic", Qt::Key_I, italic},
        {"Ctrl+U", "ac_format_underline", Qt::Key_U, underline},
        {"the bold button", "ac_format_bold", Qt::Key_unknown, bold},
        {"the italic button", "ac_format_italic", Qt::Key_unknown, italic},
        {"the underline button", "ac_format_underline", Qt::Key_unknown, underline},
    };
    ASSERT_TRUE(w().session().goToCardByTitle("Open"));
    w().activateWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor().setFocus();
        // Each case starts from an empty document, so the runs checked below come only from this
        // case's typing.
        editor().selectAll();
        test::sendKey(&editor(), Qt::Key_Delete);
        QApplication::processEvents();
        // A newline is sent as Return, a space as Space, and every other character as Key_A
        // carrying that character as its text.
        const auto type = [&](const QString& text) {
            for (const QChar ch : text) {
                if (ch == u'\n')
                    test::sendKey(&editor(), Qt::Key_Return);
                else
                    test::sendKey(&editor(), ch.unicode() == ' ' ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, ch);
            }
            QApplication::processEvents();
        };
        QAction* action = w().action(c.command);
        // With a key, Ctrl+key goes to the editor; without one, the action is triggered as its
        // button or menu item would.
        const auto toggle = [&] {
            if (c.key != Qt::Key_unknown)
                test::pressKey(&editor(), c.key, Qt::ControlModifier);
            else
                action->trigger();
            QApplication::processEvents();
        };
        // Typed sequence: "plain " off, "on" on, " off" and Enter off, then "again" on after the
        // new paragraph, " done" off.
        type("plain ");
        toggle();
        EXPECT_TRUE(action->isChecked()) << "on for what comes next";
        type("on");
        toggle();
        EXPECT_FALSE(action->isChecked()) << "off for what comes next";
        type(" off\n");
        toggle();
        type("again");
        EXPECT_TRUE(action->isChecked());
        toggle();
        type(" done");

        // Each run of text in its format.
        const QTextDocument* doc = editor().document();
        ASSERT_EQ(doc->toPlainText(), "plain on off\nagain done");
        QStringList on;
        QStringList off;
        // Adjacent text of one format forms one fragment, so the runs split exactly where the
        // toggle changed.
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                (c.has(it.fragment().charFormat()) ? on : off) << it.fragment().text();
        EXPECT_EQ(on, QStringList({"on", "again"}));
        EXPECT_EQ(off, QStringList({"plain ", " off", " done"}));
        // The button shows the format at the caret as it moves.
        QTextCursor inOn(editor().document());
        // Position 7 falls after the "o" of "on", so the action must show checked there; at the
        // end, after " done", it must not.
        inOn.setPosition(7);
        editor().setTextCursor(inOn);
        QApplication::processEvents();
        EXPECT_TRUE(action->isChecked());
        editor().moveCursor(QTextCursor::End);
        QApplication::processEvents();
        EXPECT_FALSE(action->isChecked());
    }
}

// The picture command's dialog says what it is for.
TEST_F(EditorCommandsTest, ThePictureDialogIsTitledInsertPicture)
{
    ASSERT_TRUE(w().session().goToCardByTitle("Open"));
    QString title;
    // Records the first dialog's title and closes it so the trigger returns.
    test::WhenModal answer([&](QWidget* modal) {
        title = modal->windowTitle();
        modal->close();
    });
    w().action("ac_insert_picture")->trigger();
    ASSERT_TRUE(answer.fired());
    EXPECT_EQ(title, "Insert Picture");
}

// Enter after a page break starts a paragraph on the same page.
TEST_F(EditorCommandsTest, EnterAfterAPageBreakDoesNotBreakThePageAgain)
{
    ASSERT_TRUE(w().session().goToCardByTitle("Open"));
    editor().setFocus();
    editor().moveCursor(QTextCursor::End);
    // The break goes after "free to change"; "a" lands in a new paragraph that starts the page,
    // then Enter opens "b".
    w().action("ac_insert_pageBreak")->trigger();
    test::sendKey(&editor(), Qt::Key_A, Qt::NoModifier, "a");
    test::sendKey(&editor(), Qt::Key_Return);
    test::sendKey(&editor(), Qt::Key_B, Qt::NoModifier, "b");
    const QTextDocument* doc = editor().document();
    // Three blocks: the original text, "a" with a break before it, and "b", which must not inherit
    // that break.
    ASSERT_EQ(doc->blockCount(), 3);
    EXPECT_EQ(doc->findBlockByNumber(1).text(), "a");
    EXPECT_TRUE(doc->findBlockByNumber(1).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_FALSE(doc->findBlockByNumber(2).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
}

}  // namespace
