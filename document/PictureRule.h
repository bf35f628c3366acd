#pragma once

#include "document/CardDocument.h"

#include <QByteArray>
#include <QString>

class QImage;

namespace brevann {

// How pictures are shrunk when they enter a card (insert, paste, drop, and
// "compress pictures" for a card or a whole file). The defaults are the
// options' defaults.
struct PictureOptions {
    bool resize = true;    // scale pictures wider than maxWidth down to it
    int maxWidth = 800;    // pixels
    bool compress = true;  // re-encode JPEG pictures with quality
    int quality = 60;      // 1 to 100
};

// Applies the options to a picture file's bytes and returns the picture to
// embed under a fresh name ("pic-<uuid>.<ext>").
// - The format is read from the content; formatHint ("png", "jpg", ...) is
//   only tried when the content does not tell. An EXIF orientation is applied
//   to the pixels, since the editor would otherwise show the picture turned.
// - A picture is never scaled up; a wider one is scaled smoothly to maxWidth,
//   keeping its aspect ratio.
// - JPEG: re-encoded with quality when compress is on and that makes it
//   smaller, or whenever it was resized or turned (then at quality, or at 90
//   with compress off).
// - Anything else keeps its bytes and format (PNG, GIF, BMP, ...) unless it
//   was resized or turned: then it becomes PNG.
// Throws DocumentError when the bytes are not a picture this program reads.
CardPicture applyPictureRule(const QByteArray& bytes, const QString& formatHint, const PictureOptions& options);

// The same for an image that has no file behind it (a pasted bitmap): scaled
// down as above and always stored as PNG, which keeps transparency and sharp
// edges of screenshots; the JPEG quality plays no part. Throws DocumentError
// for a null image.
CardPicture applyPictureRule(const QImage& image, const PictureOptions& options);

// Applies the rule to a picture already in a card body: it keeps its name,
// so the body's references (and any explicit display size they carry) stay
// as they are. A picture this program cannot read, and an embedded file
// (an attachment), stay unchanged. True
// when the bytes changed.
bool compressPicture(CardPicture& picture, const PictureOptions& options);

// compressPicture on every picture of the body; true when any changed.
bool compressPictures(CardDocument& document, const PictureOptions& options);

// The same on a stored body (a cardB stream), rewritten only when a picture
// changed. A body that is no intact stream stays as it is.
bool compressPictures(QByteArray& stream, const PictureOptions& options);

}  // namespace brevann
