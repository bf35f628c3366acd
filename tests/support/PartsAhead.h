#pragma once

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <vector>

#include "export/document/DocumentWriter.h"

namespace brevann::test {

// Gives the parts to a writer that has begun, each first prepared ahead as
// the joining does on the thread pool, with the place given for it; a place
// may be wrong on purpose, as the joining's foresight can be.
inline void addPartsAhead(DocumentWriter& writer, const std::vector<const QTextDocument*>& parts,
                          const std::vector<PartPlace>& places)
{
    std::vector<std::unique_ptr<PreparedPart>> prepared;
    for (size_t i = 0; i < parts.size(); ++i)
        prepared.push_back(writer.preparePart(*parts[i], places.at(i)));
    for (size_t i = 0; i < parts.size(); ++i)
        writer.addPreparedPart(*parts[i], std::move(prepared[i]));
}

// A part of plain lines, with a page break after its last block if asked.
inline std::unique_ptr<QTextDocument> plainPart(const QString& text, bool pageBreakAfter = false)
{
    auto part = std::make_unique<QTextDocument>();
    part->setPlainText(text);
    if (pageBreakAfter) {
        QTextCursor last(part->lastBlock());
        QTextBlockFormat format = last.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
        last.setBlockFormat(format);
    }
    return part;
}

}  // namespace brevann::test
