#pragma once

#include <QString>

class QColor;
class QTextCharFormat;
class QXmlStreamWriter;

namespace brevann::docx {

// w:rPr of a run: what a character format sets explicitly, in the order the
// schema fixes (Word refuses a file whose w:rPr children are out of order).
// baseFontPoints: the size relative font sizes ("larger") are taken from.
void writeRunProperties(QXmlStreamWriter& xml, const QTextCharFormat& format, qreal baseFontPoints);

// "RRGGBB" of a colour, as the package writes colours.
QString hexColor(const QColor& color);

// <w:rFonts> naming family for every script.
void writeFonts(QXmlStreamWriter& xml, const QString& family);

}  // namespace brevann::docx
