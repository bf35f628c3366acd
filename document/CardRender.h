#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace brevann {

// The plain text of a card body, for the text export, the Android data file
// and search, and the way back from a stored plain-text copy. (Its XHTML
// rendering is the web page export's: export/html/CardXhtml.h.)

// The text a failed rendering reports.
inline constexpr char kCardTextRenderError[] = "CardB text not saved to stream";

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

// Rebuilds a body from the stored plain-text copy `cardT`: false (cardB left
// as it is) when cardT is null; otherwise one default-style paragraph per
// line ("\r\n", "\n" and "\r" all end one) encoded into cardB, and true.
bool UpdateCardBfromCardT(const QString& cardT, QByteArray& cardB);

// True when the document has nothing in it, or just one empty paragraph that
// is not a list item or a rule, holds no picture or table, and whose text
// format shows nothing beyond the document's default font: no bold, italic,
// underline, strike-out, overline, colour, background, other family or size.
bool isCardEmpty(const QTextDocument& document);

}  // namespace brevann
