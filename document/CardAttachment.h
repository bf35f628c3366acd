#pragma once

#include <QImage>
#include <QString>

#include "document/CardDocument.h"

namespace brevann {

// A file embedded in a card body. It travels as one more entry of the
// body's picture list (format "attachment"), so the stream, the version 4
// file and every copy of a card carry its bytes unchanged; the document
// shows it as an icon with the file's name, drawn here.
class CardAttachment {
public:
    static constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;
    static const QString kFormat;

    // Reads the file into an entry with a fresh name. Throws DocumentError
    // with a user-readable text when it cannot be read or is too large.
    static CardPicture fromFile(const QString& path);

    static bool isAttachment(const CardPicture& picture) { return picture.format == kFormat; }
    static bool isAttachmentName(const QString& name);
    // The file's own name, as it was inserted.
    static QString fileNameOf(const QString& name);

    // What the document shows in the attachment's place.
    static QImage iconFor(const QString& fileName);
};

}  // namespace brevann
