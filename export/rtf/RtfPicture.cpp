/*
 * Turns picture bytes into one RTF \pict group. QImageReader detects the format, PNG and JPEG
 * bytes pass through unchanged, and any other readable format is decoded and saved again as PNG.
 * The group then gets the pixel size, the shown size in twips, and the bytes as hex.
 */
#include "export/rtf/RtfPicture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace brevann {

QByteArray rtfPicture(const QByteArray& bytes, QSizeF shown)
{
    QByteArray data = bytes;
    // QBuffer needs an array it can point at, so the bytes are copied; data later holds the PNG
    // re-encoding.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    QSize size = reader.size();
    if (format.isEmpty())
        return {};
    const char* blip = nullptr;
    if (format == "png") {
        blip = "\\pngblip";
    } else if (format == "jpeg" || format == "jpg") {
        blip = "\\jpegblip";
    } else {
        const QImage image = reader.read();
        if (image.isNull())
            return {};
        size = image.size();
        data.clear();
        QBuffer png(&data);
        png.open(QIODevice::WriteOnly);
        if (!image.save(&png, "PNG"))
            return {};
        blip = "\\pngblip";
    }
    // The size comes from the file header for PNG and JPEG and from the decoded image otherwise;
    // an empty size would make the proportional scaling below divide by zero.
    if (!size.isValid() || size.isEmpty())
        return {};

    double width = shown.width();
    double height = shown.height();
    if (width <= 0 && height <= 0) {
        width = size.width();
        height = size.height();
    } else if (width <= 0) {
        width = height * size.width() / size.height();
    } else if (height <= 0) {
        height = width * size.height() / size.width();
    }
    // Goals are in twips: 15 per pixel at 96 per inch.
    QByteArray out = "{\\pict";
    out += blip;
    out += "\\picw" + QByteArray::number(size.width()) + "\\pich" + QByteArray::number(size.height()) + "\\picwgoal"
        + QByteArray::number(qRound(width * 15)) + "\\pichgoal" + QByteArray::number(qRound(height * 15)) + '\n';
    const QByteArray hex = data.toHex();
    // The hex is split into lines of 128 characters, 64 bytes each.
    for (qsizetype at = 0; at < hex.size(); at += 128) {
        out += QByteArrayView(hex).sliced(at, std::min<qsizetype>(128, hex.size() - at));
        out += '\n';
    }
    out += '}';
    return out;
}

}  // namespace brevann
