#pragma once

#include <QHash>
#include <QList>
#include <QTextListFormat>

class QTextList;
class QXmlStreamWriter;

namespace brevann::docx {

// The lists of the document: each list of a part becomes a numbering
// instance of its own, so that numbers start again with every list as they
// do on screen.
class DocxNumbering {
public:
    // The lists of the previous part are done with (their objects may be
    // reused by the next part's lists).
    void beginPart() { m_current.clear(); }
    // The numbering instance of a list of the current part (from 1).
    int numIdFor(const QTextList* list);

    bool isEmpty() const { return m_formats.isEmpty(); }
    // word/numbering.xml
    void write(QXmlStreamWriter& xml) const;

private:
    QHash<const QTextList*, int> m_current;
    QList<QTextListFormat::Style> m_formats;  // by numId - 1
};

}  // namespace brevann::docx
