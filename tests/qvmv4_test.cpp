// Zipped version 4 card files (".qvm" holding "qvmfile4.xml"): unpacked
// beside the source under a name that is free, imported, and cleaned up
// without touching any file that was there before.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "formats/v4/V4CardFile.h"
#include "session/CardFileSession.h"
#include "session/ImportRun.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "store/StoredText.h"
#include "support/TestSupport.h"
#include "support/ZipFiles.h"

using namespace brevann;

namespace {

// Each test gets its own temporary folder, with a data folder for the session and an "old" folder
// holding the source files.
class QvmV4Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        test::useDataFolder(options, dir.path() + "/data/");
        src = dir.path() + "/old/";
        ASSERT_TRUE(QDir().mkpath(src));
    }

    void openNew()
    {
        // Removed first so each import starts in an empty file; clearing the prompts leaves only
        // the import's own messages to check.
        QFile::remove(options.e_dbdir + "cards.qvmdb");
        ASSERT_TRUE(session.createNewFile(options.e_dbdir + "cards.qvmdb"));
        prompts.clear();
    }

    QByteArray v4Text(const QStringList& titles)
    {
        tCardFile file;
        for (const QString& title : titles) {
            TCard* card = file.Cards().addNew();
            card->setTitle(title);
            card->setPhoneNr("phone of " + title);
        }
        // Saved outside the source folder and removed again, so only the bytes are kept and the
        // folder comparison is not affected.
        const QString path = dir.path() + "/made.qvmx";
        QString error;
        EXPECT_TRUE(file.save(path, &error)) << error.toStdString();
        const QByteArray bytes = test::readAll(path);
        QFile::remove(path);
        return bytes;
    }

    // Every file of the source folder with its content.
    QMap<QString, QByteArray> sourceFolder()
    {
        QMap<QString, QByteArray> files;
        // Hidden files are listed too, so a hidden leftover also counts as a change.
        for (const QString& name : QDir(src).entryList(QDir::Files | QDir::Hidden))
            files.insert(name, test::readAll(src + name));
        return files;
    }

    QTemporaryDir dir;
    QString src;
    ScriptedPrompts prompts;
    Options options;
    // Declared after prompts and options, because the session takes both and members are built in
    // declaration order.
    CardFileSession session{prompts, options};
};

TEST_F(QvmV4Test, UnpacksBesideTheSourceWithoutTouchingNeighbours)
{
    // Files already there under the names the unpacked copy would take.
    const QList<QStringList> neighbours = {
        {},
        {"v4.qvm.qvmx"},
        {"v4.qvm.qvmx", "v4.qvm.qvmx.qvmx"},
    };
    // Each round rebuilds the source folder with none, one or two of the names taken.
    for (const QStringList& taken : neighbours) {
        SCOPED_TRACE(taken.join(", ").toStdString());
        QDir(src).removeRecursively();
        QDir().mkpath(src);
        test::writeZip(src + "v4.qvm", {{"qvmfile4.xml", v4Text({"North", "South"}), {}}});
        for (const QString& name : taken)
            test::writeAll(src + name, "keep me: " + name.toUtf8());
        const auto before = sourceFolder();
        openNew();

        EXPECT_TRUE(session.importer().ImportFile(src + "v4.qvm"));
        EXPECT_EQ(prompts.texts("error"), QStringList());
        EXPECT_EQ(prompts.texts("warning"), QStringList());
        // Both cards are expected in their saved order, with their phone numbers.
        EXPECT_EQ(test::titlesInStorageOrder(session.db()), (QStringList{"North", "South"}));
        CardRow row;
        ASSERT_TRUE(session.file().readCardByTitle("South", row));
        EXPECT_EQ(shownText(row.phoneNr), "phone of South");
        // Nothing added, removed or changed beside the source.
        EXPECT_EQ(sourceFolder(), before);
    }
}

TEST_F(QvmV4Test, DamagedContentFailsAndCleansUp)
{
    // A valid zip whose XML entry cannot be parsed.
    test::writeZip(src + "bad.qvm", {{"qvmfile4.xml", "this is no xml <", {}}});
    test::writeAll(src + "bad.qvm.qvmx", "keep me");
    const auto before = sourceFolder();
    openNew();

    EXPECT_FALSE(session.importer().ImportFile(src + "bad.qvm"));
    // Exactly one error is reported, no cards are stored, and the neighbour file stays as it was.
    EXPECT_EQ(prompts.texts("error").size(), 1);
    EXPECT_EQ(test::titlesInStorageOrder(session.db()), QStringList());
    EXPECT_EQ(sourceFolder(), before);
}

}  // namespace
