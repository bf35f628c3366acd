#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "export/join/JoinOptions.h"
#include "export/text/TextExportOptions.h"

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
// the index of each card before it is written (may be empty). The options
// are those of the writer's own dialog; other writers ignore them.
struct ExportJob {
    ExportJob(CardFile& file, const QString& target, std::vector<ExportCard> cards = {},
              std::function<void(int index)> progress = {})
        : file(file), target(target), cards(std::move(cards)), progress(std::move(progress))
    {
    }

    CardFile& file;
    QString target;
    std::vector<ExportCard> cards;
    std::function<void(int index)> progress;
    TextExportOptions text;
    JoinOptions join;
    // Empty: a plain bold title.
    HeaderMaker header;
    // The titles of cards whose body could not be read: they are written
    // without it and the export goes on.
    mutable QStringList damaged;

    void reportProgress(int index) const
    {
        if (progress)
            progress(index);
    }
};

// A writer returns the number of cards it wrote. A failure throws a UserError
// with a readable text naming the target, and leaves a file that was there
// before as it was.
using ExportWriter = int (*)(const ExportJob& job);

}  // namespace brevann
