// brevann-cli clear, cleanup, compress-pictures and repair: the real
// executable, run with a fresh home and standard input that is no terminal.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "document/CardDocument.h"
#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "support/CardFileBuilder.h"
#include "support/CliFixture.h"
#include "support/StoredFile.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

using Result = test::CliResult;
// Every card is stamped with this old time, so a check can tell whether a command renewed the
// modified time.
const QString kOldStamp = QStringLiteral("2001-02-03 04:05:06");

// The pixels vary with x and y, and the JPEG is saved at quality 95, so the 1600 by 1200 picture
// stays large and the change in width after compress-pictures can be measured.
QByteArray photoBytes()
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) & 0xff, (x * y) & 0xff, (x ^ y) & 0xff));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

// Returns 0 when the Photo card holds no picture, so a lost picture shows up as a width mismatch
// instead of a crash.
int photoWidth(const QString& file)
{
    const CardDocument body = CardDocument::decode(test::StoredFile(file).cardByTitle("Photo").cardB);
    return body.pictures.isEmpty() ? 0 : QImage::fromData(body.pictures.first().bytes).width();
}

class CliMaintenanceTest : public test::CliFixture {
protected:
    // Alpha, Beta (in the group Work) and Photo (a 1600-pixel JPEG), all
    // last changed long ago.
    QString cardFile(const QString& name)
    {
        // Each call builds its own file in the fixture's folder. Photo is stored through a session
        // with keepModified, so its stamp also stays kOldStamp.
        const QString path = files.path() + "/" + name;
        test::CardFileBuilder(path)
            .cards({{.title = "Alpha", .modified = kOldStamp}, {.title = "Beta", .modified = kOldStamp}})
            .groups({"Work"})
            .member("Beta", "Work")
            .write();
        Options options;
        ScriptedPrompts prompts;
        CardFileSession session(prompts, options);
        EXPECT_TRUE(session.Open_qvmdb(path, true, false));
        CardDocument body;
        body.html = "<p><img src=\"photo.jpg\" /></p>";
        body.pictures = {{"photo.jpg", "jpeg", photoBytes()}};
        CardRow row;
        row.title = "Photo";
        row.cardB = body.encode();
        row.modified = kOldStamp;
        StoreOptions keep;
        keep.keepModified = true;
        session.file().storeCard(row, keep);
        session.closeFile();
        return path;
    }
};

TEST_F(CliMaintenanceTest, TheFourCommandsAnswerTheirQuestionsOnlyWithYes)
{
    struct Case {
        const char* name;
        QStringList args;  // FILE follows the first word
        int code;
        QString out;  // a pattern, anchored at both ends
        QString errPart;
        std::function<void(const QString& file)> check;
    };
    // The sizes must contain thousands separators. For example "Was 12,288, now 8,192" matches,
    // but a size below 1,000 would not.
    const QString cleanedUp = "File .*/c\\d+\\.qvmdb cleanedup\\. Was \\d{1,3}(,\\d{3})+, now \\d{1,3}(,\\d{3})+\n";
    const auto counted = [](qint64 cards) {
        return [cards](const QString& file) { EXPECT_EQ(test::StoredFile(file).cardCount(), cards); };
    };
    const auto photo = [](int width) { return [width](const QString& file) { EXPECT_EQ(photoWidth(file), width); }; };
    const auto stamped = [](bool renewed) {
        return [renewed](const QString& file) {
            test::StoredFile stored(file);
            for (const char* title : {"Alpha", "Beta", "Photo"})
                EXPECT_EQ(stored.cardByTitle(title).modified != kOldStamp, renewed) << title;
        };
    };
    // Work holds only Beta and "Al" matches only Alpha, so each of those clears leaves 2 of the 3
    // cards. Without --yes the question is printed to stderr with its default "[no]", the exit
    // code is 1 and nothing changes. Compressing halves the photo from 1600 to 800 pixels wide.
    // Repair renews all three stamps, and an extra word is a usage error, 2.
    const Case cases[] = {
        {"clear, no answer", {"clear"}, 1, "", "Clear all cards? [no]\nNothing was changed: give --yes", counted(3)},
        {"clear a group", {"clear", "--group", "Work", "--yes"}, 0, "", "", counted(2)},
        {"clear a filter", {"clear", "--filter", "Al", "--yes"}, 0, "", "", counted(2)},
        {"clear the file", {"clear", "--yes"}, 0, "", "", counted(0)},
        {"clear a missing group",
         {"clear", "--group", "Nope", "--yes"},
         1,
         "",
         "group \"Nope\" not found.",
         counted(3)},
        {"cleanup", {"cleanup"}, 0, cleanedUp, "", counted(3)},
        {"compress, no answer", {"compress-pictures"}, 1, "", "give --yes", photo(1600)},
        {"compress", {"compress-pictures", "--yes"}, 0, "", "", photo(800)},
        {"repair, no answer", {"repair"}, 1, "", "several minutes time. [no]", stamped(false)},
        {"repair", {"repair", "--yes"}, 0, "", "", stamped(true)},
        {"repair with a word too many", {"repair", "now", "--yes"}, 2, "", "unexpected now", stamped(false)},
    };
    // The counter names the files c1, c2 and so on, so each case works on an untouched file, and
    // the names match "c\d+" in the cleanup pattern.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = cardFile(QString("c%1.qvmdb").arg(++n));
        QStringList args = c.args;
        args.insert(1, file);
        const Result r = cli(args);
        EXPECT_EQ(r.code, c.code) << r;
        // The pattern is anchored at both ends, so an empty out means stdout must be completely
        // empty.
        EXPECT_TRUE(QRegularExpression("^" + (c.out.isEmpty() ? QString() : c.out) + "$").match(r.out).hasMatch()) << r;
        EXPECT_TRUE(r.err.contains(c.errPart)) << r;
        c.check(file);
    }
}

TEST_F(CliMaintenanceTest, AReadOnlyFileIsRefusedByEveryCommand)
{
    const QString file = cardFile("locked.qvmdb");
    // With only read permissions, every command must refuse the file before asking its question.
    // The unchanged bytes checked at the end show that nothing was written.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray bytes = test::readAll(file);
    for (const char* command : {"clear", "cleanup", "compress-pictures", "repair"}) {
        SCOPED_TRACE(command);
        const Result r = cli({command, file, "--yes"});
        EXPECT_EQ(r.code, 1) << r;
        EXPECT_TRUE(r.err.contains(file + " is read only.")) << r;
        EXPECT_FALSE(r.err.contains("give --yes")) << r;
    }
    EXPECT_EQ(test::readAll(file), bytes);
}

}  // namespace
