#include "import/vcard/VCardReader.h"

#include <QFile>
#include <QStringDecoder>

#include "import/text/TextDecoding.h"
#include "services/FileHelpers.h"
#include "services/TimeStamps.h"

namespace brevann {

namespace {

const QByteArray kBegin = "BEGIN:VCARD";
const QByteArray kEnd = "END:VCARD";
const QString kCrLf = QStringLiteral("\r\n");

// Splits at CR LF, LF or a lone CR. Files from some phones end lines with
// CR CR LF, which gives an empty line after each line; empty lines carry
// nothing, so that does no harm.
QList<QByteArray> physicalLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype n = bytes.size();
    qsizetype i = start;
    while (i < n) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.append(bytes.mid(start, i - start));
            i += (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

// The part before the first ':' that is not inside double quotes; the whole
// line when there is none.
qsizetype headLength(const QByteArray& line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return -1;
}

bool headSaysQuotedPrintable(const QByteArray& line)
{
    const qsizetype len = headLength(line);
    return len > 0 && line.left(len).toUpper().contains("QUOTED-PRINTABLE");
}

// Joins the physical lines into logical ones: a quoted-printable value that
// ends in '=' goes on in the next line as it stands (a soft line break), and
// a line that begins with a blank or a tab continues the line before without
// that first character (folding). Empty lines are dropped, but not before
// they could end a soft line break.
QList<QByteArray> logicalLines(const QList<QByteArray>& physical)
{
    QList<QByteArray> lines;
    bool lastIsQuotedPrintable = false;
    for (const QByteArray& line : physical) {
        if (!lines.isEmpty() && lastIsQuotedPrintable && lines.last().endsWith('=') && line != kEnd) {
            lines.last().chop(1);
            lines.last().append(line);
            continue;
        }
        if (line.isEmpty())
            continue;
        // The frame lines take no continuation: a stray indented line must
        // not hide the end of a contact.
        if (!lines.isEmpty() && (line[0] == ' ' || line[0] == '\t') && lines.last() != kBegin && lines.last() != kEnd) {
            lines.last().append(line.mid(1));
            continue;
        }
        lines.append(line);
        lastIsQuotedPrintable = headSaysQuotedPrintable(line);
    }
    return lines;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// '=' and two hexadecimal digits give one byte; any other '=' stays as it is,
// except a final one, which is a soft line break.
QByteArray decodeQuotedPrintable(const QByteArray& in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '=') {
            if (i + 1 == in.size())
                break;
            if (i + 2 < in.size()) {
                const int hi = hexValue(in[i + 1]);
                const int lo = hexValue(in[i + 2]);
                if (hi >= 0 && lo >= 0) {
                    out.append(char(hi * 16 + lo));
                    i += 2;
                    continue;
                }
            }
        }
        out.append(in[i]);
    }
    return out;
}

// Imported text stays Unicode: converting it to an 8-bit code page before it
// enters a card would lose every character the code page lacks. A value
// without a (usable) CHARSET is UTF-8 when it reads as UTF-8; else it was
// written by a Windows program in the user's code page, as vCard 2.1 files
// of phones and mail programs often are.
QString decodeText(const QByteArray& bytes, const QByteArray& charset, const QByteArray& codePage)
{
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) {
            const QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    return decodeTextBytes(bytes, codePage);
}

// A file in UTF-16 (by its byte-order mark, or a first line "BEGIN..." with
// every other byte zero) as UTF-8; any other file as it is.
QByteArray asUtf8(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return decodeTextBytes(bytes).toUtf8();
    if (bytes.size() >= 2 && (bytes[0] == 0) != (bytes[1] == 0)) {
        QStringDecoder decoder(bytes[1] == 0 ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        return QString(decoder.decode(bytes)).toUtf8();
    }
    return bytes;
}

struct Head {
    QString text;  // name and the parameters kept for the body line
    QByteArray charset;
    bool quotedPrintable = false;
    bool base64 = false;
};

QList<QByteArray> splitParameters(const QByteArray& head)
{
    QList<QByteArray> parts;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < head.size(); ++i) {
        if (head[i] == '"') {
            quoted = !quoted;
        } else if (head[i] == ';' && !quoted) {
            parts.append(head.mid(start, i - start));
            start = i + 1;
        }
    }
    parts.append(head.mid(start));
    return parts;
}

// Encoding and charset parameters say how to read the value and are not
// shown; the others stay, so "TEL;CELL" keeps telling what kind of number it
// is.
Head parseHead(const QByteArray& head)
{
    Head result;
    const QList<QByteArray> parts = splitParameters(head);
    QByteArray kept = parts.first();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray& part = parts[i];
        const QByteArray upper = part.trimmed().toUpper();
        if (upper.startsWith("CHARSET=")) {
            result.charset = part.trimmed().mid(8);
            if (result.charset.startsWith('"') && result.charset.endsWith('"') && result.charset.size() >= 2)
                result.charset = result.charset.mid(1, result.charset.size() - 2);
            continue;
        }
        const QByteArray encoding = upper.startsWith("ENCODING=") ? upper.mid(9) : upper;
        if (encoding == "QUOTED-PRINTABLE") {
            result.quotedPrintable = true;
            continue;
        }
        // vCard 2.1 also names an encoding bare: "PHOTO;JPEG;B:".
        if (encoding == "BASE64" || encoding == "B") {
            result.base64 = true;
            continue;
        }
        if (upper.startsWith("ENCODING=") || encoding == "8BIT" || encoding == "7BIT")
            continue;
        kept += ';' + part;
    }
    result.text = QString::fromUtf8(kept);
    result.text.replace(QLatin1String("N;"), QLatin1String("N:"));
    result.text.replace(QLatin1String("TEL;"), QLatin1String("TEL:"));
    return result;
}

// Replaces every pair "first second" by first, left to right without
// overlaps, stepping over escaped characters so that "\;" never pairs.
QString collapsePairs(const QString& text, QChar first, QChar second)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            out.append(c);
            out.append(text[++i]);
        } else if (c == first && i + 1 < text.size() && text[i + 1] == second) {
            out.append(c);
            ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

// Line breaks inside a value (from "=0D=0A" or a bare LF) become CR LF, the
// line end of the card body.
QString normalizeLineBreaks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += kCrLf;
        } else if (c == u'\n') {
            out += kCrLf;
        } else {
            out.append(c);
        }
    }
    return out;
}

// vCard 3.0 and 4.0 escape '\', ';', ',' and line breaks (and some writers
// ':'); 2.1 only knows "\;", and a backslash there is usually meant as one
// (a Windows path). Unknown escapes are kept as they stand.
QString unescape(const QString& text, bool version21, const QString& lineBreak)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\' || i + 1 == text.size()) {
            out.append(c);
            continue;
        }
        const QChar next = text[i + 1];
        if (next == u';') {
            out.append(next);
            ++i;
        } else if (version21) {
            out.append(c);
        } else if (next == u'\\' || next == u',' || next == u':') {
            out.append(next);
            ++i;
        } else if (next == u'n' || next == u'N') {
            out += lineBreak;
            ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

// The structured name's parts, unescaped, joined by single blanks, family
// name first, empty parts left out.
QString titleFromName(const QString& value, bool version21)
{
    QStringList parts;
    QString part;
    auto flush = [&] {
        const QString cleaned = unescape(part, version21, QStringLiteral(" ")).simplified();
        if (!cleaned.isEmpty())
            parts.append(cleaned);
        part.clear();
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            part.append(c);
            part.append(value[++i]);
        } else if (c == u';') {
            flush();
        } else {
            part.append(c);
        }
    }
    flush();
    return parts.join(u' ');
}

bool isBase64Line(const QByteArray& line)
{
    for (const char c : line) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
            || c == '/' || c == '=' || c == ' ' || c == '\t';
        if (!ok)
            return false;
    }
    return true;
}

struct Contact {
    QString title;
    QString formattedName;  // the title when the contact has no usable "N"
    QString body;
    bool version21 = false;
    bool inBase64 = false;  // unfolded base64 lines may follow
    // Inside a contact embedded in a property value (a 2.1 AGENT): its lines
    // belong to that value, and its name and end are not the contact's.
    int embedded = 0;
};

}  // namespace

VCardResult readVCardText(const QByteArray& bytes, const QDateTime& fileTime, const QByteArray& codePage)
{
    VCardResult result;
    const QString modified = formatTimestamp(fileTime);
    bool open = false;
    Contact contact;

    for (const QByteArray& line : logicalLines(physicalLines(asUtf8(bytes)))) {
        // Real files write "BEGIN:vCard" as well.
        if (line.compare(kBegin, Qt::CaseInsensitive) == 0) {
            // A begin line inside an open contact (a 2.1 AGENT) does not
            // start a new one: what follows belongs to the property before.
            if (open)
                ++contact.embedded;
            open = true;
            contact.inBase64 = false;
            continue;
        }
        if (!open)
            continue;
        if (line.compare(kEnd, Qt::CaseInsensitive) == 0 && contact.embedded > 0) {
            --contact.embedded;
            contact.inBase64 = false;
            continue;
        }
        if (line.compare(kEnd, Qt::CaseInsensitive) == 0) {
            // "N" is optional since vCard 4: such a contact is named by "FN"
            // rather than lost.
            QString title = contact.title.trimmed();
            if (title.isEmpty())
                title = contact.formattedName;
            if (!title.isEmpty()) {
                ImportedCard card;
                card.title = title;
                card.plainText = contact.body;
                card.modified = modified;
                result.cards.append(card);
            }
            contact = Contact();
            open = false;
            continue;
        }
        if (contact.inBase64 && isBase64Line(line))
            continue;
        contact.inBase64 = false;
        // The embedded contact's lines stand indented under the property.
        const QString indent = contact.embedded > 0 ? QStringLiteral("  ") : QString();

        const qsizetype headLen = headLength(line);
        if (headLen < 0) {
            // Not a property: kept as a text line like any other.
            const QString text = normalizeLineBreaks(decodeText(line, {}, codePage));
            if (!text.trimmed().isEmpty())
                contact.body += indent + text + kCrLf;
            continue;
        }
        const QByteArray headBytes = line.left(headLen);
        if (headBytes.compare("VERSION", Qt::CaseInsensitive) == 0) {
            if (contact.embedded == 0)
                contact.version21 = line.mid(headLen + 1).trimmed() == "2.1";
            continue;
        }
        const Head head = parseHead(headBytes);
        if (head.base64) {
            contact.inBase64 = true;
            continue;
        }
        QByteArray valueBytes = line.mid(headLen + 1);
        if (head.quotedPrintable)
            valueBytes = decodeQuotedPrintable(valueBytes);
        const QString value = decodeText(valueBytes, head.charset, codePage);

        QString text = head.text + u':' + value;
        text = collapsePairs(text, u';', u';');
        text = collapsePairs(text, u';', u';');
        text = collapsePairs(text, u':', u';');
        text = unescape(normalizeLineBreaks(text), contact.version21, kCrLf);
        if (!text.isEmpty())
            contact.body += indent + text + kCrLf;
        if (contact.embedded > 0)
            continue;

        // The name property gives the title (the last one when there are
        // several); its parameters, such as LANGUAGE=, are no part of it.
        QByteArray name = splitParameters(headBytes).first().trimmed().toUpper();
        if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
            name = name.mid(dot + 1);
        if (name == "N")
            contact.title = titleFromName(value, contact.version21);
        else if (name == "FN")
            contact.formattedName = unescape(value, contact.version21, QStringLiteral(" ")).simplified();
    }
    result.truncated = open;
    return result;
}

VCardResult readVCardFile(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        VCardResult result;
        result.ok = false;
        result.error = fileNotFoundText(path);
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        VCardResult result;
        result.ok = false;
        result.error =
            QStringLiteral("Can not read file \"") + path + QStringLiteral("\":") + kCrLf + file.errorString();
        return result;
    }
    return readVCardText(file.readAll(), fileTime(path), windowsCodePageFor(QLocale::system()));
}

}  // namespace brevann
