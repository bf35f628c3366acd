// Partial files: the new contents of a file and the work files of the run
// that writes it, which no run may leave behind, whatever ends it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "services/PartialFile.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

class PartialFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir dir;
};

TEST_F(PartialFileTest, OnlyACommitReplacesTheTargetAndItKeepsItsPermissions)
{
    test::writeAll(path("page.html"), "old");
    QFile::setPermissions(path("page.html"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    {
        PartialFile partial(path("page.html"));
        ASSERT_TRUE(partial.isOpen()) << partial.errorString().toStdString();
        EXPECT_TRUE(QFileInfo(partial.path()).fileName().startsWith(".page.html.partial-"));
        test::writeAll(partial.path(), "abandoned");
    }
    EXPECT_EQ(test::readAll(path("page.html")), "old");
    EXPECT_EQ(entries(), QStringList({"page.html"}));

    PartialFile partial(path("page.html"));
    test::writeAll(partial.path(), "new");
    QString why;
    ASSERT_TRUE(partial.commit(&why)) << why.toStdString();
    EXPECT_EQ(test::readAll(path("page.html")), "new");
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(path("page.html")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), QStringList({"page.html"}));

    // A link is written where it points and stays a link.
    ASSERT_TRUE(QFile::link(path("page.html"), path("link.html")));
    PartialFile viaLink(path("link.html"));
    test::writeAll(viaLink.path(), "through the link");
    ASSERT_TRUE(viaLink.commit(&why)) << why.toStdString();
    EXPECT_TRUE(QFileInfo(path("link.html")).isSymLink());
    EXPECT_EQ(test::readAll(path("page.html")), "through the link");
}

// What a killed run left is removed by the next run for the same target;
// what a run still writes, a look-alike and a link are left alone.
TEST_F(PartialFileTest, LeftoversGoOnlyWhenNobodyHoldsThem)
{
    test::writeAll(path("cards.qvmdb"), "card file");
    // A run still writing the same target (its file is made before the
    // leftovers, as making one removes them).
    PartialFile running(path("cards.qvmdb"));
    ASSERT_TRUE(running.isOpen());
    const QStringList leftovers{".cards.qvmdb.partial-Ab12Cd",
                                ".cards.qvmdb.partial-Ab12Cd-journal",
                                ".cards.qvmdb.rewrite-1f2e3d4c5b6a7980",
                                ".cards.qvmdb.body-XyZ789",
                                "..cards.qvmdb.partial-Ab12Cd.partial-Qq11Ww",
                                ".cards.qvmdb.package-Zz00Yy.aB3dE5"};
    for (const QString& name : leftovers)
        test::writeAll(path(name), "card text");
    QDir().mkpath(path(".cards.qvmdb.media-Mm22Nn"));
    test::writeAll(path(".cards.qvmdb.media-Mm22Nn/img_1.png"), "picture");
    const QStringList kept{".cards.qvmdb.draft-Ab12Cd", ".cards.qvmdb.partial-short", "cards.qvmdb.partial-Ab12Cd",
                           ".other.qvmdb.partial-Ab12Cd"};
    for (const QString& name : kept)
        test::writeAll(path(name), "not ours");
    test::writeAll(path("elsewhere"), "a link's target");
    ASSERT_TRUE(QFile::link(path("elsewhere"), path(".cards.qvmdb.partial-LiNk00")));

    // Five files and the folder; the journal goes with its file.
    EXPECT_EQ(PartialFile::removeLeftovers(path("cards.qvmdb")), 6);

    QStringList expected = kept;
    expected << "cards.qvmdb"
             << "elsewhere"
             << ".cards.qvmdb.partial-LiNk00" << QFileInfo(running.path()).fileName();
    expected.sort();
    QStringList found = entries();
    found.sort();
    EXPECT_EQ(found, expected);
}

// SIGTERM, SIGINT and SIGHUP end the program as they would, after removing
// every partial file and folder it holds.
TEST_F(PartialFileTest, ASignalRemovesThemBeforeTheProgramEnds)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PartialFile::installSignalCleanup();
            PartialFile file(path("out.docx"), "body");
            test::writeAll(file.path(), "card text");
            test::writeAll(file.path() + "-journal", "journal");
            PartialFile folder(path("out.html"), "media", PartialFile::Kind::Folder);
            test::writeAll(folder.path() + "/img_1.png", "picture");
            const char byte = 1;
            [[maybe_unused]] const ssize_t n = ::write(ready[1], &byte, 1);
            for (;;)
                ::pause();
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        EXPECT_EQ(entries().size(), 3);
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(entries(), QStringList());
    }
}

}  // namespace
