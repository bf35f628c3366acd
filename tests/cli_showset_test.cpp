// brevann-cli show and set on cards whose body holds pictures and on locked
// cards: the real executable on a real card file.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

#include "document/CardDocument.h"
#include "store/CardFile.h"
#include "store/CardRow.h"
#include "store/Database.h"
#include "support/CliRunner.h"
#include "support/StoredFile.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

class CliShowSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cli.isValid());
        ASSERT_TRUE(files.isValid());
        file = files.filePath("cards.qvmdb");
        ASSERT_EQ(cli.run({"new", file}).code, 0);
    }

    // Stores a card straight through the store, as a file written by an
    // earlier build would hold it.
    void storeCard(const QString& title, const CardDocument& body)
    {
        Database db;
        db.open(file);
        CardFile cards(db);
        CardRow row;
        row.title = title;
        row.cardB = body.encode();
        cards.storeCard(row);
        db.close();
    }

    test::CliRunner cli;
    QTemporaryDir files;
    QString file;
};

// Files written before the stored text dropped the pictures' stand-ins still
// show without them; the pictures themselves never reach the text.
TEST_F(CliShowSetTest, ShowLeavesPicturesOut)
{
    CardDocument body;
    body.html = QStringLiteral("<p>Before <img src=\"dot\" /> after</p><p><img src=\"dot\" /></p><p>end</p>");
    body.plainText = QStringLiteral("Before \uFFFC after\n\uFFFC\nend");
    body.pictures.append(CardPicture{"dot", "png", test::pngBytes()});
    storeCard("Pictured", body);

    const test::CliResult r = cli.run({"show", file, "--title", "Pictured"});
    EXPECT_EQ(r.code, 0) << r;
    EXPECT_EQ(r.out, "Before  after\n\nend\n") << r;
}

// The lock guards the card's fields, not its colour and icon, as in the
// window; a run that asks for both changes nothing.
TEST_F(CliShowSetTest, SetOnALockedCardChangesOnlyColourAndIcon)
{
    struct Case {
        const char* name;
        QStringList options;
        int code;
        QString title;     // afterwards; "Kept" stands for the card's own title
        QString settings;  // afterwards
        int icon;          // afterwards
        bool locked;       // afterwards
    };
    const QList<Case> cases{
        {"colour", {"--color", "255"}, 0, "Kept", "color=255", -1, true},
        {"icon", {"--icon", "7"}, 0, "Kept", "color=16", 7, true},
        {"no colour", {"--no-color"}, 0, "Kept", "", -1, true},
        {"colour and icon", {"--color", "1", "--icon", "2"}, 0, "Kept", "color=1", 2, true},
        {"title", {"--new-title", "Other"}, 1, "Kept", "color=16", -1, true},
        {"phone with a colour", {"--phone", "123", "--color", "255"}, 1, "Kept", "color=16", -1, true},
        {"location", {"--location", "1,2"}, 1, "Kept", "color=16", -1, true},
        {"unlocked first", {"--unlock", "--new-title", "Other"}, 0, "Other", "color=16", -1, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString title = QString("Kept %1").arg(n++);
        ASSERT_EQ(cli.run({"add", file, title}).code, 0);
        ASSERT_EQ(cli.run({"set", file, "--title", title, "--color", "16", "--lock"}).code, 0);

        const test::CliResult r = cli.run(QStringList{"set", file, "--title", title} + c.options);
        EXPECT_EQ(r.code, c.code) << r;
        EXPECT_EQ(r.err.count("Card locked"), c.code == 0 ? 0 : 1) << r;

        const QString after = c.title == "Kept" ? title : c.title;
        const CardRow stored = test::StoredFile(file).cardByTitle(after);
        EXPECT_EQ(stored.title, after);
        EXPECT_EQ(stored.settings, c.settings);
        EXPECT_EQ(stored.icon(), c.icon);
        EXPECT_EQ(stored.isLocked(), c.locked);
    }
}

}  // namespace
