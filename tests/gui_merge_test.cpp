// The "Duplicated cards" dialog: what it offers as the user clicks.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "gui/dialogs/Tdlg_Merge.h"
#include "gui/widgets/RadioGroup.h"

using namespace brevann;

namespace {

using Dialog = Prompts::DuplicateDialog;

TEST(Tdlg_Merge, EnablingFollowsRenameAndChoice)
{
    Tdlg_Merge dlg;
    Dialog in;
    in.title = "Anna";
    in.renameTo = "Anna**";
    dlg.setSettings(in);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Duplicated cards");
    EXPECT_EQ(dlg.titleLabel()->text(), "Anna");
    EXPECT_EQ(dlg.addToGroupEdit()->text(), "Duplicated");
    EXPECT_FALSE(dlg.renameEdit()->isEnabled());
    EXPECT_TRUE(dlg.choiceGroup()->isEnabled());
    EXPECT_FALSE(dlg.addToGroupBox()->isEnabled());

    // "Add as new card" offers "Add to Group"; ticking it enables its title.
    dlg.choiceGroup()->button(Dialog::AddAsNewCard)->click();
    EXPECT_TRUE(dlg.addToGroupBox()->isEnabled());
    dlg.addToGroupBox()->click();
    EXPECT_TRUE(dlg.addToGroupEdit()->isEnabled());
    EXPECT_TRUE(dlg.settings().addsToGroup());

    // "Overwrite" takes the offer back: the ticked box then adds nothing.
    dlg.choiceGroup()->button(Dialog::Overwrite)->click();
    EXPECT_FALSE(dlg.addToGroupBox()->isEnabled());
    EXPECT_FALSE(dlg.settings().addsToGroup());

    // "Rename to" replaces the choices and offers the group again.
    dlg.renameBox()->click();
    EXPECT_TRUE(dlg.renameEdit()->isEnabled());
    EXPECT_FALSE(dlg.choiceGroup()->isEnabled());
    EXPECT_TRUE(dlg.addToGroupBox()->isEnabled());
    dlg.renameEdit()->setText("Anna B");
    dlg.doTheSameBox()->click();

    const Dialog out = dlg.settings();
    EXPECT_TRUE(out.rename);
    EXPECT_EQ(out.renameTo, "Anna B");
    EXPECT_EQ(out.choice, Dialog::Overwrite);
    EXPECT_TRUE(out.doTheSame);
    EXPECT_TRUE(out.addsToGroup());
}

}  // namespace
