#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>

namespace brevann {

// The code page Windows programs of the locale's language save text in
// ("windows-1251" for Russian, "windows-1253" for Greek, "Shift_JIS" for
// Japanese, ...); "windows-1252" for the Western languages and any other.
QByteArray windowsCodePageFor(const QLocale& locale);

// Bytes in the code page named (by windowsCodePageFor); Windows-1252 by our
// own table where this system has no converter for it.
QString decodeCodePage(QByteArrayView bytes, const QByteArray& codePage);

// Turns a text file's bytes into Unicode: a byte-order mark selects UTF-8,
// UTF-16 LE or UTF-16 BE (the mark itself is dropped); without one the bytes
// are UTF-8 when they are valid UTF-8, else text in the code page given (by
// default the one of the system's language). Never fails: any bytes give
// some text.
QString decodeTextBytes(const QByteArray& bytes, const QByteArray& codePage = windowsCodePageFor(QLocale::system()));

}  // namespace brevann
