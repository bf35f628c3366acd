#pragma once

#include <QString>

namespace brevann {

// export_txt, and export_html / export_rtf / export_docx for each of those
// formats that has a writer, over every card of FILE, each against a raw
// read of every body column of the same rows plus writing as many bytes as
// the export wrote; in the format of brevann-bench run. 1 when FILE cannot
// be opened.
int runExportBench(const QString& path);

}  // namespace brevann
