#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <memory>

class QIODevice;

namespace brevann {

class V4XmlElement;

// Reads the elements of a version 4 document from bytes or a device, one
// element at a time, so a caller may build the whole tree or only the card
// at hand. Accepts "&nbsp;" besides the XML entities, as the writer of these
// files uses it. Deeper nesting than any card file has is an error, which
// keeps the recursive reader and writer safe.
class V4XmlParser {
public:
    explicit V4XmlParser(const QByteArray& bytes);
    explicit V4XmlParser(QIODevice* device);
    ~V4XmlParser();
    V4XmlParser(const V4XmlParser&) = delete;
    V4XmlParser& operator=(const V4XmlParser&) = delete;

    // Moves to the next child element of the element last entered (of the
    // document at first) and enters it; false at the end of that element or
    // of the document, or on an error.
    bool nextChild();
    // The name of the element just entered.
    QString name() const { return m_reader.name().toString(); }

    // Reads the element just entered through its end tag into e: attributes,
    // children, and its text when it has no children. Text beside child
    // elements is dropped, and so is text of blanks and line breaks only
    // (layout between tags, as other writers indent).
    void readInto(V4XmlElement& e);
    // Passes over the element just entered through its end tag.
    void skip();

    bool failed() const { return m_reader.hasError(); }
    // True when the input ended before the document did.
    bool endedEarly() const { return m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError; }
    // "Invalid XML in line L, column C: why".
    QString errorText() const;

private:
    struct Resolver;

    QXmlStreamReader::TokenType next();

    std::unique_ptr<Resolver> m_resolver;
    QXmlStreamReader m_reader;
    int m_depth = 0;
};

}  // namespace brevann
