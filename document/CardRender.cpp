/*
 * Turns a card body into plain text, one line per paragraph joined by "\n", either from a laid-out
 * QTextDocument or from a `cardB` stream. Both paths share appendPlainLine, which drops object and
 * frame marks and turns separators into "\n". The stream path uses the stream's stored plain text
 * and only decodes and lays out the HTML when that text is empty. Any std::exception becomes an
 * empty result plus the error text from setError. The file also rebuilds a body from `cardT` and
 * tests whether an editor document is empty.
 */
#include "document/CardRender.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <exception>

#include "document/CardDocument.h"
#include "document/CardTextDocument.h"
#include "document/DocumentChars.h"
#include "document/TextLook.h"

namespace brevann {

namespace {

void setError(QString* error, const char* text)
{
    if (error)
        *error = QString::fromLatin1(text);
}

// Each character yields at most one, so the output is never longer than the input. For example,
// "a", U+2028, "b", U+FFFC gives "a\nb".
void appendPlainLine(QString& out, QStringView text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case kObjectReplacement:
        case kFrameStart:
        case kFrameEnd:
            break;
        case kLineSeparator:
        case QChar::ParagraphSeparator:
            out += u'\n';
            break;
        default:
            out += c;
        }
    }
}

QString plainTextOfDocument(const QTextDocument& document)
{
    QString out;
    bool first = true;
    // begin()/next() visit every block in document order, table cells included.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The separator goes only between blocks, so three blocks give two "\n". A fresh document
        // has one empty block and gives "".
        if (!first)
            out += u'\n';
        first = false;
        appendPlainLine(out, block.text());
    }
    return out;
}

}  // namespace

QString renderCardText(const QTextDocument& document, QString* error)
{
    try {
        return plainTextOfDocument(document);
    } catch (const std::exception&) {
        setError(error, kCardTextRenderError);
        return {};
    }
}

QString renderStoredCardText(QStringView stored)
{
    QString out;
    // The reserve is enough because appendPlainLine never lengthens the text.
    out.reserve(stored.size());
    appendPlainLine(out, stored);
    return out;
}

QString renderCardText(const QByteArray& cardB, QString* error)
{
    try {
        if (cardB.isEmpty())
            return {};
        // The stream's own plain text spares laying out the HTML.
        const QString stored = CardDocument::plainTextOf(cardB);
        // An empty stored text sends the stream on to decode() and the HTML. decode() throws on a
        // damaged stream, and the catch below turns that into the error.
        if (!stored.isEmpty())
            return renderStoredCardText(stored);
        const CardDocument card = CardDocument::decode(cardB);
        if (card.html.isEmpty())
            return {};
        CardTextDocument document;
        card.toTextDocument(document);
        return plainTextOfDocument(document);
    } catch (const std::exception&) {
        setError(error, kCardTextRenderError);
        return {};
    }
}

bool UpdateCardBfromCardT(const QString& cardT, QByteArray& cardB)
{
    // A null `cardT` leaves `cardB` untouched, but an empty, non-null string still encodes a body.
    if (cardT.isNull())
        return false;
    cardB = CardDocument::encodePlainText(cardT);
    return true;
}

bool isCardEmpty(const QTextDocument& document)
{
    // An empty paragraph may still carry a text format (bold, a colour)
    // that the next typed letter takes, so emptiness alone is not enough.
    if (document.blockCount() != 1 || !document.rootFrame()->childFrames().isEmpty())
        return false;
    const QTextBlock block = document.begin();
    // length() counts the block's closing separator, so an empty block has length 1.
    if (block.length() > 1 || block.textList()
        || block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
        return false;
    const TextLook look = lookOf(block.charFormat(), document.defaultFont());
    return look.families.isEmpty() && look.pointSize <= 0 && look.pixelSize <= 0 && look.weight < 0 && !look.italic
        && !look.underline && !look.strikeOut && !look.overline && !look.foreground && !look.background;
}

}  // namespace brevann
