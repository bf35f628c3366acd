// The keys of the main window that no menu shows: F4 and F8 move the focus
// to the filter box and the card list, Ctrl+Tab and Ctrl+Shift+Tab step
// through the group tabs, from anywhere in the window (the editor too).

#include <gtest/gtest.h>

#include <QApplication>

#include "gui/Tf_Main.h"
#include "gui/editor/CardEditor.h"
#include "gui/widgets/CardList.h"
#include "gui/widgets/FilterBox.h"
#include "session/CardFileSession.h"
#include "support/ShutAndOpenWindow.h"
#include "support/UserInput.h"

using namespace brevann;

namespace {

class WindowKeysTest : public test::ShutAndOpenWindow {
protected:
    void SetUp() override { makeFile("keys.qvmdb", "some text"); }

    // The key as the keyboard gives it to the widget that has the focus.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        test::pressKey(focus ? focus : window.get(), key, modifiers);
        QApplication::processEvents();
    }

    QString shownGroupTitle()
    {
        const QString uid = w().session().groupUid();
        for (const CardFile::Group& g : w().session().groups())
            if (g.uid == uid)
                return g.title;
        return QStringLiteral("all");
    }
};

TEST_F(WindowKeysTest, FocusKeysReachTheFilterAndTheList)
{
    start();
    w().activateWindow();
    editor().setFocus();
    QApplication::processEvents();
    press(Qt::Key_F4);
    EXPECT_TRUE(w().filterBox()->hasFocus() || w().filterBox()->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_F8);
    EXPECT_TRUE(w().cardList()->hasFocus());
}

TEST_F(WindowKeysTest, GroupKeysStepThroughTheTabsAndAroundAll)
{
    start();
    ASSERT_TRUE(w().session().AddNewGroup("First"));
    ASSERT_TRUE(w().session().AddNewGroup("Second"));
    QApplication::processEvents();
    w().cardList()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(shownGroupTitle(), "all");

    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(shownGroupTitle(), "First");
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(shownGroupTitle(), "Second");
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(shownGroupTitle(), "all");
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shownGroupTitle(), "Second");
}

}  // namespace
