/*
 * Writes card rows as an XML file through QSaveFile, so an existing target is replaced only when
 * everything succeeds. writeCardsXml pulls rows one at a time from a callback, and writeRow emits
 * one child element per column of kColumns. For text it picks a null marker, base64 of UTF-16LE
 * when XML 1.0 cannot carry the text, or character data whose carriage returns are kept as
 * references.
 */
#include "export/xmldata/CardsXmlWriter.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

#include "formats/xmldata/CardsXmlFormat.h"
#include "services/FileError.h"
#include "services/FileSink.h"

namespace brevann {

using namespace cardsxml;

namespace {

// Whether XML 1.0 can carry the text as character data (a carriage return
// can, as a character reference).
bool xmlCanCarry(const QString& text)
{
    // Surrogates must come as a high unit followed by a low one; a valid pair is checked as a
    // whole and its second unit skipped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20) {
            if (c != u'\t' && c != u'\n' && c != u'\r')
                return false;
        } else if (c == 0xFFFE || c == 0xFFFF) {
            return false;
        } else if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

// Two bytes per UTF-16 unit, low byte first: "A" gives 41 00. Through base64 this carries text
// that XML cannot hold, unchanged.
QByteArray utf16LeBytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

void writeCharactersKeepingCr(QXmlStreamWriter& w, const QString& text)
{
    // A parser turns a literal CR (and CR LF) into LF; a reference survives.
    qsizetype start = 0;
    while (start < text.size()) {
        // For example "a\r\nb" is written as a, then &#13;, then \nb.
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), start);
        const qsizetype end = cr < 0 ? text.size() : cr;
        if (end > start)
            w.writeCharacters(text.mid(start, end - start));
        if (cr < 0)
            break;
        w.writeEntityReference(QStringLiteral("#13"));
        start = cr + 1;
    }
}

void writeNull(QXmlStreamWriter& w, const QString& name)
{
    // The attribute, not the emptiness, tells a null column from an empty text.
    w.writeEmptyElement(name);
    w.writeAttribute(kNull, QStringLiteral("true"));
}

void writeRow(QXmlStreamWriter& w, const CardRow& row)
{
    w.writeStartElement(kCard);
    // One child per column, in the order of kColumns; each column names the CardRow member that
    // matches its kind.
    for (const Column& column : kColumns) {
        const QString name = QString::fromLatin1(column.name);
        switch (column.kind) {
        case Kind::Text: {
            const QString& text = row.*column.text;
            if (text.isNull()) {
                writeNull(w, name);
            } else if (!xmlCanCarry(text)) {
                // The encoding attribute tells the reader to decode base64 UTF-16LE instead of
                // taking the characters.
                w.writeStartElement(name);
                w.writeAttribute(kEncoding, kUtf16Base64);
                w.writeCharacters(QString::fromLatin1(utf16LeBytes(text).toBase64()));
                w.writeEndElement();
            } else {
                w.writeStartElement(name);
                writeCharactersKeepingCr(w, text);
                w.writeEndElement();
            }
            break;
        }
        case Kind::Blob: {
            const QByteArray& bytes = row.*column.blob;
            // Blobs are always base64; only a null one becomes a null element.
            if (bytes.isNull())
                writeNull(w, name);
            else
                w.writeTextElement(name, QString::fromLatin1(bytes.toBase64()));
            break;
        }
        case Kind::Integer: {
            const std::optional<qint64>& value = row.*column.integer;
            if (!value)
                writeNull(w, name);
            else
                w.writeTextElement(name, QString::number(*value));
            break;
        }
        }
    }
    w.writeEndElement();
}

}  // namespace

bool writeCardsXml(const QString& path, const std::function<bool(CardRow&)>& next, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = FileError::writeFailedText(path, why);
        return false;
    };
    QSaveFile file(path);
    // Writes go through FileSink, whose flush result and error text are checked below.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    FileSink sink(file);
    QXmlStreamWriter w(&sink);
    // Indents one space per nesting level.
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(kRoot);
    w.writeAttribute(QStringLiteral("version"), kVersion);
    for (;;) {
        CardRow row;
        if (!next(row))
            break;
        writeRow(w, row);
        // A write error stops the loop at once; the check after the end tags cancels the file.
        if (w.hasError())
            break;
    }
    w.writeEndElement();
    w.writeEndDocument();
    if (w.hasError() || !sink.flush()) {
        // Read before the cancel, which puts its own text in its place.
        const QString reason = sink.errorString();
        // cancelWriting drops the temporary file, so an existing target stays as it was.
        file.cancelWriting();
        return fail(reason);
    }
    // commit puts the new file in place of the target; a failure there is reported with its own
    // error text.
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool writeCardsXml(const QString& path, const std::vector<CardRow>& rows, QString* error)
{
    // Each call copies the next row into the writer's row; false after the last.
    size_t i = 0;
    return writeCardsXml(
        path,
        [&](CardRow& row) {
            if (i >= rows.size())
                return false;
            row = rows[i++];
            return true;
        },
        error);
}

}  // namespace brevann
