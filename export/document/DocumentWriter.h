#pragma once

#include <QString>

#include <memory>

class QIODevice;
class QTextDocument;

namespace brevann {

// A writer of one word-processing or web format, fed one part of the joined
// document at a time (a card's header and, unless titles only, its body), so
// that an export of many cards never holds more than one card's document
// besides what the format itself must keep until the end.
//
// A part's blocks carry their page breaks in their block format
// (QTextFormat::PageBreak_AlwaysBefore / PageBreak_AlwaysAfter); a writer
// writes one wherever a block asks for it. Pictures are the document's image
// resources; CardDocument::fromTextDocument(part).pictures gives their
// original bytes.
//
// Failures throw FileError with a text for the user that names the target.
// What a writer worked out for one part ahead of time, on another thread
// (see DocumentWriter::preparePart); each writer keeps its own kind.
class PreparedPart {
public:
    virtual ~PreparedPart() = default;
};

// Where a part stands among the others, as far as the joining knows it
// before the part is written.
struct PartPlace {
    // The part before it ends with a page break (every part but the first,
    // when the cards are joined with page breaks).
    bool followsPageBreak = false;
};

class DocumentWriter {
public:
    virtual ~DocumentWriter() = default;

    // out: the open device the document goes to (a temporary file beside the
    // target, renamed over it when everything was written). target: the name
    // the file will finally have, for files written beside it (pictures of a
    // web page) and for references to them.
    virtual void begin(QIODevice& out, const QString& target) = 0;
    // The next part, appended after the previous ones.
    virtual void addPart(const QTextDocument& part) = 0;

    // Work on a part that may be done on another thread while earlier parts
    // are being written: it reads only the part and what stays fixed from
    // begin() on, and touches nothing else of the writer. Null when there is
    // nothing to do ahead for this part (the default).
    virtual std::unique_ptr<PreparedPart> preparePart(const QTextDocument& part, const PartPlace& place) const;
    // The next part with what preparePart() gave for it (which may be null),
    // written as addPart() would write it.
    virtual void addPreparedPart(const QTextDocument& part, std::unique_ptr<PreparedPart> prepared);
    // Writes what closes the document. No part may follow.
    virtual void finish() = 0;
};

// Writes a whole document as the only part: begin, addPart, finish.
void writeWholeDocument(DocumentWriter& writer, const QTextDocument& document, QIODevice& out, const QString& target);

}  // namespace brevann
