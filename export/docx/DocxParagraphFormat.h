#pragma once

#include <QtGlobal>

class QTextBlockFormat;
class QTextCharFormat;
class QXmlStreamWriter;

namespace brevann::docx {

// A paragraph's place in a list: the numbering instance and its level.
struct ListPlace {
    int numId = 0;  // 0: not in a list
    int level = 0;
    qreal indentPixels = 0;  // where the list puts its items
};

// w:pPr of a paragraph, children in the schema's order. indentWidth: the
// document's width of one indent step, in pixels. mark: the format of the
// paragraph mark, which gives an empty paragraph its height; nullptr for
// none.
void writeParagraphProperties(QXmlStreamWriter& xml, const QTextBlockFormat& format, const ListPlace& list,
                              qreal indentWidth, const QTextCharFormat* mark = nullptr, qreal baseFontPoints = 0);

}  // namespace brevann::docx
