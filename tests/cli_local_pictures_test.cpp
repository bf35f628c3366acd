// brevann-cli on a card whose body names a picture file outside the card
// (as a card that came in through an import may): every command that reads
// or rewrites bodies runs to its end, and nothing it writes holds a byte of
// that file. The card's own picture, stored with it, goes everywhere it
// should, which shows the checks would find a picture that got in.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <gtest/gtest.h>

#include "document/CardAttachment.h"
#include "document/CardDocument.h"
#include "services/ZipArchive.h"
#include "support/CardFileBuilder.h"
#include "support/CliFixture.h"
#include "support/StoredFile.h"
#include "support/TestSupport.h"

using namespace brevann;

namespace {

const QSize kOutsideSize(37, 23);
const QSize kKeptSize(29, 31);

QByteArray outsidePicture()
{
    return test::pngBytes(kOutsideSize.width(), kOutsideSize.height(), Qt::magenta);
}

QByteArray keptPicture()
{
    return test::pngBytes(kKeptSize.width(), kKeptSize.height(), Qt::cyan);
}

// The bytes in the forms a writer puts a picture in: as they are, as hex
// (RTF) or as base64 at any alignment (data: URLs, XML).
bool holds(const QByteArray& written, const QByteArray& picture)
{
    if (written.contains(picture) || written.contains(picture.toHex()) || written.contains(picture.toHex().toUpper()))
        return true;
    for (int skip = 0; skip < 3; ++skip) {
        QByteArray base64 = picture.mid(skip).toBase64();
        base64.chop(4);  // the last group depends on what follows
        if (written.contains(base64))
            return true;
    }
    return false;
}

// A written file as its reader sees it: RTF without its line breaks, the
// Android copy's page of the card as a text (the database may split it over
// pages), a DOCX package unpacked.
QByteArray readWritten(const QString& path)
{
    if (path.endsWith(".rtf"))
        return test::readAll(path).replace('\n', QByteArray());
    if (path.endsWith(".qvmdbs"))
        return test::readAll(path) + test::StoredFile(path).cardByTitle("Picture").cardX.toUtf8();
    if (!path.endsWith(".docx"))
        return test::readAll(path);
    ZipArchive zip;
    QString error;
    EXPECT_TRUE(zip.open(path, &error)) << error.toStdString();
    QByteArray all;
    for (qint64 i = 0; i < zip.count(); ++i) {
        QByteArray entry;
        EXPECT_EQ(zip.read(i, entry, &error), ZipArchive::Unpacked::Ok) << error.toStdString();
        all += entry;
    }
    return all;
}

// The sizes of the pictures a PDF shows.
QList<QSize> pdfPictureSizes(const QString& pdf)
{
    QProcess run;
    run.start("pdfimages", {"-list", pdf});
    EXPECT_TRUE(run.waitForFinished(60000));
    QList<QSize> sizes;
    const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        const QStringList words = line.simplified().split(' ');
        if (words.size() > 4 && words[2] == "image")
            sizes << QSize(words[3].toInt(), words[4].toInt());
    }
    return sizes;
}

class CliLocalPicturesTest : public test::CliFixture {
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        outside = path("outside/secret.png");
        test::writeAll(outside, outsidePicture());
        CardDocument body;
        body.html = "<p>find me <img src=\"" + outside + "\" /> and <img src=\"kept.png\" /></p>";
        body.plainText = "find me  and ";
        body.pictures = {{"kept.png", "png", keptPicture()}};
        file = test::CardFileBuilder(path("cards.qvmdb"))
                   .cards({{.title = "Picture", .cardB = body.encode()}, {.title = "Plain"}})
                   .write();
    }

    // Every file the command wrote: the target and whatever it put beside it.
    QByteArray writtenInto(const QString& folder)
    {
        QByteArray all;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            all += readWritten(it.next());
        return all;
    }

    CardDocument storedBody() { return CardDocument::decode(test::StoredFile(file).cardByTitle("Picture").cardB); }

    QString outside;
    QString file;
};

TEST_F(CliLocalPicturesTest, CommandsThatRewriteBodiesRunAndLoadNothing)
{
    struct Case {
        const char* name;
        QStringList args;  // FILE follows the first word
        QString out;
    };
    const Case cases[] = {
        {"replace", {"replace", "find me", "found you"}, "1 replacements in 1 cards\n"},
        {"repair", {"repair", "--yes"}, ""},
        {"compress pictures", {"compress-pictures", "--yes"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList args = c.args;
        args.insert(1, file);
        const test::CliResult r = cli(args);
        EXPECT_EQ(r.code, 0) << r;
        EXPECT_EQ(r.out, c.out);

        const CardDocument stored = storedBody();
        ASSERT_EQ(stored.pictures.size(), 1);
        EXPECT_EQ(stored.pictures[0].name, "kept.png");
        EXPECT_TRUE(stored.html.contains(outside)) << stored.html.toStdString();
    }
    EXPECT_TRUE(storedBody().plainText.startsWith("found you")) << storedBody().plainText.toStdString();
}

TEST_F(CliLocalPicturesTest, NoExportHoldsTheFile)
{
    struct Case {
        const char* target;
        QStringList command;  // the words before FILE TARGET ...; "--to" puts TARGET after it
        bool showsPictures;   // the card's own picture is in the output
    };
    const Case cases[] = {
        {"cards.txt", {"export"}, false},     {"cards.html", {"export"}, true},
        {"cards.rtf", {"export"}, true},      {"cards.docx", {"export"}, true},
        {"cards.pdf", {"export"}, true},      {"cards.qvmx", {"export-qvmx"}, false},
        {"cards.xml", {"export-xml"}, false}, {"phone.qvmdbs", {"android-export", "--to"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const QString folder = path(QString("out-") + c.target);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + "/" + c.target;
        QStringList args = c.command;
        args.insert(1, file);
        args.append(target);
        const test::CliResult r = cli(args);
        ASSERT_EQ(r.code, 0) << r;
        ASSERT_TRUE(QFileInfo::exists(target));

        const QByteArray written = writtenInto(folder);
        EXPECT_FALSE(holds(written, outsidePicture()));
        if (c.target == QString("cards.pdf")) {
            // The PDF draws its pictures anew: they are told apart by size.
            const QList<QSize> sizes = pdfPictureSizes(target);
            EXPECT_FALSE(sizes.contains(kOutsideSize));
            EXPECT_TRUE(sizes.contains(kKeptSize));
        } else if (c.showsPictures) {
            EXPECT_TRUE(holds(written, keptPicture()));
        }
    }
}

TEST_F(CliLocalPicturesTest, PicturesAndEmbeddedFilesNeedNoWindowToBeRewritten)
{
    // A picture the card holds, also shown as a background, and an embedded
    // file: Qt's text engine would make screen pixmaps of them, which
    // brevann-cli's plain commands have no means for.
    CardDocument body;
    const CardPicture attachment{"attachment:0b7f0e1c-5a2d-4c8e-9f3b-6d1a2b3c4d5e/notes.txt", CardAttachment::kFormat,
                                 "a note"};
    body.html = "<table background=\"kept.png\"><tr><td style=\"background-image:url(kept.png)\">find me "
                "<img src=\"kept.png\" /><img src=\""
        + attachment.name + "\" /></td></tr></table>";
    body.plainText = "find me ";
    body.pictures = {{"kept.png", "png", keptPicture()}, attachment};
    const QString rich =
        test::CardFileBuilder(path("rich.qvmdb")).cards({{.title = "Rich", .cardB = body.encode()}}).write();
    for (const QStringList& args :
         {QStringList{"replace", rich, "find me", "found you"}, QStringList{"repair", rich, "--yes"}}) {
        SCOPED_TRACE(args.first().toStdString());
        const test::CliResult r = cli(args);
        EXPECT_EQ(r.code, 0) << r;
        const CardDocument stored = CardDocument::decode(test::StoredFile(rich).cardByTitle("Rich").cardB);
        EXPECT_EQ(stored.pictures.size(), 2);
    }
}

}  // namespace
