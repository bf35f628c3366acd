#pragma once

#include <QByteArrayView>

#include <QString>
#include <QStringList>

namespace brevann {

// Every "'" doubled, for a text placed inside an SQL string literal.
QString quoteSql(const QString& text);

// Every "&" doubled, so a caption shows the character instead of an access key.
QString escapeAmpersands(const QString& text);

// The part of text before / after the first occurrence of marker, found
// without regard to case; empty when marker does not occur (or is empty).
QString textBefore(const QString& text, const QString& marker);
QString textAfter(const QString& text, const QString& marker);

// 1-based position of needle in text, searching from the 1-based position
// start (0 or 1 search the whole text); 0 when absent. Case-sensitive.
int posFrom(const QString& needle, const QString& text, int start);

// First 1-based position where word stands between a blank (U+0020) or the
// text start and a blank or the text end; 0 when there is none.
int posWholeWord(const QString& word, const QString& text);

// Bytes the lines take when saved as text in the legacy single-byte code page
// with CR LF line breaks: one byte per UTF-16 code unit plus two per line.
qint64 stringsByteSize(const QStringList& lines);

// The number with the current locale's group separators and no decimals.
QString formatThousands(qint64 value);

// Every "^[1]^" in templ replaced by value.
QString replacePlaceholder(const QString& templ, const QString& value);

// Removes the entries that are exactly empty, keeping the order of the rest.
void removeEmptyLines(QStringList& lines);

// True when text reads as a decimal number with '.' as decimal separator, or
// else with ','. Accepted: optional sign, digits with at most one decimal
// separator (at least one digit in all), optional exponent "e"/"E" with
// optional sign and digits. Characters up to U+0020 around the number are
// ignored; no thousands separators, no other blanks.
bool tryParseFloatAnySeparator(const QString& text);

// A CRC-32 over the UTF-16 code units of text, without initial or final
// inversion, as 32 upper-case hexadecimal digits padded with zeros.
QString pathHash(const QString& text);

// A new braced upper-case GUID, 38 characters.
QString newGuid();

// " (64 bit)" or " (32 bit)", after the build's pointer size.
QString platformSuffix();

// Windows-1252 decoded by our own table (the old Windows programs' code
// page, also where no converter is at hand): bytes 0x80-0x9F differ from
// Latin-1, and the five the code page leaves unassigned become U+FFFD.
QString decodeWindows1252(QByteArrayView bytes);

// The text without the blanks and control characters at either end: what
// the engine and the card list treat as nothing (an empty title).
QString trimBlanksAndControls(const QString& text);

// Every C0 control character (U+0000-U+001F) and DEL (U+007F) replaced by a
// blank: a title read from a file stays one line, and a NUL in it cannot
// cut it short where it reaches C strings.
QString blankControls(const QString& text);

}  // namespace brevann
