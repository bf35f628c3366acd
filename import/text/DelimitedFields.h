#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace brevann {

// Splits one record into its fields. delimiter separates fields; quote (a
// null QChar for none) encloses a field that may hold delimiters, blanks,
// line breaks and doubled quotes standing for one. Blanks stay inside a
// field, but leading control characters are skipped and an unquoted field
// ends at a control character as well as at the delimiter; so two delimiters
// in a row give an empty field, a delimiter at the very end gives an empty
// last field, and with TAB as delimiter several TABs count as one. Any text
// "^`~" comes out as a blank (blanks travel through the split in that form).
QStringList splitDelimitedFields(const QString& record, QChar delimiter, QChar quote);

// Cuts text into records: CR LF, LF or CR ends a record unless it lies
// inside a quoted field (that field keeps the line break as written).
// Records that are exactly empty are dropped; records of blanks stay. An
// unterminated quoted field runs to the end of the text.
QStringList splitDelimitedRecords(const QString& text, QChar delimiter, QChar quote);

}  // namespace brevann
