/*
 * Builds a version 4 card file in memory from the job's cards, adds every group of the card file,
 * then saves the whole file to the target in one call.
 */
#include "export/v4/V4Export.h"

#include "export/v4/V4CardWriter.h"
#include "formats/v4/V4CardFile.h"
#include "services/FileError.h"
#include "store/CardFile.h"
#include "store/StoredText.h"

namespace brevann {

int Export_qvmx(const ExportJob& job)
{
    CardFile& file = job.file;
    tCardFile out;
    int written = 0;
    for (int i = 0; i < int(job.cards.size()); ++i) {
        job.reportProgress(i);
        CardRow row;
        if (!file.readCardByUid(job.cards[size_t(i)].uid, row))
            continue;
        // The title goes into the file as shown, without the guard the store keeps on it.
        row.title = shownText(row.title);
        addV4Card(out.Cards(), row);
        ++written;
    }
    for (const CardFile::Group& group : file.groups()) {
        QStringList members;
        file.forEachListRow([&members](const CardListRow& r) { members << r.uid.toString(); }, false, group.uid);
        // The members are all rows of the group; addV4Group keeps only those written above.
        addV4Group(out.Groups(), out.Cards(), shownText(group.title), members);
    }
    QString error;
    if (!out.save(job.target, &error))
        throw FileError(error);
    return written;
}

}  // namespace brevann
