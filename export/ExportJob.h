#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace brevann {

class CardFile;

// One card to write: the row id finds its row at once, the uid proves the
// row still holds that card.
struct ExportCard {
    qint64 rowid = 0;
    QString uid;
};

// What every writer gets: the open card file, the target file, the cards in
// the order they are written (the caller's list order), and a callback told
// the index of each card before it is written (may be empty).
struct ExportJob {
    CardFile& file;
    QString target;
    std::vector<ExportCard> cards;
    std::function<void(int index)> progress;

    void reportProgress(int index) const
    {
        if (progress)
            progress(index);
    }
};

// A writer returns the number of cards it wrote. A failure throws DbError
// with a readable text naming the target, and leaves a file that was there
// before as it was.
using ExportWriter = int (*)(const ExportJob& job);

}  // namespace brevann
