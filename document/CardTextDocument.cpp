#include "document/CardTextDocument.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QUrl>
#include <QVariant>

#include "document/CardDocument.h"

namespace brevann {

namespace {

// Marks the missing-picture image, so an export can tell it from a picture
// the card holds.
constexpr char kMissingKey[] = "brevann";
constexpr char kMissingValue[] = "missing picture";

QImage drawMissingPicture()
{
    // Pixel by pixel, without QPainter: no font or paint engine is needed.
    constexpr int kSide = 16;
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    const QRgb frame = qRgb(128, 128, 128);
    const QRgb paper = qRgb(255, 255, 255);
    const QRgb cross = qRgb(200, 40, 40);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            QRgb colour = paper;
            if (x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1)
                colour = frame;
            else if (x >= 3 && x <= kSide - 4 && (x == y || x == kSide - 1 - y))
                colour = cross;
            image.setPixel(x, y, colour);
        }
    }
    image.setText(QString::fromLatin1(kMissingKey), QString::fromLatin1(kMissingValue));
    return image;
}

}  // namespace

CardTextDocument::CardTextDocument(QObject* parent) : QTextDocument(parent)
{
}

QImage CardTextDocument::missingPicture()
{
    static const QImage image = drawMissingPicture();
    return image;
}

bool CardTextDocument::isMissingPicture(const QVariant& resource)
{
    return resource.typeId() == QMetaType::QImage
        && resource.value<QImage>().text(QString::fromLatin1(kMissingKey)) == QLatin1String(kMissingValue);
}

QByteArray CardTextDocument::pictureInDataUrl(const QString& name)
{
    if (!name.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return {};
    const qsizetype comma = name.indexOf(u',');
    if (comma < 0)
        return {};
    const QStringView header = QStringView(name).sliced(5, comma - 5);
    QByteArray data = QByteArray::fromPercentEncoding(QStringView(name).sliced(comma + 1).toUtf8());
    if (header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
        data = QByteArray::fromBase64(data);
    if (CardDocument::imageFormatOf(data).isEmpty())
        return {};
    return data;
}

bool CardTextDocument::canDrawPictures()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QVariant CardTextDocument::loadResource(int type, const QUrl& name)
{
    // Only reached for a name the document holds no resource for.
    if (type != ImageResource || !canDrawPictures())
        return {};
    const QByteArray inBody = pictureInDataUrl(name.toString(QUrl::FullyEncoded));
    if (!inBody.isEmpty())
        return inBody;
    // Not nothing: for a picture it gets nothing for, Qt's text engine loads
    // the name as a file itself.
    return missingPicture();
}

}  // namespace brevann
