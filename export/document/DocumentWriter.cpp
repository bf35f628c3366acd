#include "export/document/DocumentWriter.h"

namespace brevann {

void writeWholeDocument(DocumentWriter& writer, const QTextDocument& document, QIODevice& out,
                        const QString& target)
{
    writer.begin(out, target);
    writer.addPart(document);
    writer.finish();
}

}  // namespace brevann
