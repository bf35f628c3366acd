#include "export/xmldata/CardsXmlExport.h"

#include "export/xmldata/CardsXmlWriter.h"
#include "services/FileError.h"
#include "store/CardFile.h"

namespace brevann {

int Export_xml(const ExportJob& job)
{
    CardFile& file = job.file;
    size_t next = 0;
    int written = 0;
    QString error;
    // Rows are read one at a time, so the bodies of a large view are never
    // all in memory.
    const bool ok = writeCardsXml(
        job.target,
        [&](CardRow& row) {
            while (next < job.cards.size()) {
                const ExportCard& card = job.cards[next];
                job.reportProgress(int(next));
                ++next;
                if (file.readCard(card.rowid, card.uid, row)) {
                    ++written;
                    return true;
                }
            }
            return false;
        },
        &error);
    if (!ok)
        throw FileError(error);
    return written;
}

}  // namespace brevann
