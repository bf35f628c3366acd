#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

class QTextBlockFormat;
class QTextDocument;

namespace brevann {

// A card body that cannot be read: the text is meant for the user.
class DocumentError : public std::runtime_error {
public:
    explicit DocumentError(const QString& text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// A picture embedded in a card body, kept with the bytes it came with so a
// round trip never recompresses it.
struct CardPicture {
    QString name;    // the name the HTML refers to: <img src="name">
    QString format;  // "png", "jpeg", ...; empty when unknown
    QByteArray bytes;

    friend bool operator==(const CardPicture&, const CardPicture&) = default;
};

// The content of a card body (the `cardB` column) and its binary stream.
//
// Stream layout (all integers unsigned 32-bit little-endian):
//   header  magic "\x89" "BVC", version, payload size, picture count,
//           CRC-32 of the preceding 16 header bytes
//   payload block(plain text UTF-8), block(HTML UTF-8), one block per picture
//           (data = name size, name UTF-8, format size, format ASCII, bytes);
//           the blocks fill the payload size exactly
//   block   size, data, CRC-32 of data
// The plain text comes first so search and export read it without touching
// the HTML or the pictures.
// Version 2 is version 1 whose HTML block may be empty: the body is then its
// plain text, one paragraph per line, exactly as fromPlainText() writes it.
// A body of plain lines (every import from text writes one) is stored so,
// at the size of its text; a body with any format or picture keeps version 1.
class CardDocument {
public:
    QString html;
    QString plainText;
    QList<CardPicture> pictures;

    // One paragraph per line; "\n", "\r\n" and "\r" all end a line.
    static CardDocument fromPlainText(const QString& text);

    QByteArray encode() const;
    // fromPlainText(text).encode(), without ever building the HTML.
    static QByteArray encodePlainText(const QString& text);

    // Throws DocumentError on anything but a complete, intact stream of a
    // version this program knows.
    static CardDocument decode(const QByteArray& stream);

    // Reads the header and the text block only: truncation and damage there
    // are reported; damage inside the HTML or a picture is left to decode().
    static QString plainTextOf(const QByteArray& stream);

    // True when the stream starts with our magic (nothing else is checked).
    static bool looksLikeStream(const QByteArray& stream);

    // Replaces the document's content: registers every picture as an image
    // resource under its name, then sets the HTML. Give it a CardTextDocument:
    // a plain QTextDocument loads a picture the body does not hold from
    // wherever its name points.
    void toTextDocument(QTextDocument& document) const;

    // True when the HTML is exactly what fromPlainText(plainText) writes and
    // there are no pictures: the body's document is then its plain text,
    // one block per line, each block in plainParagraphFormat().
    bool hasPlainTextHtml() const;
    // The format Qt's HTML reader gives every paragraph of such a body, or
    // null when this Qt gives the kinds of paragraph different formats (the
    // body must then go through the HTML reader).
    static const QTextBlockFormat* plainParagraphFormat();

    // Takes the HTML, the plain text and every picture the document shows.
    // Pictures registered through toTextDocument() or addPicture() keep their
    // original bytes, and so does a picture in a data: URL; other images a
    // CardTextDocument holds are stored as PNG. A name of a file or a web
    // address is no picture of the card: it stays in the HTML and nothing is
    // loaded for it.
    static CardDocument fromTextDocument(const QTextDocument& document);
    // The pictures fromTextDocument() would keep, without writing the
    // document out as HTML: what an export of the document needs.
    static QList<CardPicture> picturesOf(const QTextDocument& document);

    // Registers one picture with a document so that <img src="name"> shows it
    // and fromTextDocument() gets the same bytes back. An editor that inserts
    // or replaces a picture uses this too.
    // The image format the bytes hold ("png", "jpeg", ...; lower case), or
    // empty when they are no picture Qt can read.
    static QString imageFormatOf(const QByteArray& bytes);

    // The body with an invisible named position marker at its start (a
    // bookmark's checkpoint, for callers without an editor caret). An empty
    // stream gives a body holding only the marker.
    static QByteArray withMarkerAtStart(const QByteArray& stream, const QString& name);

    static void addPicture(QTextDocument& document, const CardPicture& picture);

    friend bool operator==(const CardDocument&, const CardDocument&) = default;
};

}  // namespace brevann
