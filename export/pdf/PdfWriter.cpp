#include "export/pdf/PdfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QHash>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextImageFormat>

#include <memory>

#include "document/CardDocument.h"
#include "export/print/PageSetup.h"
#include "export/print/PrintLayout.h"
#include "services/FileError.h"

namespace brevann {

namespace {

constexpr int kResolution = 300;

struct ImageRun {
    int position;
    int length;
    QTextImageFormat format;
};

// Cards name their pictures on their own, so two cards may both have an
// "image1": each part's pictures get names of their own in the whole.
void renamePictures(QTextDocument& part, const QHash<QString, QString>& names)
{
    QList<ImageRun> runs;
    for (QTextBlock block = part.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const auto name = names.constFind(format.name());
            if (name == names.constEnd())
                continue;
            format.setName(*name);
            runs.append({fragment.position(), fragment.length(), format});
        }
    }
    for (const ImageRun& run : runs) {
        QTextCursor cursor(&part);
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
}

void keepPageBreak(QTextCursor cursor, const QTextBlockFormat& from)
{
    if (from.pageBreakPolicy() == QTextFormat::PageBreak_Auto)
        return;
    QTextBlockFormat format;
    format.setPageBreakPolicy(from.pageBreakPolicy() | cursor.blockFormat().pageBreakPolicy());
    cursor.mergeBlockFormat(format);
}

}  // namespace

void PdfWriter::begin(QIODevice& out, const QString& target)
{
    m_out = &out;
    m_target = target;
    m_document.clear();
    m_document.setUndoRedoEnabled(false);
    m_parts = 0;
    // One edit for all the parts: the document looks its frames (every
    // card's tables) over at the end of each edit, which for one edit per
    // part grew with the square of the cards.
    m_edit = QTextCursor(&m_document);
    m_edit.beginEditBlock();
}

void PdfWriter::addPart(const QTextDocument& part)
{
    const std::unique_ptr<QTextDocument> copy(part.clone());
    QHash<QString, QString> names;
    for (CardPicture picture : CardDocument::picturesOf(part)) {
        const QString name = QStringLiteral("part%1/%2").arg(m_parts).arg(picture.name);
        names.insert(picture.name, name);
        picture.name = name;
        CardDocument::addPicture(m_document, picture);
    }
    renamePictures(*copy, names);

    if (m_parts == 0)
        m_document.setDefaultFont(part.defaultFont());
    QTextCursor cursor(m_edit);
    cursor.movePosition(QTextCursor::End);
    // A fresh paragraph, not one that takes over the format (and so the
    // page break) of the previous part's last paragraph.
    if (m_parts > 0)
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    const int start = cursor.position();
    cursor.insertFragment(QTextDocumentFragment(copy.get()));
    // Inserting merges the part's first and last paragraphs into the ones
    // around them; their page breaks must survive that.
    QTextCursor first(&m_document);
    first.setPosition(start);
    QTextBlockFormat firstFormat = copy->begin().blockFormat();
    // List membership stays as the insertion made it.
    firstFormat.clearProperty(QTextFormat::ObjectIndex);
    first.mergeBlockFormat(firstFormat);
    keepPageBreak(cursor, copy->lastBlock().blockFormat());
    ++m_parts;
}

void PdfWriter::finish()
{
    m_edit.endEditBlock();
    m_edit = QTextCursor();
    QPdfWriter pdf(m_out);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(kResolution);
    pdf.setCreator(QStringLiteral("Brevann"));
    // Made for the PDF alone: laid out as it is, not copied first. Its
    // layout lets go of the PDF device before the device goes.
    const int pages = printOwnDocument(m_document, pdf, PageSetup::load());
    m_document.documentLayout()->setPaintDevice(nullptr);
    m_document.clear();
    if (pages == 0)
        throw FileError::writeFailed(m_target, QStringLiteral("the PDF could not be started."));
}

}  // namespace brevann
