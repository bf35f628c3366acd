#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

#include "formats/v4/V4XmlElement.h"

namespace brevann {

// The XML document of a version 4 card file: its top-level elements, read
// from text and written back in the file's fixed layout.
//
// Written layout: the line `<?xml version="1.0" encoding="UTF-8"?>`, then one
// start tag, end tag or empty-element tag per line without indentation; an
// element with text but no children stays on one line (`<a>text</a>`), one
// with neither ends in " />". Lines are separated by CR LF, the last has no
// line end. Escaping: & < > as entities, quotes inside attribute values as
// &quot; and &apos;, U+00A0 as &nbsp;, and line breaks and tabs as character
// references so that each tag keeps its line. Characters XML 1.0 forbids are
// left out.
class V4XmlTree {
public:
    const std::vector<std::unique_ptr<V4XmlElement>>& elements() const { return m_elements; }
    V4XmlElement* appendElement(const QString& name);
    // The first top-level element of that name (any letter case), or nullptr.
    V4XmlElement* element(const QString& name) const;
    void clear() { m_elements.clear(); }

    // Replaces the content with the parsed bytes. Accepts "&nbsp;" besides the
    // XML entities. Text beside child elements is dropped, and so is text of
    // blanks and line breaks only (layout between tags, as other writers
    // indent); the body never needs such a text. On
    // malformed input returns false, sets error to a readable text and leaves
    // the tree empty.
    bool parse(const QByteArray& bytes, QString* error);

    QByteArray toBytes() const;

    static QString escapeText(const QString& text);
    static QString escapeAttribute(const QString& value);

private:
    std::vector<std::unique_ptr<V4XmlElement>> m_elements;
};

}  // namespace brevann
