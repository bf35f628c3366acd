#pragma once

#include <QString>

class QTextDocument;

namespace brevann {

// A quick reader for the HTML the card editor stores (Qt's own rich-text
// HTML) in its most common shape: plain paragraphs of text, styled runs,
// line breaks and pictures. Each distinct body and run style is read once by
// Qt's HTML reader, on a sample, and the formats it gives are reused for
// every paragraph and run of that style, so the document comes out as
// QTextDocument::setHtml() makes it, several times faster.
//
// Anything outside that shape (lists, tables, links, aligned or indented
// paragraphs, other markup) is left to setHtml(): the reader then returns
// false and has not touched the document.
class StoredHtmlReader {
public:
    // Fills document (already cleared; its picture resources stay) from html.
    static bool read(const QString& html, QTextDocument& document);
};

}  // namespace brevann
