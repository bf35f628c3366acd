#include "import/xmldata/CardsXmlReader.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "formats/xmldata/CardsXmlFormat.h"

namespace brevann {

using namespace cardsxml;

namespace {

// A text without a null QString's meaning: an empty value is "", not NULL.
QString nonNull(const QString& text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}

std::optional<QByteArray> decodeBase64(const QString& text)
{
    // Hand-edited files may wrap the Base64 text; blanks carry nothing.
    QByteArray compact;
    compact.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            compact.append(char(c.unicode()));
    }
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QByteArray bytes = std::move(decoded.decoded);
    return bytes.isNull() ? QByteArray("") : bytes;
}

// Between elements only blanks, comments and processing instructions.
bool ignorable(const QXmlStreamReader& r)
{
    return (r.isCharacters() && r.isWhitespace()) || r.isComment() || r.isProcessingInstruction();
}

// Stops the parser with the reason, so that line and column come with it.
bool fail(QXmlStreamReader& r, const QString& reason)
{
    r.raiseError(reason);
    return false;
}

// One column element, the reader at its start tag; leaves it after the end tag.
bool readColumn(QXmlStreamReader& r, const Column& column, CardRow& row)
{
    bool isNull = false;
    bool utf16 = false;
    for (const QXmlStreamAttribute& a : r.attributes()) {
        if (a.name() == kNull && a.value() == QLatin1String("true"))
            isNull = true;
        else if (a.name() == kEncoding && a.value() == kUtf16Base64 && column.kind == Kind::Text)
            utf16 = true;
        else
            return fail(r, "unknown attribute \"" + a.name().toString() + "\"");
    }
    const QString text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (r.hasError())
        return false;
    if (isNull) {
        // A NULL has no value; one given anyway makes the file ambiguous.
        if (!text.isEmpty() || utf16)
            return fail(r, "a NULL with a value");
        return true;  // the row starts with every column NULL
    }
    switch (column.kind) {
    case Kind::Text:
        if (!utf16) {
            row.*column.text = nonNull(text);
        } else {
            const std::optional<QByteArray> bytes = decodeBase64(text);
            if (!bytes || bytes->size() % 2 != 0)
                return fail(r, "bad UTF-16 Base64 text");
            QString value(bytes->size() / 2, Qt::Uninitialized);
            for (qsizetype i = 0; i < value.size(); ++i)
                value[i] = QChar(char16_t(quint8(bytes->at(2 * i)) | (quint8(bytes->at(2 * i + 1)) << 8)));
            row.*column.text = nonNull(value);
        }
        return true;
    case Kind::Blob: {
        const std::optional<QByteArray> bytes = decodeBase64(text);
        if (!bytes)
            return fail(r, "bad Base64 text");
        row.*column.blob = *bytes;
        return true;
    }
    case Kind::Integer: {
        bool ok = false;
        const qint64 value = text.trimmed().toLongLong(&ok);
        if (!ok)
            return fail(r, "not a whole number");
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
        return fail(r, "a card element with attributes");
    bool seen[kColumnCount] = {};
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement())
            return true;
        if (ignorable(r))
            continue;
        if (!r.isStartElement())
            return fail(r, "text where a column was expected");
        int index = -1;
        for (int i = 0; i < kColumnCount; ++i)
            if (r.name() == QLatin1String(kColumns[i].name))
                index = i;
        if (index < 0)
            return fail(r, "unknown column \"" + r.name().toString() + "\"");
        if (seen[index])
            return fail(r, "column \"" + r.name().toString() + "\" given twice");
        seen[index] = true;
        if (!readColumn(r, kColumns[index], row))
            return false;
    }
    return false;  // the parser has said why
}

// The root's content, the reader at its start tag.
bool readCards(QXmlStreamReader& r, std::vector<CardRow>& rows)
{
    const QXmlStreamAttributes attributes = r.attributes();
    if (attributes.size() != 1 || attributes.first().name() != QLatin1String("version")
        || attributes.first().value() != kVersion)
        return fail(r, "not version " + kVersion + " of the card table");
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement())
            return true;
        if (ignorable(r))
            continue;
        if (!r.isStartElement() || r.name() != kCard)
            return fail(r, "something other than a card among the cards");
        CardRow row;
        if (!readCard(r, row))
            return false;
        rows.push_back(std::move(row));
    }
    return false;  // the parser has said why
}

}  // namespace

bool readCardsXml(const QString& path, std::vector<CardRow>& rows, qint64 maxBytes, QString* error)
{
    const auto failed = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("File \"") + path + QStringLiteral("\" is not a valid card table:\r\n") + reason;
        return false;
    };
    // A device or pipe could feed the parser for ever: regular files only.
    const QFileInfo info(path);
    if (!info.exists())
        return failed(QStringLiteral("the file does not exist"));
    if (!info.isFile())
        return failed(QStringLiteral("not a regular file"));
    if (info.size() > maxBytes)
        return failed(QStringLiteral("larger than %1 bytes").arg(maxBytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    QXmlStreamReader r(&file);
    std::vector<CardRow> loaded;
    bool rootRead = false;
    while (!r.atEnd() && !r.hasError()) {
        r.readNext();
        if (r.isStartDocument() || r.isEndDocument() || ignorable(r) || r.hasError())
            continue;
        // No document type: its entities are the way to blow a small file
        // up, and nothing of ours needs one.
        if (r.isDTD())
            fail(r, QStringLiteral("a document type declaration"));
        else if (rootRead)
            fail(r, QStringLiteral("something after the card table"));
        else if (!r.isStartElement() || r.name() != kRoot)
            fail(r, "the root element is not " + kRoot);
        else if (readCards(r, loaded))
            rootRead = true;
    }
    if (r.hasError())
        return failed(
            QStringLiteral("line %1, column %2: %3").arg(r.lineNumber()).arg(r.columnNumber()).arg(r.errorString()));
    if (!rootRead)
        return failed(QStringLiteral("the file holds no card table"));
    rows.swap(loaded);
    return true;
}

}  // namespace brevann
