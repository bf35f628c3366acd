// Builds the sample card file from its readable source, with the program's
// own document and store code, so the sample always holds what the program
// stores. The source format is described at the top of sample-cards.txt.

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>
#include <cstdio>
#include <optional>

#include "document/CardDocument.h"
#include "document/CardTextDocument.h"
#include "document/ColorConvert.h"
#include "services/TextHelpers.h"
#include "store/CardFile.h"
#include "store/CommaText.h"
#include "store/Database.h"

using namespace brevann;

namespace {

// The same name is the img src that bodyHtml writes and the CardPicture name, and main attaches
// the picture only to cards whose HTML contains it, so all three must agree.
const QString kPictureName = QStringLiteral("card-box.png");

// One card read from the source: its heading attributes plus every following line up to the next
// heading; an unset icon or color leaves that column as the row has it, and bookmark -1 means
// none.
struct Card {
    QString title;
    QStringList lines;
    QStringList groups;
    std::optional<int> icon;
    std::optional<QColor> color;
    int bookmark = -1;
    bool locked = false;
};

// "Title | icon=3 | groups=A, B | locked": the title and its attributes.
bool parseHeading(const QString& heading, Card& card, QString& error)
{
    // split always yields at least one part, so first() is safe; a '|' always ends the title, so a
    // title cannot contain one.
    const QStringList parts = heading.split(u'|');
    card.title = parts.first().trimmed();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        // The key is the text before the first '=' and the value everything after it, so a value
        // may itself hold '='; "locked" without '=' gives an empty value.
        const QString key = part.section(u'=', 0, 0).trimmed();
        const QString value = part.section(u'=', 1).trimmed();
        bool ok = true;
        if (key == QLatin1String("icon")) {
            card.icon = value.toInt(&ok);
        } else if (key == QLatin1String("color")) {
            card.color = QColor(value);
            ok = card.color->isValid();
        } else if (key == QLatin1String("groups")) {
            // "groups=A, B" gives the names "A" and "B"; main later rejects any name not declared
            // by an earlier @group line.
            for (const QString& group : value.split(u','))
                card.groups << group.trimmed();
        } else if (key == QLatin1String("bookmark")) {
            card.bookmark = value.toInt(&ok);
            // Only slots 0 to 9 are accepted, so "bookmark=12" is an error.
            ok = ok && card.bookmark >= 0 && card.bookmark <= 9;
        } else if (key == QLatin1String("locked")) {
            // The value is ignored, so "locked=no" also locks the card.
            card.locked = true;
        } else {
            // Unknown keys fail, and so does an empty part such as one left by a trailing '|'.
            ok = false;
        }
        if (!ok) {
            error = QStringLiteral("card \"%1\": cannot read \"%2\"").arg(card.title, part);
            return false;
        }
    }
    return true;
}

// The sample picture: a box of index cards, drawn here.
QByteArray samplePicture()
{
    QImage image(320, 200, QImage::Format_ARGB32);
    image.fill(QColor(0xf4, 0xf7, 0xfb));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Cards are drawn from the back (i = 3) to the front (i = 0), each 18 px right and 12 px down
    // of the one before, so the front card is painted last, on top; the back card spans 94,66 to
    // 294,186, inside the 320×200 image.
    for (int i = 3; i >= 0; --i) {
        const QRectF card(40 + i * 18, 30 + i * 12, 200, 120);
        p.setPen(QPen(QColor(0x8a, 0x96, 0xa8), 1.5));
        p.setBrush(i == 0 ? QColor(Qt::white) : QColor(0xfd, 0xf6, 0xe3));
        p.drawRoundedRect(card, 6, 6);
        // Only the front card gets the red header rule 28 px below its top and four blue rules 18
        // px apart, at 46 to 100 px, inside its 120 px height.
        if (i == 0) {
            p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 2));
            p.drawLine(card.topLeft() + QPointF(10, 28), card.topRight() + QPointF(-10, 28));
            p.setPen(QPen(QColor(0xa9, 0xc4, 0xe8), 1));
            for (int line = 1; line <= 4; ++line)
                p.drawLine(card.topLeft() + QPointF(10, 28 + line * 18),
                           card.topRight() + QPointF(-10, 28 + line * 18));
            QFont font = p.font();
            font.setPixelSize(18);
            font.setBold(true);
            p.setFont(font);
            p.setPen(QColor(0x2c, 0x3e, 0x50));
            p.drawText(card.adjusted(12, 4, -12, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Brevann"));
        }
    }
    // The painter is ended before the image is saved, so every stroke is in the saved picture.
    p.end();
    QByteArray bytes;
    // The PNG is encoded into memory; no file is written.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The body's HTML: "<..." lines as they are, other lines a paragraph each.
QString bodyHtml(const QStringList& lines)
{
    // Lines are trimmed and blank ones dropped; ["Hi", "", "{picture}"] gives "<p>Hi</p><p><img
    // src="card-box.png" /></p>". Text is not escaped, so a line may carry inline markup.
    QString html;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line == QLatin1String("{picture}"))
            html += QStringLiteral("<p><img src=\"%1\" /></p>").arg(kPictureName);
        else if (line.startsWith(u'<'))
            html += line;
        else
            html += QStringLiteral("<p>") + line + QStringLiteral("</p>");
    }
    return html;
}

}  // namespace

// Reads the source, builds the card file under a .part name in one transaction, then renames it to
// the target; exit code 2 is a usage error, 1 any other failure.
int main(int argc, char** argv)
{
    // Pictures and fonts need a GUI application; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: brevann-mksample SOURCE.txt TARGET.qvmdb\n", stderr);
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QStringList groups;
    QList<Card> cards;
    QTextStream in(&source);
    // The source is read as UTF-8 whatever the locale.
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Groups must be declared before any card names them, because each heading is checked
        // against the groups read so far.
        if (line.startsWith(QLatin1String("@group "))) {
            groups << line.mid(7).trimmed();
        } else if (line.startsWith(QLatin1String("== "))) {
            Card card;
            QString error;
            if (!parseHeading(line.mid(3), card, error)) {
                std::fprintf(stderr, "%s\n", error.toUtf8().constData());
                return 1;
            }
            for (const QString& group : card.groups) {
                if (!groups.contains(group)) {
                    std::fprintf(stderr, "card \"%s\": no group \"%s\"\n", card.title.toUtf8().constData(),
                                 group.toUtf8().constData());
                    return 1;
                }
            }
            cards.append(card);
        } else if (!cards.isEmpty()) {
            cards.last().lines.append(line);
        }
    }
    const QString target = QString::fromLocal8Bit(argv[2]);
    const QString temp = target + ".part";
    // A .part left by an earlier run is removed so the build does not start from its contents.
    QFile::remove(temp);
    const CardPicture picture{kPictureName, QStringLiteral("png"), samplePicture()};
    try {
        Database db;
        db.open(temp);
        CardFile file(db);
        file.createTables();
        file.ensureBookmarks();
        // Groups, cards, memberships and bookmarks go into one transaction; commit is reached only
        // if every card was stored.
        Transaction tx(db);
        // Maps each group title to the uid the group holds after addGroup; a repeated title keeps
        // the later uid.
        QHash<QString, QString> groupUids;
        for (const QString& title : groups) {
            CardFile::Group group;
            group.title = title;
            file.addGroup(group);
            groupUids.insert(title, group.uid);
        }
        for (const Card& card : cards) {
            CardTextDocument document;
            const QString html = bodyHtml(card.lines);
            if (html.contains(kPictureName))
                CardDocument::addPicture(document, picture);
            document.setHtml(html);
            CardRow row;
            row.title = card.title;
            row.cardB = CardDocument::fromTextDocument(document).encode();
            QString checkpoint;
            // A bookmark gets a new GUID marker at the start of the card bytes; writeBookmark
            // below gets the same GUID, so the bookmark points at that marker.
            if (card.bookmark >= 0) {
                checkpoint = newGuid();
                row.cardB = CardDocument::withMarkerAtStart(row.cardB, checkpoint);
            }
            if (card.icon)
                row.iconID = *card.icon;
            if (card.locked)
                row.locked = 1;
            if (card.color)
                row.settings =
                    setCommaTextValue(QString(), QStringLiteral("color"), QString::number(colorToWindows(*card.color)));
            // row.uid, read after storeCard, links the card's memberships and bookmark.
            file.storeCard(row);
            for (const QString& group : card.groups)
                file.insertMembership(groupUids.value(group), row.uid);
            if (card.bookmark >= 0)
                file.writeBookmark(card.bookmark, row.uid, checkpoint);
        }
        tx.commit();
        db.close();
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.text().toUtf8().constData());
        return 1;
    } catch (const DocumentError& e) {
        std::fprintf(stderr, "%s\n", e.text().toUtf8().constData());
        return 1;
    }
    // QFile::rename does not overwrite an existing file, so the old target is removed first.
    QFile::remove(target);
    if (!QFile::rename(temp, target)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
