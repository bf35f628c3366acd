/*
 * Turns a file into one more picture-list entry and reads such entries back. fromFile checks that
 * the file exists and is within kMaxBytes, reads all its bytes and names the entry "attachment:",
 * a fresh UUID, a slash and the percent-encoded file name. isAttachmentName and fileNameOf recover
 * the file name from that shape. iconFor draws the image shown in the attachment's place.
 */
#include "document/CardAttachment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QUuid>

namespace brevann {

namespace {

const QString kPrefix = QStringLiteral("attachment:");

}  // namespace

const QString CardAttachment::kFormat = QStringLiteral("attachment");

CardPicture CardAttachment::fromFile(const QString& path)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.exists() || !info.isFile())
        throw DocumentError(QStringLiteral("The file %1 cannot be embedded: it does not exist.").arg(shown));
    // The size is checked before the read, so a file over the limit is never loaded; the message
    // gives kMaxBytes in whole MB, 64.
    if (info.size() > kMaxBytes)
        throw DocumentError(QStringLiteral("The file %1 cannot be embedded: it is larger than %2 MB.")
                                .arg(shown)
                                .arg(kMaxBytes / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DocumentError(QStringLiteral("The file %1 cannot be embedded: %2").arg(shown, file.errorString()));
    CardPicture entry;
    entry.bytes = file.readAll();
    // Each call makes a new UUID, so inserting the same file twice gives two entries with
    // different names.
    entry.format = kFormat;
    // The name is a URL inside the HTML: the file name goes percent-encoded.
    entry.name = kPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('/')
        + QString::fromLatin1(QUrl::toPercentEncoding(info.fileName()));
    return entry;
}

bool CardAttachment::isAttachmentName(const QString& name)
{
    return name.startsWith(kPrefix);
}

QString CardAttachment::fileNameOf(const QString& name)
{
    // The UUID has no slash and percent-encoding turns any slash in the file name into %2F, so the
    // first slash is the separator: "attachment:<uuid>/a%20b.txt" gives "a b.txt".
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    // A name without the prefix or without a slash gives an empty string.
    if (!isAttachmentName(name) || slash < 0)
        return {};
    return QUrl::fromPercentEncoding(name.mid(slash + 1).toLatin1());
}

QImage CardAttachment::iconFor(const QString& fileName)
{
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString label = metrics.elidedText(fileName, Qt::ElideMiddle, 160);
    // The label is elided in the middle to at most 160 px; the image is 8 px wider than the label,
    // and never under 48 px.
    const int width = std::max(48, metrics.horizontalAdvance(label) + 8);
    const int height = 40 + metrics.height() + 4;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A sheet with a folded corner: a document, whatever its kind.
    const QRectF sheet((width - 28) / 2.0, 4, 28, 34);
    QPainterPath path;
    path.moveTo(sheet.topLeft());
    path.lineTo(sheet.right() - 9, sheet.top());
    path.lineTo(sheet.right(), sheet.top() + 9);
    path.lineTo(sheet.bottomRight());
    path.lineTo(sheet.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 1.2));
    p.setBrush(QColor(250, 250, 250));
    p.drawPath(path);
    // These two lines draw the fold: the corner is cut 9 px in each direction.
    p.drawLine(QPointF(sheet.right() - 9, sheet.top()), QPointF(sheet.right() - 9, sheet.top() + 9));
    p.drawLine(QPointF(sheet.right() - 9, sheet.top() + 9), QPointF(sheet.right(), sheet.top() + 9));
    p.setFont(font);
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRect(0, 40, width, metrics.height() + 4), Qt::AlignCenter, label);
    return image;
}

}  // namespace brevann
