/*
 * Wraps a QXmlStreamReader and counts element depth, so callers walk elements with nextChild and
 * then either readInto a tree or skip each one. Every token passes through next, which raises an
 * error past the depth limit and turns any error into Invalid, so each reading loop stops at the
 * first error.
 */
#include "formats/v4/V4XmlParser.h"

#include "formats/v4/V4XmlElement.h"

namespace brevann {

namespace {

// Deeper trees are no card files.
constexpr int maxDepth = 512;

// True for blanks that hold a line break, like "\n  " between indented tags, while "  " alone is
// kept as text.
bool isLayoutOnly(const QString& text)
{
    return text.trimmed().isEmpty() && (text.contains(u'\n') || text.contains(u'\r'));
}

}  // namespace

// The no-break space is the one HTML entity the files use; XML does not
// declare it, and outside markup "&nbsp;" can be nothing else.
struct V4XmlParser::Resolver : QXmlStreamEntityResolver {
    QString resolveUndeclaredEntity(const QString& name) override
    {
        return name == QLatin1String("nbsp") ? QString(QChar(0x00A0)) : QString();
    }
};

// m_resolver is declared before m_reader, so it is built first and destroyed last, and it outlives
// the reader that uses it.
V4XmlParser::V4XmlParser(const QByteArray& bytes) : m_resolver(std::make_unique<Resolver>()), m_reader(bytes)
{
    m_reader.setEntityResolver(m_resolver.get());
}

V4XmlParser::V4XmlParser(QIODevice* device) : m_resolver(std::make_unique<Resolver>()), m_reader(device)
{
    m_reader.setEntityResolver(m_resolver.get());
}

V4XmlParser::~V4XmlParser() = default;

QXmlStreamReader::TokenType V4XmlParser::next()
{
    const QXmlStreamReader::TokenType token = m_reader.readNext();
    // The 513th nested start tag sets an error, which the return below reports as Invalid.
    if (token == QXmlStreamReader::StartElement && ++m_depth > maxDepth)
        m_reader.raiseError(QStringLiteral("elements nested too deeply"));
    else if (token == QXmlStreamReader::EndElement)
        --m_depth;
    return m_reader.hasError() ? QXmlStreamReader::Invalid : token;
}

bool V4XmlParser::nextChild()
{
    for (;;) {
        switch (next()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    }
}

void V4XmlParser::readInto(V4XmlElement& e)
{
    for (const QXmlStreamAttribute& a : m_reader.attributes())
        e.setAttribute(a.qualifiedName().toString(), a.value().toString());
    QString text;
    for (;;) {
        switch (next()) {
        case QXmlStreamReader::StartElement:
            // Text read before a child is dropped here, and once a child exists further text is
            // not gathered, so only the text of a childless element survives.
            text.clear();
            readInto(*e.appendChild(name()));
            if (failed())
                return;
            break;
        case QXmlStreamReader::Characters:
            if (e.children().empty())
                text += m_reader.text();
            break;
        case QXmlStreamReader::EndElement:
            e.setText(isLayoutOnly(text) ? QString() : text);
            return;
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::Invalid:
            return;
        default:
            break;
        }
    }
}

void V4XmlParser::skip()
{
    // This is called after a start tag, when m_depth already counts that element. Its end tag
    // brings m_depth below this value and ends the loop.
    const int depth = m_depth;
    while (m_depth >= depth) {
        const QXmlStreamReader::TokenType token = next();
        if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
            return;
    }
}

QString V4XmlParser::errorText() const
{
    return QStringLiteral("Invalid XML in line %1, column %2: %3")
        .arg(m_reader.lineNumber())
        .arg(m_reader.columnNumber())
        .arg(m_reader.errorString());
}

}  // namespace brevann
