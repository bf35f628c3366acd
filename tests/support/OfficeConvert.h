#pragma once

#include <QString>
#include <QStringList>

namespace brevann::test {

// Converts file with LibreOffice (`soffice --headless --convert-to format`)
// into outDir, using a profile folder of its own inside outDir so that runs
// never share or touch a user's profile. format is what --convert-to takes
// ("pdf", "txt:Text", ...). Returns the converted file's path, or an empty
// string with *error saying why (soffice missing, timed out, no output).
QString convertWithOffice(const QString& file, const QString& format, const QString& outDir, QString* error);

// The text pdftotext reads from a PDF, pages separated by form feeds; empty
// with *error on failure. layout keeps the lines in the order they stand on
// the page (pdftotext -layout) rather than in reading flow.
QString pdfText(const QString& pdf, QString* error, bool layout = false);

// The images `pdfimages -list` finds in a PDF, one line each ("page num type
// width height ..."); *error says why when the tool failed.
QStringList pdfImages(const QString& pdf, QString* error);

}  // namespace brevann::test
