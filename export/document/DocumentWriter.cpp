/*
 * Default behaviour for every writer: nothing is prepared ahead, so a prepared part is written by
 * plain addPart, and a whole document is one part between begin and finish.
 */
#include "export/document/DocumentWriter.h"

namespace brevann {

std::unique_ptr<PreparedPart> DocumentWriter::preparePart(const QTextDocument&, const PartPlace&) const
{
    return nullptr;
}

void DocumentWriter::addPreparedPart(const QTextDocument& part, std::unique_ptr<PreparedPart>)
{
    addPart(part);
}

void writeWholeDocument(DocumentWriter& writer, const QTextDocument& document, QIODevice& out, const QString& target)
{
    writer.begin(out, target);
    writer.addPart(document);
    writer.finish();
}

}  // namespace brevann
