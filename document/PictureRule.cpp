/*
 * Shrinks and re-encodes pictures before they are embedded in a card body. The byte-based
 * applyPictureRule finds the format, reads the pixels with their orientation applied, scales them
 * down through shrink and picks which bytes to keep; the image-based one always encodes PNG.
 * compressPicture runs the byte rule over one stored picture but takes only its bytes and format,
 * keeping its name. The compressPictures overloads apply that to a document or to a decoded
 * stream. The stream is re-encoded only when a picture changed, and the compress functions turn a
 * DocumentError into "no change".
 */
#include "document/PictureRule.h"

#include "document/CardAttachment.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QUuid>

#include <algorithm>

namespace brevann {

namespace {

// JPEG quality used when a JPEG must be re-encoded but compression is off.
constexpr int kKeepQuality = 90;

QString freshName(const QString& format)
{
    // Qt calls the format "jpeg", but the file name gets the short extension, as in
    // "pic-<uuid>.jpg".
    const QString extension = format == u"jpeg" ? QStringLiteral("jpg") : format;
    return QStringLiteral("pic-") + QUuid::createUuid().toString(QUuid::WithoutBraces) + u'.' + extension;
}

QByteArray encode(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // The PNG callers pass -1, which leaves the writer's default quality.
    writer.setQuality(quality);
    if (!writer.write(image))
        throw DocumentError(QStringLiteral("The picture could not be stored as %1: %2")
                                .arg(QString::fromLatin1(format).toUpper(), writer.errorString()));
    return bytes;
}

// Scales down to the options' width; true when it did.
bool shrink(QImage& image, const PictureOptions& options)
{
    // A maxWidth of zero or less counts as 1, so scaling never gets a width below one pixel;
    // 1600x1200 with maxWidth 800 becomes 800x600.
    const int maxWidth = std::max(1, options.maxWidth);
    if (!options.resize || image.width() <= maxWidth)
        return false;
    image = image.scaledToWidth(maxWidth, Qt::SmoothTransformation);
    return true;
}

int qualityOf(const PictureOptions& options)
{
    // With compress on, the quality is clamped, so 0 becomes 1 and 150 becomes 100.
    return options.compress ? std::clamp(options.quality, 1, 100) : kKeepQuality;
}

}  // namespace

CardPicture applyPictureRule(const QByteArray& bytes, const QString& formatHint, const PictureOptions& options)
{
    // A copy for the buffer to read; the untouched original is what unchanged pictures keep.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QByteArray format = QImageReader::imageFormat(&buffer).toLower();
    QString hint = formatHint.toLower();
    if (hint.startsWith(u'.'))
        hint.remove(0, 1);
    if (hint == u"jpg")
        hint = QStringLiteral("jpeg");
    if (format.isEmpty())
        format = hint.toLatin1();
    // Rewinds so the reader starts at the first byte, whatever the format probe did.
    buffer.seek(0);

    QImageReader reader(&buffer, format);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        throw DocumentError(QStringLiteral("The picture could not be read: %1")
                                .arg(bytes.isEmpty() ? QStringLiteral("the file is empty.") : reader.errorString()));
    // When neither the content nor the hint named a format, the reader still detected one; it is
    // taken from there.
    if (format.isEmpty())
        format = reader.format().toLower();

    const bool turned = reader.transformation() != QImageIOHandler::TransformationNone;
    const bool resized = shrink(image, options);
    const bool changed = resized || turned;

    CardPicture picture;
    if (format == "jpeg" || format == "jpg") {
        picture.format = QStringLiteral("jpeg");
        picture.bytes = bytes;
        if (changed || options.compress) {
            const QByteArray recoded = encode(image, "JPEG", qualityOf(options));
            // With no resize or turn, the re-encoding is kept only when it is smaller: a 200 KB
            // original that re-encodes to 240 KB stays as it was.
            if (changed || recoded.size() < bytes.size())
                picture.bytes = recoded;
        }
    } else if (changed) {
        picture.format = QStringLiteral("png");
        picture.bytes = encode(image, "PNG", -1);
    } else {
        picture.format = QString::fromLatin1(format);
        picture.bytes = bytes;
    }
    picture.name = freshName(picture.format);
    return picture;
}

CardPicture applyPictureRule(const QImage& image, const PictureOptions& options)
{
    if (image.isNull())
        throw DocumentError(QStringLiteral("The picture could not be read: it is empty."));
    QImage scaled = image;
    // The result is ignored because a pasted image is encoded anew in any case.
    shrink(scaled, options);
    CardPicture picture;
    picture.format = QStringLiteral("png");
    picture.bytes = encode(scaled, "PNG", -1);
    picture.name = freshName(picture.format);
    return picture;
}

bool compressPicture(CardPicture& picture, const PictureOptions& options)
{
    // An embedded file keeps its bytes, also when it is a photo.
    if (CardAttachment::isAttachment(picture))
        return false;
    CardPicture shrunk;
    try {
        shrunk = applyPictureRule(picture.bytes, picture.format, options);
    } catch (const DocumentError&) {
        return false;
    }
    // Same bytes: the format may only be spelt differently ("jpg").
    if (shrunk.bytes == picture.bytes)
        return false;
    picture.bytes = shrunk.bytes;
    picture.format = shrunk.format;
    return true;
}

bool compressPictures(CardDocument& document, const PictureOptions& options)
{
    bool changed = false;
    for (CardPicture& picture : document.pictures)
        changed = compressPicture(picture, options) || changed;
    return changed;
}

bool compressPictures(QByteArray& stream, const PictureOptions& options)
{
    if (!CardDocument::looksLikeStream(stream))
        return false;
    try {
        CardDocument document = CardDocument::decode(stream);
        // A body without pictures, or with nothing changed, is not encoded again, so its stream
        // stays byte for byte.
        if (document.pictures.isEmpty() || !compressPictures(document, options))
            return false;
        stream = document.encode();
        return true;
    } catch (const DocumentError&) {
        return false;
    }
}

}  // namespace brevann
