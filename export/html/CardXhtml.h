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

// A card body as XHTML: the web page export and the Android data file.

// The text a failed rendering reports.
inline constexpr char kCardHtmlRenderError[] = "CardB HTML not saved to stream";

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
QString renderCardHtml(const QTextDocument& document, const QString& title, bool useCss, bool markersAsText,
                       QString* error = nullptr);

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
QString renderCardHtml(const QByteArray& cardB, const QString& title, bool useCss, bool markersAsText,
                       QString* error = nullptr);

}  // namespace brevann
