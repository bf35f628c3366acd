#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextListFormat>

namespace brevann {

// The tables an RTF document declares before its text (fonts, colours, list
// definitions and their overrides). The text refers to entries by number, so
// the writer collects them while it writes the text and puts them in front at
// the end; they grow with the distinct fonts, colours and lists only.
class RtfTables {
public:
    // The \fN number of a font family.
    int font(const QString& family);
    // The \cfN number of a colour; 0 is the reader's automatic colour.
    int color(const QColor& color);
    // The \lsN number of a new list of that style; each list gets its own,
    // so numbering starts again in every list.
    int newList(QTextListFormat::Style style);

    // Everything from "{\rtf1" to the start of the text.
    QByteArray header() const;

private:
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
    QList<int> m_lists;  // list definition (style) of each \ls, from \ls1
};

}  // namespace brevann
