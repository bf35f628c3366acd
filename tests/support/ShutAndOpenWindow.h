#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "gui/Tf_Main.h"
#include "gui/editor/CardEditor.h"
#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/AppFolders.h"
#include "settings/Options.h"
#include "support/TestSupport.h"

namespace brevann::test {

// A card file with a locked card "Shut" ("kept as it is") and an unlocked
// card "Open", made from fresh settings, and a window over it; restart()
// starts a new window from the settings the last one saved.
class ShutAndOpenWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setProgramFolderForTesting(BREVANN_PROGRAM_DIR); }
    static void TearDownTestSuite() { setProgramFolderForTesting({}); }

    // Called by SetUp() of the test: fileName inside the test's folder,
    // openText the body of "Open".
    void makeFile(const QString& fileName, const QString& openText)
    {
        removeUserSettingsFile();
        file = dir.path() + "/" + fileName;
        ScriptedPrompts quiet;
        Options options;
        CardFileSession maker(quiet, options);
        maker.setSampleFallback(false);
        ASSERT_TRUE(maker.createNewFile(file));
        ASSERT_TRUE(maker.AddNewCard("Shut", "kept as it is"));
        maker.SetCardsLocked(true);
        ASSERT_TRUE(maker.AddNewCard("Open", openText));
        maker.closeFile();
    }

    Tf_Main& start()
    {
        window = std::make_unique<Tf_Main>(QStringList{"brevann", file});
        window->openStartupFile();
        window->show();
        QApplication::processEvents();
        return *window;
    }

    void restart()
    {
        window->close();
        window.reset();
        start();
    }

    void TearDown() override { window.reset(); }

    Tf_Main& w() { return *window; }
    CardEditor& editor() { return *window->editor(); }

    QTemporaryDir dir;
    QString file;
    std::unique_ptr<Tf_Main> window;
};

}  // namespace brevann::test
