// brevann-fuzz-seeds DIR: writes small valid inputs for the formats that have
// no sample files (Cardfile, cardB stream, v4 XML) into DIR/<target>/.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>

#include "document/CardDocument.h"
#include "export/v4/V4CardWriter.h"
#include "export/xmldata/CardsXmlWriter.h"
#include "formats/v4/V4CardFile.h"
#include "fuzz/FuzzSupport.h"
#include "import/crd/CrdLayout.h"
#include "store/CardRow.h"

using namespace brevann;

namespace {

// The u32 count includes the terminator, so "DIB" becomes 4 and then D, I, B and a zero byte, and
// an empty string becomes 1 and a single zero byte.
void putString(QByteArray& b, const QByteArray& s)
{
    appendCrdU32(b, quint32(s.size() + 1));
    b.append(s).append('\0');
}

// Five u16 values, then the pixel bytes, then the card text. The first value is the byte count of
// the bits, 16; the 16 and 8 after it match the 16 by 8 pixels noted on the bits, whose 8 rows of
// 2 bytes give those 16 bytes.
QByteArray mgcPictureBlock()
{
    QByteArray b;
    const QByteArray bits(2 * 8, '\x5A');  // 16 x 8 pixels, rows of 2 bytes
    appendCrdU16(b, quint32(bits.size()));
    appendCrdU16(b, 16);
    appendCrdU16(b, 8);
    appendCrdU16(b, 3);
    appendCrdU16(b, 4);
    return b + bits + crdTextPart("under the picture");
}

// The object bytes are built first: two headers, each followed by a string and raw bytes. The
// outer block then puts a u16 and a u32 before them and 14 bytes of 0x01 after them, with the card
// text last.
QByteArray rrgObjectBlock()
{
    QByteArray object;
    appendCrdU32(object, 0x0501);
    appendCrdU32(object, 2);  // embedded
    putString(object, "PBrush");
    putString(object, "");
    putString(object, "");
    appendCrdU32(object, 4);
    object.append("BM\x01\x02", 4);
    appendCrdU32(object, 0x0501);
    appendCrdU32(object, 5);
    putString(object, "DIB");
    appendCrdU32(object, 4);
    appendCrdU32(object, 4);
    appendCrdU32(object, 3);
    object.append("abc");
    QByteArray b;
    appendCrdU16(b, 1);
    appendCrdU32(b, 7);
    b.append(object);
    b.append(QByteArray(14, '\x01'));
    return b + crdTextPart("object card\r\nsecond line");
}

// A 4 by 3 red image encoded as PNG in memory, used as a card picture and as a data URL; if saving
// fails the bytes are empty.
QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Makes dir and any missing parents; true only when the file opened and every byte was written.
// The file closes when it leaves scope.
bool write(const QString& dir, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(dir);
    QFile file(dir + '/' + name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the output root; otherwise exit with 2 before writing anything.
    if (argc != 2) {
        std::fputs("usage: brevann-fuzz-seeds DIR\n", stderr);
        return 2;
    }
    startFuzzApplication();
    const QString root = QFile::decodeName(argv[1]);
    // Each result folds into ok with &=, so one failure does not stop the rest and the exit status
    // becomes 1.
    bool ok = true;

    const QString crd = root + "/fuzz_crd";
    ok &= write(
        crd, "mgc.crd",
        layoutCrdFile(
            "MGC",
            {{"First", crdTextPart("one\r\ntwo")}, {"Blank", QByteArray(4, '\0')}, {"Picture", mgcPictureBlock()}}));
    ok &= write(
        crd, "rrg.crd",
        layoutCrdFile("RRG", {{"Plain", QByteArray(2, '\0') + crdTextPart("text")}, {"Object", rrgObjectBlock()}}));

    CardDocument doc = CardDocument::fromPlainText("a line\nanother line");
    // The HTML adds bold text and an image whose src is p1, the name of the picture appended on
    // the next line.
    doc.html = "<p>a <b>line</b><img src=\"p1\"></p><p>another line</p>";
    doc.pictures.append(CardPicture{"p1", "png", pngBytes()});
    const QByteArray stream = doc.encode();
    const QString cardb = root + "/fuzz_cardb";
    ok &= write(cardb, "plain.bin", CardDocument::fromPlainText("x\ny").encode());
    ok &= write(cardb, "picture.bin", stream);
    // The form the target repairs: picture count byte, then the payload.
    ok &= write(cardb, "picture-repair.bin", QByteArray(1, char(0x81)) + stream.mid(20));

    tCardFile v4;
    QStringList uids;
    // The uids differ only in the digit i. Only card 1 gets the picture stream, and only card 1 is
    // locked, since locked is i % 2.
    for (int i = 0; i < 3; ++i) {
        CardRow row;
        row.uid = QString("{0000000%1-0000-0000-0000-000000000000}").arg(i);
        row.title = QString("Card %1").arg(i);
        row.cardB = i == 1 ? stream : CardDocument::fromPlainText("body " + QString::number(i)).encode();
        row.created = "2024-01-02 03:04:05";
        row.modified = "2024-02-03 04:05:06";
        row.phoneNr = "+1 555";
        row.iconID = i;
        row.locked = i % 2;
        addV4Card(v4.Cards(), row);
        uids.append(row.uid);
    }
    // uids.mid(1) makes cards 1 and 2 the members; card 0 is left out.
    addV4Group(v4.Groups(), v4.Cards(), "Group", uids.mid(1));
    ok &= write(root + "/fuzz_v4xml", "cards.qvmx", v4.toBytes());

    // Old card files: the first byte tells fuzz_legacy what the rest is.
    const QString legacy = root + "/fuzz_legacy";
    const QByteArray v1Text = "QX7ZP Another cardfile\r\n<CARDS>2\r\n<TITLE>One\r\n<COLOR>255\r\n<CREATED>45000.5\r\n"
                              "first body\r\n<TITLE>Two\r\n<PHONE>123\r\n{\\rtf1 rich \\b bold\\b0\\par}\r\n";
    ok &= write(legacy, "v1.bin", QByteArray(1, '\0') + v1Text);
    // Same text as v1; only the leading selector byte differs.
    ok &= write(legacy, "v2.bin", QByteArray(1, '\1') + v1Text);
    ok &= write(legacy, "v3.bin",
                QByteArray(1, '\2')
                    + "<~BREVANN QVM FILE VERSION~>3\r\n<~TITLE~>Plain\r\n<~UID~>{1}\r\n<~ADR~>0\r\n<~SIZ~>25\r\n"
                      "<~CREATED~>45000.5\r\n<~LAST OPEN~>45001.25\r\n<~COLOR~>255\r\n<~PHONE~>123\r\n"
                      "<~TITLE~>Rich\r\n<~PUID~>{1}\r\n<~ADR~>25\r\n<~SIZ~>57\r\n");

    // Row 0 holds the picture stream and a timestamp with a fraction part. Row 1 has a title
    // ending in a no-break space, a plain body with CRLF and a control character, icon -1 and no
    // cardB.
    std::vector<CardRow> rows(2);
    rows[0].uid = "{00000001-0000-0000-0000-000000000000}";
    rows[0].title = "First";
    rows[0].cardB = stream;
    rows[0].created = "2024.01.02 03:04:05:006";
    rows[0].modified = rows[0].created;
    rows[0].iconID = 3;
    rows[0].locked = 0;
    rows[0].settings = "color=255";
    rows[1].uid = "{00000002-0000-0000-0000-000000000000}";
    rows[1].title = QString("2023") + QChar(0xA0);
    rows[1].cardT = "line\r\nwith \x01 control";
    rows[1].iconID = -1;
    const QString xml = root + "/fuzz_cardsxml";
    // writeCardsXml takes a file path, so its folder is made here rather than by write().
    QDir().mkpath(xml);
    ok &= writeCardsXml(xml + "/cards.xml", rows);

    // Card bodies as the editor keeps them, for the writers' round trip.
    const QString writers = root + "/fuzz_writers";
    ok &=
        write(writers, "formats.html",
              "<p align=\"center\" style=\"margin-left:20px; line-height:150%\">Centred <b>bold</b> "
              "<i>italic</i> <u>under</u> <span style=\"color:#ff0000; background:#00ff00\">colour</span>"
              " <a href=\"https://example.org/\">link</a></p><p dir=\"rtl\">\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d end</p>");
    ok &= write(writers, "lists.html",
                "<ul><li>one</li><li>two<ol><li>inner</li></ol></li></ul><ol type=\"a\"><li>alpha</li></ol>");
    // The closing paragraph holds a three-byte and a four-byte UTF-8 sequence, the latter a
    // surrogate pair in QString, and a tab.
    ok &= write(writers, "table.html",
                "<table border=\"1\"><tr><td colspan=\"2\">wide</td></tr><tr><td>a</td><td>b<br>c</td></tr>"
                "</table><p>after \xe2\x82\xac \xf0\x9f\x98\x80 tab\there</p>");
    ok &=
        write(writers, "picture.html", "<p>x <img src=\"data:image/png;base64," + pngBytes().toBase64() + "\"> y</p>");
    return ok ? 0 : 1;
}
