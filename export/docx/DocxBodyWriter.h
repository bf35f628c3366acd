#pragma once

#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>
#include <QTextFrame>

#include <optional>

#include "document/CardDocument.h"

class QTextBlock;
class QTextDocument;
class QTextImageFormat;
class QTextTable;
class QTextTableCell;
class QXmlStreamWriter;

namespace brevann::docx {

class DocxMedia;
class DocxNumbering;
class DocxRelations;

// Writes the content of w:body, one part at a time: paragraphs with their
// runs, lists, tables, pictures and hyperlinks. What must be unique in the
// whole document (drawing ids, relationships, numbering instances) is
// counted across parts.
class DocxBodyWriter {
public:
    DocxBodyWriter(QXmlStreamWriter& xml, DocxRelations& relations, DocxNumbering& numbering, DocxMedia& media);

    void writePart(const QTextDocument& part);
    // An empty paragraph that starts a new page (before a table that asks for one).
    void writePageBreakParagraph();
    // An empty paragraph; what the body or a table cell needs when it would
    // otherwise not end with one.
    void writeEmptyParagraph();
    // True once any paragraph or table went out.
    bool wroteContent() const { return m_wroteContent; }

    // True when what was written last asks for a page break before whatever
    // comes next.
    bool breakBeforeNext() const { return m_breakBeforeNext; }
    // Carries on after content written elsewhere (a part written ahead by a
    // writer of its own, which counted nothing across parts): its page break
    // at the end and whether it held anything.
    void continueAfter(bool breakBeforeNext, bool wroteContent)
    {
        m_breakBeforeNext = breakBeforeNext;
        m_wroteContent = m_wroteContent || wroteContent;
    }

    // True when writing the part needs nothing that is counted across parts:
    // no list, no hyperlink, no picture.
    static bool standsAlone(const QTextDocument& part);

private:
    struct Picture {
        QString relationId;  // empty: not a picture that can be written
        QSize size;          // in pixels, as the picture itself is
    };

    // Both return true when the last thing written was a paragraph.
    bool writeFrame(const QTextFrame* frame);
    bool writeFlow(QTextFrame::iterator it);
    void writeTable(const QTextTable* table);
    void writeCell(const QTextTableCell& cell, int gridWidth, bool continued);
    void writeBlock(const QTextBlock& block);
    void writeText(const QString& text);
    // One w:t, keeping its blanks where a reader would otherwise drop them.
    void writeTextElement(const QString& text);
    void writeImage(const QTextImageFormat& format);
    Picture pictureFor(const QString& name);
    QString hyperlinkId(const QString& href);

    QXmlStreamWriter& m_xml;
    DocxRelations& m_relations;
    DocxNumbering& m_numbering;
    DocxMedia& m_media;
    int m_drawingId = 0;
    bool m_wroteContent = false;
    // A break after a paragraph or table is written as a break before the
    // next one: the last card's break would only add an empty page.
    bool m_breakBeforeNext = false;

    // The part being written.
    const QTextDocument* m_part = nullptr;
    qreal m_basePoints = 0;
    std::optional<QList<CardPicture>> m_partPictures;  // read when the first picture is met
    QHash<QString, Picture> m_pictures;
    QHash<QString, QString> m_hyperlinks;  // over the whole document: one relationship per address
};

}  // namespace brevann::docx
