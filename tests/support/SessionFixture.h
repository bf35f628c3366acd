#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"
#include "support/CardFileBuilder.h"
#include "support/TestSupport.h"

namespace brevann::test {

// A session with a data folder of the test's own, so that backups, exports
// and name proposals of one test never meet another's, and prompts that
// record what the session shows and answer from a queue.
class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        useDataFolder(options, dir.path() + "/data/");
    }

    // A new card file of this name in the data folder.
    CardFileBuilder newFile(const QString& name = QStringLiteral("cards.qvmdb"))
    {
        return CardFileBuilder(options, name);
    }

    QTemporaryDir dir;
    Options options;
    ScriptedPrompts prompts;
    CardFileSession session{prompts, options};
};

}  // namespace brevann::test
