#pragma once

#include <QByteArray>
#include <QTextDocument>

class QImage;

namespace brevann {

// The text document a card body is shown, edited, searched and exported in.
//
// A card shows only the pictures stored with it. Qt's own document loads a
// picture it does not hold from wherever the name points: a file path, a
// file: URL, a name relative to the working folder, a Qt resource. A card that
// came from somewhere else would then read any file the user can read, show
// it, and carry it into every export. This document answers a picture it does
// not hold with the missing-picture image instead, and any other resource
// (a style sheet a body links to) with nothing. A data: URL holds its picture
// in the body itself and is shown.
//
// Without a GUI application (brevann-cli's plain commands) nothing lays a
// document out, and Qt turns any image it is handed into a QPixmap, which
// needs one: there the document answers nothing at all.
class CardTextDocument : public QTextDocument {
    Q_OBJECT

public:
    explicit CardTextDocument(QObject* parent = nullptr);

    // What a picture the body does not hold shows: a small framed cross.
    static QImage missingPicture();
    static bool isMissingPicture(const QVariant& resource);

    // The bytes of a data: URL's picture; empty for any other name, or when
    // the data is no picture.
    static QByteArray pictureInDataUrl(const QString& name);

    // True when pictures can be drawn: a GUI application runs.
    static bool canDrawPictures();

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

}  // namespace brevann
