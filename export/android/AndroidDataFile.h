#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace brevann {

// How the phone's copy of a card file is written.
struct AndroidDataFileJob {
    QString source;  // the open card file
    QString key;     // its password text; empty for a plain file
    QString target;  // the ".qvmdbs" file, replaced only when the copy is whole
    // The `modified` every card gets: the export time. Empty keeps each
    // card's own value (an export inside a synchronisation).
    QString modifiedStamp;
    // Told the number of cards once, then each card's index before it is
    // rewritten (may be empty).
    std::function<void(int count)> started;
    std::function<void(int index)> progress;
    // The titles of cards whose body could not be rendered: they keep the
    // plain text the file holds, without HTML, and the copy goes on.
    mutable QStringList damaged;
};

// Writes the phone's copy: the whole card file copied through its own
// connection (the open one is only read), always unprotected, every body
// replaced by its plain text and HTML renderings, then compacted. The copy
// is built beside the target under a private name and renamed over it when
// complete, so a failure leaves an earlier target as it was. A card whose
// body cannot be rendered does not stop the copy: its title goes to
// job.damaged. Returns the number of cards; throws FileError (DbError for
// the card file) naming the file and the reason.
int writeAndroidDataFile(const AndroidDataFileJob& job);

}  // namespace brevann
