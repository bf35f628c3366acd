/*
 * Saves and loads card-table rows as XML: a root element with a version attribute, one card
 * element per row, and one child element per column of kColumns. writeCardsXml pulls rows from a
 * callback and writes through QSaveFile. readCardsXml parses strictly: an unknown element or
 * attribute, a repeated column, stray text or a document type fails the whole read, and the
 * caller's rows change only after a clean read. NULL, empty text, text XML cannot carry and
 * carriage returns each have their own form in the file.
 */
#include "import/xmldata/CardsXml.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <iterator>

namespace brevann {

namespace {

const QString kRoot = QStringLiteral("brevannCards");
const QString kVersion = QStringLiteral("1");
const QString kCard = QStringLiteral("card");
const QString kNull = QStringLiteral("null");
const QString kEncoding = QStringLiteral("encoding");
const QString kUtf16Base64 = QStringLiteral("utf16-base64");

enum class Kind { Text, Blob, Integer };

// Exactly one of the three member pointers, the one matching kind, is set; the other two are
// nullptr.
struct Column {
    const char* name;
    Kind kind;
    QString CardRow::*text;
    QByteArray CardRow::*blob;
    std::optional<qint64> CardRow::*integer;
};

// The columns of the cards table, in table order.
const Column kColumns[] = {
    {"uid", Kind::Text, &CardRow::uid, nullptr, nullptr},
    {"title", Kind::Text, &CardRow::title, nullptr, nullptr},
    {"cardB", Kind::Blob, nullptr, &CardRow::cardB, nullptr},
    {"cardT", Kind::Text, &CardRow::cardT, nullptr, nullptr},
    {"cardX", Kind::Text, &CardRow::cardX, nullptr, nullptr},
    {"created", Kind::Text, &CardRow::created, nullptr, nullptr},
    {"modified", Kind::Text, &CardRow::modified, nullptr, nullptr},
    {"phoneNr", Kind::Text, &CardRow::phoneNr, nullptr, nullptr},
    {"iconID", Kind::Integer, nullptr, nullptr, &CardRow::iconID},
    {"locked", Kind::Integer, nullptr, nullptr, &CardRow::locked},
    {"location", Kind::Text, &CardRow::location, nullptr, nullptr},
    {"settings", Kind::Text, &CardRow::settings, nullptr, nullptr},
};
// Sizes the seen array in readCard.
constexpr int kColumnCount = int(std::size(kColumns));

// Whether XML 1.0 can carry the text as character data (a carriage return
// can, as a character reference).
bool xmlCanCarry(const QString& text)
{
    // Rejects control characters other than tab, LF and CR, U+FFFE, U+FFFF and any unpaired
    // surrogate. A high surrogate followed by a low one is checked as a pair and skipped together,
    // so an emoji passes, while a high surrogate as the last unit fails.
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

// Each UTF-16 unit goes low byte first, so 'A' (0x0041) gives 41 00. Units are copied one by one,
// which keeps unpaired surrogates intact in the Base64 form.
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

// A text without a null QString's meaning: an empty value is "", not NULL.
QString nonNull(const QString& text)
{
    // QLatin1String("") yields an empty but non-null QString, which writeRow stores as an empty
    // element rather than as null="true".
    return text.isNull() ? QString(QLatin1String("")) : text;
}

void writeCharactersKeepingCr(QXmlStreamWriter& w, const QString& text)
{
    // A parser turns a literal CR (and CR LF) into LF; a reference survives.
    qsizetype start = 0;
    // For "a\r\nb" this writes "a", then &#13;, then "\nb". A text ending in CR stops once start
    // reaches its size.
    while (start < text.size()) {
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
    // readColumn reads this as the column left NULL, distinct from an empty element, which reads
    // as empty text.
    w.writeEmptyElement(name);
    w.writeAttribute(kNull, QStringLiteral("true"));
}

void writeRow(QXmlStreamWriter& w, const CardRow& row)
{
    w.writeStartElement(kCard);
    for (const Column& column : kColumns) {
        const QString name = QString::fromLatin1(column.name);
        switch (column.kind) {
        case Kind::Text: {
            // A null QString is written as NULL. Text XML cannot carry becomes UTF-16LE in Base64
            // under the encoding attribute. Anything else becomes plain characters with CR kept.
            const QString& text = row.*column.text;
            if (text.isNull()) {
                writeNull(w, name);
            } else if (!xmlCanCarry(text)) {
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
            // Only a null QByteArray is NULL. An empty non-null one writes an empty element, and
            // decodeBase64 turns that back into empty non-null bytes.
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

// ------------------------------------------------------------------ reading

std::optional<QByteArray> decodeBase64(const QString& text)
{
    // Hand-edited files may wrap the Base64 text; blanks carry nothing.
    QByteArray compact;
    compact.reserve(text.size());
    for (QChar c : text) {
        // A non-ASCII character fails the value instead of being dropped.
        if (c.unicode() > 0x7F)
            return std::nullopt;
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            compact.append(char(c.unicode()));
    }
    // AbortOnBase64DecodingErrors makes a stray character or bad padding a failure rather than
    // something skipped.
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QByteArray bytes = std::move(decoded.decoded);
    // An empty input can decode to a null array, which would read as NULL; it is returned as an
    // empty non-null one instead.
    return bytes.isNull() ? QByteArray("") : bytes;
}

// Between elements only blanks, comments and processing instructions.
bool ignorable(const QXmlStreamReader& r)
{
    // A document type is not listed here, so it stops the read wherever it appears.
    return (r.isCharacters() && r.isWhitespace()) || r.isComment() || r.isProcessingInstruction();
}

// One column element, the reader at its start tag; leaves it after the end tag.
bool readColumn(QXmlStreamReader& r, const Column& column, CardRow& row)
{
    bool isNull = false;
    bool utf16 = false;
    // Only null="true", and for text columns encoding="utf16-base64", are accepted; any other
    // attribute or value, null="false" included, fails the column.
    for (const QXmlStreamAttribute& a : r.attributes()) {
        if (a.name() == kNull && a.value() == QLatin1String("true"))
            isNull = true;
        else if (a.name() == kEncoding && a.value() == kUtf16Base64 && column.kind == Kind::Text)
            utf16 = true;
        else
            return false;
    }
    // A child element inside a column sets a reader error, which the next line turns into failure.
    const QString text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (r.hasError())
        return false;
    if (isNull) {
        // A NULL has no value; one given anyway makes the file ambiguous.
        if (!text.isEmpty() || utf16)
            return false;
        return true;  // the row starts with every column NULL
    }
    switch (column.kind) {
    case Kind::Text:
        if (!utf16) {
            row.*column.text = nonNull(text);
        } else {
            const std::optional<QByteArray> bytes = decodeBase64(text);
            // An odd byte count cannot form whole UTF-16 units.
            if (!bytes || bytes->size() % 2 != 0)
                return false;
            QString value(bytes->size() / 2, Qt::Uninitialized);
            for (qsizetype i = 0; i < value.size(); ++i)
                value[i] = QChar(char16_t(quint8(bytes->at(2 * i)) | (quint8(bytes->at(2 * i + 1)) << 8)));
            row.*column.text = nonNull(value);
        }
        return true;
    case Kind::Blob: {
        const std::optional<QByteArray> bytes = decodeBase64(text);
        if (!bytes)
            return false;
        row.*column.blob = *bytes;
        return true;
    }
    case Kind::Integer: {
        bool ok = false;
        // trimmed lets blanks around the number pass: "  42 " gives 42, while "4x" or a value
        // outside qint64 fails.
        const qint64 value = text.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        row.*column.integer = value;
        return true;
    }
    }
    return false;
}

// One card element, the reader at its start tag.
bool readCard(QXmlStreamReader& r, CardRow& row)
{
    if (!r.attributes().isEmpty())
        return false;
    // Marks the columns already read, so a repeated element fails. Columns that never appear keep
    // their value from the fresh CardRow.
    bool seen[kColumnCount] = {};
    while (!r.atEnd()) {
        r.readNext();
        // Only the card's own end tag can arrive here, because readColumn consumes each column's
        // end tag.
        if (r.isEndElement())
            return true;
        if (ignorable(r))
            continue;
        if (!r.isStartElement())
            return false;
        int index = -1;
        for (int i = 0; i < kColumnCount; ++i)
            if (r.name() == QLatin1String(kColumns[i].name))
                index = i;
        if (index < 0 || seen[index])
            return false;
        seen[index] = true;
        if (!readColumn(r, kColumns[index], row))
            return false;
    }
    // Input ending before the card's end tag is a failure.
    return false;
}

// The root's content, the reader at its start tag.
bool readCards(QXmlStreamReader& r, std::vector<CardRow>& rows)
{
    const QXmlStreamAttributes attributes = r.attributes();
    // The root must carry exactly one attribute, version, with the value kVersion.
    if (attributes.size() != 1 || attributes.first().name() != QLatin1String("version")
        || attributes.first().value() != kVersion)
        return false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement())
            return true;
        if (ignorable(r))
            continue;
        if (!r.isStartElement() || r.name() != kCard)
            return false;
        CardRow row;
        if (!readCard(r, row))
            return false;
        rows.push_back(std::move(row));
    }
    // Input ending before the root's end tag is a failure.
    return false;
}

}  // namespace

bool writeCardsXml(const QString& path, const std::function<bool(CardRow&)>& next, QString* error)
{
    // Fills *error only when a pointer was given, and always returns false so each failure can be
    // a single return.
    auto fail = [&](const QString& why) {
        if (error)
            *error = "Could not write " + path + ": " + why;
        return false;
    };
    // QSaveFile writes to a temporary file, so the file at path is untouched until commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QXmlStreamWriter w(&file);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(kRoot);
    w.writeAttribute(QStringLiteral("version"), kVersion);
    // Each round hands next a fresh CardRow to fill, and false ends the list. A writer error also
    // ends it early, and the check after the closing tags catches it.
    for (;;) {
        CardRow row;
        if (!next(row))
            break;
        writeRow(w, row);
        if (w.hasError())
            break;
    }
    w.writeEndElement();
    w.writeEndDocument();
    if (w.hasError()) {
        // Discards the temporary file, so a failed write leaves any earlier file at path as it
        // was.
        file.cancelWriting();
        return fail(file.errorString());
    }
    // commit replaces the target and can still fail, for example when the rename is refused.
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool writeCardsXml(const QString& path, const std::vector<CardRow>& rows, QString* error)
{
    // The index is captured by reference, so each call copies the next row until all of them have
    // been given.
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

bool readCardsXml(const QString& path, std::vector<CardRow>& rows, qint64 maxBytes)
{
    // A device or pipe could feed the parser for ever: regular files only.
    const QFileInfo info(path);
    // isFile rules out devices, pipes and directories. A file of exactly maxBytes is still
    // accepted.
    if (!info.isFile() || info.size() > maxBytes)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader r(&file);
    std::vector<CardRow> loaded;
    bool rootRead = false;
    // The prolog, blanks, comments and processing instructions are skipped. A second root element,
    // or any other token, fails the read.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartDocument() || r.isEndDocument() || ignorable(r))
            continue;
        // No document type: its entities are the way to blow a small file
        // up, and nothing of ours needs one.
        if (!r.isStartElement() || rootRead || r.name() != kRoot)
            return false;
        if (!readCards(r, loaded))
            return false;
        rootRead = true;
    }
    // hasError catches malformed XML, including anything after the root, and rootRead stays false
    // for a file without any element.
    if (r.hasError() || !rootRead)
        return false;
    // The caller's rows are replaced only here, after a complete read; on every failure they stay
    // as they were.
    rows.swap(loaded);
    return true;
}

}  // namespace brevann
