#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QFont;
class QTextDocument;

namespace brevann {

struct CardPicture;

// Renderings of a card body for the plain-text export, the Android data file
// and "open as HTML", and the way back from a stored plain-text copy.

// The texts a failed rendering reports.
inline constexpr char kCardTextRenderError[] = "CardB text not saved to stream";
inline constexpr char kCardHtmlRenderError[] = "CardB HTML not saved to stream";

// The body's text: text only (pictures and other embedded objects are left
// out), no wrapping, one line per paragraph; a line break inside a paragraph
// is a line break too. Lines are separated by "\n" alone: the callers (text
// export, Android data file) put in the line ends their format wants.
// On failure the result is empty and *error (when given) is set to
// kCardTextRenderError; on success *error is left alone.
QString renderCardText(const QTextDocument& document, QString* error = nullptr);

// The same from a `cardB` stream: uses the stream's stored plain text and
// only lays out the HTML when the stream has none. An empty stream (a card
// without a body) renders to "" without an error.
QString renderCardText(const QByteArray& cardB, QString* error = nullptr);

// A stream's stored plain text as renderCardText gives it; never lays out
// anything, so it also serves where no GUI application exists.
QString renderStoredCardText(QStringView stored);

// The body as a stand-alone XHTML 1.0 document (to be written as UTF-8, as
// its XML declaration says), with title as its <title>.
// useCss: formatting as inline style attributes; otherwise as plain HTML
//   formatting (<b>, <i>, <u>, <strike>, <sup>, <sub>, <font>, align="...").
//   Plain HTML has no text background or overline: those are left out.
// markersAsText: list items become paragraphs that start with their marker
//   ("•", "1." ...) instead of <ul>/<ol> markup.
// Every picture is inline as a data: URI; JPEG, PNG and GIF keep their bytes,
// anything else is converted to PNG. A picture whose bytes cannot be decoded
// at all is left out. Every "'" of the result is written as "&apos;".
// On failure the result is empty and *error is set to kCardHtmlRenderError.
QString renderCardHtml(const QTextDocument& document, const QString& title, bool useCss,
                       bool markersAsText, QString* error = nullptr);

// A picture as a web page can show it: JPEG, PNG and GIF keep their bytes,
// anything else is converted to PNG. nullopt when the bytes are no picture.
struct WebPicture {
    QString format;  // "jpeg", "png" or "gif"
    QByteArray bytes;
};
std::optional<WebPicture> webPictureOf(const CardPicture& picture);

// The address an <img> refers to for a picture; empty leaves the picture out.
using HtmlPictureSource = std::function<QString(const CardPicture&)>;

// What renderCardHtml writes inside <body> (formatting as inline CSS, page
// breaks as page-break-before/after), with each picture of pictures (the
// document's, by name) referred to by pictureSource, called once per name.
// For pages that hold several documents one after another.
QString renderHtmlBody(const QTextDocument& document, const QList<CardPicture>& pictures,
                       const HtmlPictureSource& pictureSource);

// The CSS declarations of a font as renderCardHtml gives its <body>, escaped
// for a style attribute.
QString htmlFontStyle(const QFont& font);

// The same from a `cardB` stream. Only the stream's own pictures are written;
// a reference to anything else is left out (nothing is loaded from disk).
QString renderCardHtml(const QByteArray& cardB, const QString& title, bool useCss,
                       bool markersAsText, QString* error = nullptr);

// Rebuilds a body from the stored plain-text copy `cardT`: false (cardB left
// as it is) when cardT is null; otherwise one default-style paragraph per
// line ("\r\n", "\n" and "\r" all end one) encoded into cardB, and true.
bool UpdateCardBfromCardT(const QString& cardT, QByteArray& cardB);

// Bodies are never rebuilt from the stored HTML copy `cardX`: always false,
// cardB left as it is. Kept so the import reads as "HTML first, then text".
bool UpdateCardBfromCardX(const QString& cardX, QByteArray& cardB);

// True when the document has nothing in it, or just one empty paragraph that
// is not a list item or a rule, holds no picture or table, and whose text
// format shows nothing beyond the document's default font: no bold, italic,
// underline, strike-out, overline, colour, background, other family or size.
bool isCardEmpty(const QTextDocument& document);

}  // namespace brevann
