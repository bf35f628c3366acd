// The export dispatcher: the target's extension picks the writer, the run
// writes the cards the list shows inside one busy period, and a target
// without a writer or a writer that fails leaves the disk as it was.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "export/ExportFile.h"
#include "session/CardFileSession.h"
#include "session/ExportRun.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "store/DbError.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

// Each test gets a new card file in a temporary folder holding Banana, Cherry, Mango and Apple,
// with every busy change recorded along with the activity at the moment the session turns busy.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        test::useDataFolder(options, dir.path() + "/data/");
        ASSERT_TRUE(session.createNewFile(options.e_dbdir + "cards.qvmdb"));
        for (const char* title : {"Banana", "Cherry", "Mango", "Apple"})
            ASSERT_TRUE(session.AddNewCard(title, QString("text of ") + title));
        // Records each change, so one export should leave exactly true then false; the activity is
        // read only when busy turns on.
        QObject::connect(&session, &CardFileSession::busyChanged, [this](bool busy) {
            busyChanges << busy;
            if (busy)
                activityWhileBusy = session.state_current();
        });
        prompts.clear();
    }

    // The out folder is never made by setup; the unsupported-extension test relies on its staying
    // absent.
    QString target(const QString& name) const { return dir.path() + "/out/" + name; }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    Options options;
    // Declared after prompts and options, which it is given at construction, so both exist before
    // it does.
    CardFileSession session{prompts, options};
    QList<bool> busyChanges;
    std::optional<Activity> activityWhileBusy;
};

TEST_F(ExportTest, EachExtensionReachesItsWriterWithTheCardsInListOrder)
{
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/out"));
    // The filter leaves Cherry out of the view: it must not be written.
    session.setFilterText("an");
    QStringList viewUids;
    for (int row = 0; row < session.cardCount(); ++row)
        viewUids << session.rowUid(row);
    ASSERT_EQ(viewUids.size(), 2);
    const QString cherry = test::cardByTitle(session.file(), "Cherry").uid;

    struct Case {
        const char* name;
        const char* mark;  // only that writer's file has it
    };
    // Each mark appears only in its own writer's output, which proves the extension reached that
    // writer.
    const Case cases[] = {
        {"cards.qvmx", "subversion=\"02\""},
        {"cards.xml", "<brevannCards version=\"1\">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        busyChanges.clear();
        activityWhileBusy.reset();
        prompts.clear();
        const Activity activityBefore = session.state_current();

        EXPECT_EQ(ExportRun(session).exportFile(target(c.name)), 2);

        EXPECT_EQ(prompts.messages(), QStringList());
        // One export is one busy period: exactly one change on and one off.
        EXPECT_EQ(busyChanges, QList<bool>({true, false}));
        EXPECT_EQ(activityWhileBusy, Activity::Export);
        // The session's activity returns to what it was before the export.
        EXPECT_EQ(session.state_current(), activityBefore);
        EXPECT_FALSE(prompts.progressActive());
        const QByteArray text = test::readAll(target(c.name));
        // A file must hold its own writer's mark and no other writer's.
        for (const Case& other : cases)
            EXPECT_EQ(text.contains(other.mark), &other == &c) << other.mark;
        const qsizetype first = text.indexOf(viewUids[0].toUtf8());
        const qsizetype second = text.indexOf(viewUids[1].toUtf8());
        EXPECT_GE(first, 0);
        // Banana's uid must come before Mango's, as in the list.
        EXPECT_GT(second, first) << "the cards are not in list order";
        EXPECT_FALSE(text.contains(cherry.toUtf8()));
    }
}

TEST_F(ExportTest, AnExtensionWithoutAWriterIsReportedAndWritesNothing)
{
    // The comparison is exact: letter case counts.
    for (const char* name : {"cards.odt", "cards.XML", "cards.Qvmx", "cards.xml.bak", "cards"}) {
        SCOPED_TRACE(name);
        prompts.clear();
        busyChanges.clear();
        // The extension is rejected before any work starts, so busy never changes and nothing is
        // written.
        EXPECT_EQ(ExportRun(session).exportFile(target(name)), std::nullopt);
        EXPECT_EQ(prompts.messages(), QStringList({"error: this format not supported yet"}));
        EXPECT_TRUE(busyChanges.isEmpty());
        EXPECT_FALSE(QFile::exists(target(name)));
    }
    // Rejection happens before the out folder would be made.
    EXPECT_FALSE(QFile::exists(dir.path() + "/out"));
}

TEST_F(ExportTest, AWriterThatFailsLeavesAnExistingTargetAsItWas)
{
    std::vector<ExportCard> cards;
    for (int row = 0; row < session.cardCount(); ++row)
        cards.push_back({0, session.rowUid(row)});
    for (const char* extension : {".qvmx", ".xml"}) {
        SCOPED_TRACE(extension);
        const ExportFormat* format = exportFormatFor(extension);
        ASSERT_NE(format, nullptr);
        const QString path = target(QString("old") + extension);
        test::writeAll(path, "the file as it was");

        // A failure after the first card was written out.
        ExportJob job{session.file(), path, cards, [](int index) {
                          // The callback throws partway through, once earlier cards have been
                          // written.
                          if (index == 2)
                              throw DbError("stopped while writing");
                      }};
        EXPECT_THROW(format->write(job), DbError);

        EXPECT_EQ(test::readAll(path), "the file as it was");
        // Hidden files are listed so a leftover partial or temporary file would show.
        EXPECT_EQ(QDir(dir.path() + "/out").entryList(QDir::Files | QDir::Hidden),
                  QStringList{QString("old") + extension})
            << "a partial file was left beside the target";
        // Removed so the next extension starts from an empty folder.
        QFile::remove(path);
    }
}

}  // namespace
