#pragma once

#include <QString>

namespace brevann {

// android_export: the phone's copy of FILE (copy, every body rendered as
// text and HTML, compaction) against a raw online backup of the same file,
// in the format of brevann-bench run; 1 when FILE cannot be opened.
int benchAndroidExport(const QString& path);

}  // namespace brevann
