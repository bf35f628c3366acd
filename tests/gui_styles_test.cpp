// The card editor's style templates in the main window: the Styles page
// applies and edits them, a locked card refuses them, a read-only file
// disables what would change them, and the options dialog's sample card
// sets the style new cards get, kept across a restart.

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

#include "document/CardDocument.h"
#include "document/StyleSheet.h"
#include "gui/Tf_Main.h"
#include "gui/editor/CardEditor.h"
#include "gui/taskpanel/StylesPage.h"
#include "gui/taskpanel/TaskPanel.h"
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
using brevann::test::WhenModal;

namespace {

// A template that differs from a plain card in family, size, weight and alignment, so applying it
// changes both the character format and the block format, and either can be checked.
StyleTemplate heading()
{
    StyleTemplate t;
    t.name = "Heading";
    t.fontFamily = "Georgia";
    t.pointSize = 18;
    t.bold = true;
    t.alignment = StyleTemplate::Center;
    return t;
}

// QTextCursor::charFormat gives the format of the character before the cursor, so the cursor goes
// to position + 1 to read the character at position; familyAt(doc, 1) reads the second character.
// The const_cast only lets the cursor be built, and nothing is written. An empty string comes back
// when no family is set.
QString familyAt(const QTextDocument& doc, int position)
{
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(position + 1);
    return c.charFormat().fontFamilies().toStringList().value(0);
}

// Runs act and returns the texts of the message boxes it showed.
QStringList messagesOf(const std::function<void()>& act)
{
    QStringList shown;
    // WhenModal::Every makes the watcher handle each modal that act opens, not only the first.
    // Closing the modal lets act return instead of waiting on it. A dialog that is not a message
    // box is still recorded, by its title, so an unexpected dialog makes the list differ.
    WhenModal watch(
        [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            shown << (box ? box->text() : "a dialog: " + modal->windowTitle());
            modal->close();
        },
        WhenModal::Every);
    act();
    return shown;
}

// A card file with a locked card "Shut" and an unlocked card "Open".
class StylesWindowTest : public test::ShutAndOpenWindow {
protected:
    void SetUp() override
    {
        makeFile("styles.qvmdb", "free to change");
        start();
    }

    void TearDown() override
    {
        // The window is destroyed first, then the owner gets write permission back, undoing the
        // read-only state that AReadOnlyFileDisablesTheListAndAdding gives the file.
        window.reset();
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }

    StylesPage& page() { return *window->taskPanel()->stylesPage(); }

    void select(int from, int to)
    {
        // The anchor goes to from and the position to to, so select(0, 4) covers the first four
        // characters and select(3, 3) only puts the caret at 3.
        QTextCursor c(editor().document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        editor().setTextCursor(c);
    }
};

TEST_F(StylesWindowTest, AClickedTemplateFormatsTheSelectionAndTheStoredCardKeepsIt)
{
    // cardStyles() is changed in place and cardStylesChanged() tells the window. The list then
    // shows two entries, the default style at 0 and Heading at 1, and Heading is drawn in its own
    // font.
    w().cardStyles().append(heading());
    w().cardStylesChanged();
    ASSERT_EQ(page().styleList()->count(), 2);
    EXPECT_EQ(page().styleList()->item(1)->font().family(), QFont("Georgia").family());

    ASSERT_TRUE(w().session().goToCardByTitle("Open"));
    select(0, 4);
    // Emitting itemClicked with item 1 runs the same path as a click on Heading in the list.
    emit page().styleList()->itemClicked(page().styleList()->item(1));
    // Position 1 lies inside the selection 0 to 4 and gets Georgia; position 6 lies outside it and
    // keeps its own family.
    EXPECT_EQ(familyAt(*editor().document(), 1), "Georgia");
    EXPECT_NE(familyAt(*editor().document(), 6), "Georgia");

    // Leaving the card stores it; the body read back from the file has it.
    ASSERT_TRUE(w().session().goToCardByTitle("Shut"));
    QTextDocument stored;
    // The body is decoded from the card file's cardB, not read from the editor, so the check
    // covers what was written.
    CardDocument::decode(test::cardByTitle(w().session().file(), "Open").cardB).toTextDocument(stored);
    EXPECT_EQ(familyAt(stored, 1), "Georgia");
    // StyleTemplate::Center reaches the stored first block as Qt::AlignHCenter.
    EXPECT_EQ(stored.begin().blockFormat().alignment(), Qt::AlignHCenter);

    // The locked card refuses, through the page and through the menu.
    const QString before = editor().document()->toHtml();
    select(0, 4);
    EXPECT_EQ(messagesOf([&] { page().applyStyle(1); }), QStringList({"Card locked"}));
    // On the locked card the clear-text command raises no message at all, while applyStyle on the
    // page shows exactly one.
    EXPECT_EQ(messagesOf([&] { w().action("ac_styles_clearTextFormat")->trigger(); }), QStringList());
    EXPECT_FALSE(w().action("ac_styles_clearFormat")->isEnabled());
    EXPECT_FALSE(w().action("ac_styles_template")->isEnabled());
    EXPECT_EQ(editor().document()->toHtml(), before);
}

TEST_F(StylesWindowTest, ClearFormatCommandsUndoTheFormattingOfTheSelection)
{
    ASSERT_TRUE(w().session().goToCardByTitle("Open"));
    // The whole card gets italic red text and right alignment in one edit, so the two clear
    // commands can be told apart: one removes only character formats, the other block formats too.
    editor().edit([](QTextCursor& c) {
        c.select(QTextCursor::Document);
        QTextCharFormat f;
        f.setFontItalic(true);
        f.setForeground(QColor(Qt::red));
        c.mergeCharFormat(f);
        QTextBlockFormat b;
        b.setAlignment(Qt::AlignRight);
        c.mergeBlockFormat(b);
    });
    select(0, 4);
    w().action("ac_styles_clearTextFormat")->trigger();
    QTextCursor c(editor().document());
    c.setPosition(2);
    EXPECT_FALSE(c.charFormat().fontItalic());
    EXPECT_FALSE(c.charFormat().hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(c.blockFormat().alignment(), Qt::AlignRight) << "text only";
    c.setPosition(7);
    EXPECT_TRUE(c.charFormat().fontItalic()) << "outside the selection";

    // Clear format acts on the same selection, 0 to 4, and also resets the first block to left
    // alignment; one undo has to bring right alignment back.
    w().action("ac_styles_clearFormat")->trigger();
    EXPECT_EQ(editor().document()->begin().blockFormat().alignment(), Qt::AlignLeft);
    editor().undo();
    EXPECT_EQ(editor().document()->begin().blockFormat().alignment(), Qt::AlignRight) << "one undo step";
}

TEST_F(StylesWindowTest, EditingTheListRefusesWhatWouldBreakIt)
{
    ASSERT_TRUE(w().session().goToCardByTitle("Open"));
    // The whole card is underlined and the caret stands at 3 with no selection. addStyle takes its
    // format from there, trims the spaces around the name, and adds the style at the end as index
    // 1.
    editor().edit([](QTextCursor& c) {
        c.select(QTextCursor::Document);
        QTextCharFormat f;
        f.setFontUnderline(true);
        c.mergeCharFormat(f);
    });
    select(3, 3);
    ASSERT_TRUE(page().addStyle("  Underlined "));
    ASSERT_EQ(w().cardStyles().count(), 2);
    EXPECT_EQ(w().cardStyles().at(1).name, "Underlined");
    EXPECT_TRUE(w().cardStyles().at(1).underline);
    EXPECT_EQ(page().styleList()->item(1)->text(), "Underlined");

    const QString sheet = dir.path() + "/mine.qvmstyles";
    const QString damaged = dir.path() + "/damaged.qvmstyles";
    ASSERT_TRUE(page().saveStyles(sheet));
    // A file cut off in the middle of its JSON, which loadStyles has to refuse.
    QFile bad(damaged);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{\"format\": \"brevann-styles\", \"vers");
    bad.close();

    // Each refused edit must return false, show exactly one message containing the expected text,
    // and leave cardStyles() unchanged. Names clash regardless of case, style 0 cannot be deleted,
    // and for the broken sheet the message only has to contain its path.
    const struct {
        const char* what;
        std::function<bool()> act;
        QString message;
    } refused[] = {
        {"a name in use, in another case", [&] { return page().addStyle("underlined"); },
         "A style named \"underlined\" exists already."},
        {"renamed onto another", [&] { return page().renameStyle(1, "NORMAL TEXT"); },
         "A style named \"NORMAL TEXT\" exists already."},
        {"style 0 deleted", [&] { return page().deleteStyle(0); },
         "The style \"Normal text\" is the style of new cards and cannot be deleted."},
        {"a damaged sheet loaded", [&] { return page().loadStyles(damaged); }, damaged},
    };
    const StyleSheet before = w().cardStyles();
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        bool done = true;
        const QStringList shown = messagesOf([&] { done = r.act(); });
        EXPECT_FALSE(done);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().contains(r.message)) << shown.first().toStdString();
        EXPECT_EQ(w().cardStyles(), before);
    }

    // After the refusals, deleting Underlined leaves only the default style. Loading the sheet
    // saved earlier brings back both styles, equal to the list before.
    ASSERT_TRUE(page().deleteStyle(1));
    EXPECT_EQ(page().styleList()->count(), 1);
    ASSERT_TRUE(page().loadStyles(sheet));
    EXPECT_EQ(w().cardStyles(), before);
}

TEST_F(StylesWindowTest, AReadOnlyFileDisablesTheListAndAdding)
{
    window.reset();
    // With only owner read permission, start() opens the file read-only and shows one notice,
    // which the watcher closes; fired() proves the notice appeared.
    QFile::setPermissions(file, QFile::ReadOwner);
    WhenModal notice([](QWidget* modal) { modal->close(); });
    start();
    ASSERT_TRUE(notice.fired());
    ASSERT_TRUE(w().session().isReadOnly());
    EXPECT_FALSE(page().styleList()->isEnabled());
    EXPECT_FALSE(page().addButton()->isEnabled());
    EXPECT_FALSE(w().action("ac_styles_add")->isEnabled());
    EXPECT_FALSE(w().action("ac_styles_template")->isEnabled());
    // Only what changes the styles is disabled; saving the sheet to another file and inspecting
    // stay enabled.
    EXPECT_TRUE(page().saveButton()->isEnabled());
    EXPECT_TRUE(w().action("ac_styles_inspect")->isEnabled());
}

TEST_F(StylesWindowTest, TheOptionsSampleSetsTheStyleOfNewCardsAndARestartKeepsIt)
{
    {
        // The watcher lives only in this block, so later dialogs are not handled by it. It edits
        // the options dialog's sample card and presses OK, and fired() after OptionsExecute proves
        // the dialog was shown.
        WhenModal edit([](QWidget* d) {
            auto* sample = d->findChild<QTextEdit*>("rv_defaultCard");
            ASSERT_NE(sample, nullptr);
            // What "Font" and "Paragraph" do with the user's answers.
            QTextCursor c(sample->document());
            c.select(QTextCursor::Document);
            QTextCharFormat f;
            f.setFontFamilies({"Georgia"});
            f.setFontPointSize(14);
            c.mergeCharFormat(f);
            QTextBlockFormat b;
            b.setAlignment(Qt::AlignJustify);
            b.setLeftMargin(20);
            c.mergeBlockFormat(b);
            d->findChild<QPushButton*>("b_ok")->click();
        });
        w().OptionsExecute();
        ASSERT_TRUE(edit.fired());
    }
    // The sample's format becomes style 0, which keeps its name.
    EXPECT_EQ(w().cardStyles().at(0).fontFamily, "Georgia");
    EXPECT_EQ(w().cardStyles().at(0).name, "Normal text");

    ASSERT_TRUE(w().session().AddNewCard("Fresh"));
    QTextDocument fresh;
    CardDocument::decode(test::cardByTitle(w().session().file(), "Fresh").cardB).toTextDocument(fresh);
    // A cursor at position 0 of the new card reads the format that typing would start with:
    // Georgia, 14 points, justified.
    QTextCursor typing(&fresh);
    EXPECT_EQ(typing.charFormat().fontFamilies().toStringList().value(0), "Georgia");
    EXPECT_EQ(typing.charFormat().fontPointSize(), 14);
    EXPECT_EQ(typing.blockFormat().alignment(), Qt::AlignJustify);

    // shutdown() writes the default style to the user settings file under the section Default
    // style. The restart reads it back, and every property set in the sample returns, including
    // the left margin of 20 as leftIndent.
    ASSERT_TRUE(w().shutdown());
    EXPECT_EQ(IniFile(getUserIniFile(false)).readString("Default style", "TextStyle.Font.Name", ""), "Georgia");
    window.reset();
    start();
    EXPECT_EQ(w().cardStyles().at(0).fontFamily, "Georgia");
    EXPECT_EQ(w().cardStyles().at(0).pointSize, 14);
    EXPECT_EQ(w().cardStyles().at(0).leftIndent, 20);
    EXPECT_EQ(w().cardStyles().at(0).alignment, StyleTemplate::Justify);
}

}  // namespace
