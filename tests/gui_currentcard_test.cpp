// What the main window shows of the current card, whichever way it became
// current: its list row is the one highlighted row and is in sight, and the
// editor has the card's colour. Each test builds its own window over a real
// card file; dialogs are answered as soon as they are up.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "document/ColorConvert.h"
#include "gui/Tf_Main.h"
#include "gui/editor/CardEditor.h"
#include "gui/taskpanel/CardPropertiesPage.h"
#include "gui/widgets/CardList.h"
#include "gui/widgets/ColorBox.h"
#include "gui/widgets/FilterBox.h"
#include "gui/widgets/GroupTabs.h"
#include "session/CardFileSession.h"
#include "session/ImportRun.h"
#include "session/ScriptedPrompts.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "store/Database.h"
#include "store/Folders.h"
#include "support/CardFileBuilder.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"
#include "support/WhenModal.h"

// Readable failure messages for texts and lists of texts.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace brevann;

namespace {

// More rows than the list lays out at once and than it shows: a row at the
// end is out of sight until the list scrolls to it.
constexpr int kFillers = 600;

QString fillerTitle(int n)
{
    return QString("Kilo %1").arg(n, 4, 10, QChar('0'));
}

// Answers each dialog that comes up: input dialogs from a queue of texts,
// message boxes with their default button; anything else is closed.
class Answers {
public:
    void enter(const QString& text) { m_texts << text; }

private:
    void answer(QWidget* modal)
    {
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            if (m_texts.isEmpty()) {
                input->reject();
                return;
            }
            input->setTextValue(m_texts.takeFirst());
            input->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* button = box->defaultButton())
                button->click();
            else
                box->accept();
        } else {
            modal->close();
        }
    }

    QStringList m_texts;
    test::WhenModal m_watch{[this](QWidget* modal) { answer(modal); }, test::WhenModal::Every};
};

class CurrentCardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setProgramFolderForTesting(BREVANN_PROGRAM_DIR); }
    static void TearDownTestSuite() { setProgramFolderForTesting({}); }

    void SetUp() override
    {
        test::removeUserSettingsFile();
        QFile::remove(getClipboardFile());
        QDir(getDefaultDataFolder()).removeRecursively();
    }

    void TearDown() override
    {
        window.reset();
        QFile::remove(getClipboardFile());
    }

    static QString dataFile(const QString& name) { return getDefaultDataFolder() + name; }

    Tf_Main& start(const QString& file)
    {
        window = std::make_unique<Tf_Main>(QStringList{"brevann", file});
        window->openStartupFile();
        test::showAt(*window, QSize(1000, 600));
        settle();
        return *window;
    }

    // Lets the window catch up with what the session did.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    QAction* action(const char* name) { return window->action(QString::fromLatin1(name)); }

    std::unique_ptr<Tf_Main> window;
};

// ------------------------------------------------- the list row follows

// Every way of making a card current: afterwards its row, and no other, is
// selected in the session and in the list, it is the list's current row,
// and it is in sight. Each case starts from another card, clicked in the
// list, mostly with a second row added to the selection as a Ctrl+click does;
// a multi-card command keeps the selection it acted on, so those start
// from one row.
TEST_F(CurrentCardTest, EveryWayToACardSelectsItsRowAloneAndShowsIt)
{
    // The transfer file holds one card of another file, as Copy Cards there
    // would have left it; a second file waits to be imported.
    {
        ScriptedPrompts quiet;
        Options options;
        CardFileSession other(quiet, options);
        test::CardFileBuilder(dataFile("other.qvmdb")).titles({"Papa pasted"}).openIn(other);
        ASSERT_TRUE(other.goToCardByTitle("Papa pasted"));
        ASSERT_TRUE(other.copySelectedCards());
        other.closeFile();
    }
    const QString imported = test::CardFileBuilder(dataFile("import.qvmdb")).titles({"Quebec imported"}).write();

    const QString file = test::CardFileBuilder(dataFile("cards.qvmdb"))
                             .titles({"Alpha", "Bravo", "Charlie", "Delta", "Echo"})
                             .groups({"Work"})
                             .member("Delta", "Work")
                             .member("Echo", "Work")
                             .write();
    {
        // Many cards in one run; the store is all a filler needs.
        ScriptedPrompts quiet;
        Options options;
        CardFileSession maker(quiet, options);
        ASSERT_TRUE(maker.Open_qvmdb(file, true, false));
        Transaction tx(maker.db());
        for (int n = 1; n <= kFillers; ++n) {
            CardRow row;
            row.title = fillerTitle(n);
            maker.file().storeCard(row);
        }
        tx.commit();
        maker.closeFile();
    }

    Answers answers;
    Tf_Main& w = start(file);
    CardFileSession& session = w.session();
    CardList* list = w.cardList();
    ASSERT_EQ(session.cardCount(), 5 + kFillers);
    // By title: new cards go to the end of the list, out of sight.
    w.options().cb_SortCards = 0;
    session.setSortingFromOptions();

    const auto tabOf = [](QTabBar* strip, int index) { test::click(strip, strip->tabRect(index).center()); };
    struct Case {
        const char* path;
        QString from;  // the card clicked first
        bool extend;   // a second row added to the selection
        std::function<void()> act;
        QString expected;
    };
    const QString last = fillerTitle(kFillers);
    const Case cases[] = {
        {"the file opened", {}, false, [] {}, "Alpha"},
        // Visits make the history; the second card takes a bookmark.
        {"a link followed", fillerTitle(100), true,
         [&] {
             session.goToCardByTitle("Bravo");
             session.recordVisit();
         },
         "Bravo"},
        {"another link followed", fillerTitle(100), true,
         [&] {
             session.goToCardByTitle("Charlie");
             session.recordVisit();
             session.setBookmark(3);
         },
         "Charlie"},
        {"New card", fillerTitle(10), true,
         [&] {
             answers.enter("Zulu new");
             action("ac_cards_new")->trigger();
         },
         "Zulu new"},
        {"Back", fillerTitle(300), true, [&] { action("ac_history_back")->trigger(); }, "Charlie"},
        {"Back from a visited card", "Charlie", true, [&] { action("ac_history_back")->trigger(); }, "Bravo"},
        {"Forward", fillerTitle(300), true, [&] { action("ac_history_forward")->trigger(); }, "Charlie"},
        {"Go To Bookmark", last, true, [&] { action("ac_goto_bookmark_3")->trigger(); }, "Charlie"},
        {"a group tab", fillerTitle(5), true, [&] { tabOf(w.groupTabs()->groupStrip(), 0); }, "Delta"},
        {"the all tab", "Echo", true, [&] { tabOf(w.groupTabs()->allStrip(), 0); }, "Alpha"},
        {"Lock", fillerTitle(400), false, [&] { action("ac_cards_lock")->trigger(); }, fillerTitle(400)},
        {"Unlock", fillerTitle(400), false, [&] { action("ac_cards_unlock")->trigger(); }, fillerTitle(400)},
        {"an icon set", fillerTitle(200), false, [&] { session.setCardsIcon(3); }, fillerTitle(200)},
        {"Paste Cards", fillerTitle(500), true, [&] { action("ac_cards_paste")->trigger(); }, "Alpha"},
        {"an import", fillerTitle(500), true, [&] { session.importer().ImportFile(imported); }, "Alpha"},
        {"Last", fillerTitle(3), true, [&] { action("ac_list_last")->trigger(); }, "Zulu new"},
        {"First", fillerTitle(300), true, [&] { action("ac_list_first")->trigger(); }, "Alpha"},
        {"Next", "Echo", true, [&] { action("ac_list_next")->trigger(); }, fillerTitle(1)},
        {"Prior", fillerTitle(1), true, [&] { action("ac_list_prior")->trigger(); }, "Echo"},
        {"Ctrl+End in the list", fillerTitle(3), true, [&] { test::sendKey(list, Qt::Key_Down, Qt::ControlModifier); },
         "Zulu new"},
        {"Ctrl+Home in the list", fillerTitle(300), true, [&] { test::sendKey(list, Qt::Key_Up, Qt::ControlModifier); },
         "Alpha"},
        {"Duplicate", "Bravo", true,
         [&] {
             answers.enter("Zz copy");
             action("ac_cards_duplicate")->trigger();
         },
         "Zz copy"},
        {"Rename", "Echo", true,
         [&] {
             answers.enter("Zz renamed");
             action("ac_cards_rename")->trigger();
         },
         "Zz renamed"},
        {"Delete", fillerTitle(250), false, [&] { action("ac_cards_delete")->trigger(); }, fillerTitle(251)},
        {"a link followed at the end", "Alpha", true, [&] { session.goToCardByTitle(fillerTitle(450)); },
         fillerTitle(450)},
        {"the filter typed", fillerTitle(450), true, [&] { w.filterBox()->setText("Quebec"); }, "Quebec imported"},
        {"the filter cleared", {}, false, [&] { action("ac_ClearFilter")->trigger(); }, "Alpha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (!c.from.isEmpty()) {
            const int from = session.view().rowOfTitle(c.from);
            ASSERT_GE(from, 0);
            // A plain click; the keyboard's modifiers are left out of it.
            list->selectionModel()->setCurrentIndex(list->model()->index(from, 0), QItemSelectionModel::ClearAndSelect);
            ASSERT_EQ(session.currentCard()->title, c.from);
            if (c.extend)
                list->selectionModel()->select(list->model()->index(from == 0 ? 1 : from - 1, 0),
                                               QItemSelectionModel::Select);
        }
        c.act();
        settle();

        const CardRow* card = session.currentCard();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->title, c.expected);
        const int row = session.currentRow();
        EXPECT_EQ(session.selectedUids(), QStringList{card->uid});
        const QModelIndex index = list->model()->index(row, 0);
        EXPECT_EQ(list->model()->data(index, Qt::DisplayRole).toString(), c.expected);
        EXPECT_EQ(list->currentIndex().row(), row);
        const QModelIndexList selected = list->selectionModel()->selectedIndexes();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.first().row(), row);
        const QRect rect = list->visualRect(index);
        EXPECT_TRUE(rect.isValid() && list->viewport()->rect().contains(rect.center()))
            << "row " << row << " is out of sight: " << rect.y() << "+" << rect.height() << " in "
            << list->viewport()->height() << ", scrolled to " << list->verticalScrollBar()->value() << " of "
            << list->verticalScrollBar()->maximum();
    }
}

// ----------------------------------------------------- the card colour

// The editor takes the current card's colour at once, whatever changed it:
// another card, a colour chosen on the Card properties page, an icon or a
// lock set on the card, the Default button.
TEST_F(CurrentCardTest, EditorTakesTheCardColourOnEveryChange)
{
    const int red = 0x000000FF;  // Windows colours: blue, green, red bytes
    const int green = 0x0000FF00;
    const int pale = 0x00E0F0FF;  // the window's default card colour
    const QString file =
        test::CardFileBuilder(dataFile("colours.qvmdb"))
            .cards({{.title = "Alpha"}, {.title = "Bravo", .settings = "color=255"}, {.title = "Charlie"}})
            .write();
    Answers answers;
    window = std::make_unique<Tf_Main>(QStringList{"brevann", file});
    window->defaultColor = pale;
    window->openStartupFile();
    test::showAt(*window, QSize(1000, 600));
    Tf_Main& w = *window;
    CardFileSession& session = w.session();
    auto* page = w.findChild<CardPropertiesPage*>();
    ASSERT_NE(page, nullptr);

    struct Case {
        const char* change;
        std::function<void()> act;
        int colour;
    };
    const Case cases[] = {
        {"a coloured card current", [&] { session.goToCardByTitle("Bravo"); }, red},
        // Charlie is not the first row: the list read again after a change
        // passes the first row on its way back to Charlie.
        {"a card without colour current", [&] { session.goToCardByTitle("Charlie"); }, pale},
        {"a colour chosen on the page", [&] { page->colorBox()->setColor(green); }, green},
        {"an icon set", [&] { session.setCardsIcon(4); }, green},
        {"the card locked", [&] { action("ac_cards_lock")->trigger(); }, green},
        {"the card unlocked", [&] { action("ac_cards_unlock")->trigger(); }, green},
        {"a card in the list clicked", [&] { w.cardList()->setCurrentIndex(w.cardList()->model()->index(1, 0)); }, red},
        {"on with Next", [&] { action("ac_list_next")->trigger(); }, green},
        {"the Default button", [&] { page->defaultColorButton()->click(); }, pale},
        {"a colour chosen again", [&] { page->colorBox()->setColor(red); }, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.act();
        settle();
        EXPECT_EQ(w.editor()->palette().color(QPalette::Base), colorFromWindows(c.colour, QPalette::Base));
        EXPECT_EQ(page->colorBox()->color(), c.colour);
    }
}

}  // namespace
