/*
 * Holds the top-level elements of a document, fills them by driving V4XmlParser over bytes, and
 * writes them back one tag per line through the recursive writeElement and the shared escape
 * routine. parse builds into a local list and moves it in only on success, so a failed parse
 * leaves the tree empty.
 */
#include "formats/v4/V4XmlTree.h"

#include <QStringList>

#include "formats/v4/V4XmlParser.h"

namespace brevann {

namespace {

bool allowedInXml(char16_t c)
{
    // Below U+0020, only tab, line feed and carriage return pass. At or above it, every UTF-16
    // unit passes except U+FFFE and U+FFFF.
    return c >= 0x20 ? (c != 0xFFFE && c != 0xFFFF) : (c == u'\t' || c == u'\n' || c == u'\r');
}

QString escape(const QString& text, bool inAttribute)
{
    QString out;
    // Reserves an eighth extra, such as 80 more units for 640 characters, because entities
    // lengthen the text.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case 0x00A0:
            out += QLatin1String("&nbsp;");
            break;
        case u'\n':
            // Line breaks become references even in text, so that an element with text stays on
            // one written line.
            out += QLatin1String("&#10;");
            break;
        case u'\r':
            out += QLatin1String("&#13;");
            break;
        case u'\t':
            // Tabs and quotes need references only inside attribute values, and in text they are
            // written as they are.
            out += inAttribute ? QLatin1String("&#9;") : QLatin1String("\t");
            break;
        case u'"':
            out += inAttribute ? QLatin1String("&quot;") : QLatin1String("\"");
            break;
        case u'\'':
            out += inAttribute ? QLatin1String("&apos;") : QLatin1String("'");
            break;
        default:
            if (allowedInXml(c))
                out += ch;
        }
    }
    return out;
}

void writeElement(const V4XmlElement& e, QStringList& lines)
{
    QString tag = u'<' + e.name();
    for (const auto& a : e.attributes())
        tag += u' ' + a.first + QLatin1String("=\"") + V4XmlTree::escapeAttribute(a.second) + u'"';
    // Children win over text: an element with both writes only its children, and one with neither
    // ends in " />".
    if (!e.children().empty()) {
        lines << tag + u'>';
        for (const auto& c : e.children())
            writeElement(*c, lines);
        lines << QLatin1String("</") + e.name() + u'>';
    } else if (!e.text().isEmpty()) {
        lines << tag + u'>' + V4XmlTree::escapeText(e.text()) + QLatin1String("</") + e.name() + u'>';
    } else {
        lines << tag + QLatin1String(" />");
    }
}

}  // namespace

V4XmlElement* V4XmlTree::appendElement(const QString& name)
{
    m_elements.push_back(std::make_unique<V4XmlElement>(name));
    return m_elements.back().get();
}

V4XmlElement* V4XmlTree::element(const QString& name) const
{
    for (const auto& e : m_elements) {
        if (e->name().compare(name, Qt::CaseInsensitive) == 0)
            return e.get();
    }
    return nullptr;
}

QString V4XmlTree::escapeText(const QString& text)
{
    return escape(text, false);
}

QString V4XmlTree::escapeAttribute(const QString& value)
{
    return escape(value, true);
}

bool V4XmlTree::parse(const QByteArray& bytes, QString* error)
{
    m_elements.clear();
    V4XmlParser parser(bytes);
    std::vector<std::unique_ptr<V4XmlElement>> top;
    while (parser.nextChild()) {
        top.push_back(std::make_unique<V4XmlElement>(parser.name()));
        parser.readInto(*top.back());
    }
    if (parser.failed()) {
        if (error)
            *error = parser.errorText();
        return false;
    }
    m_elements = std::move(top);
    return true;
}

QByteArray V4XmlTree::toBytes() const
{
    QStringList lines{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")};
    for (const auto& e : m_elements)
        writeElement(*e, lines);
    // Lines are joined by CR LF, so the last line gets no line end.
    return lines.join(QLatin1String("\r\n")).toUtf8();
}

}  // namespace brevann
