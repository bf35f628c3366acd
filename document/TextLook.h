#pragma once

#include <QColor>
#include <QStringList>
#include <QTextCharFormat>
#include <optional>

class QBrush;
class QFont;

namespace brevann {

// The character formatting a fragment shows beyond the document's default
// font: what a writer has to say about a run, and what makes an empty card
// not quite empty.
struct TextLook {
    QStringList families;  // empty: default
    qreal pointSize = -1;  // <= 0: default
    int pixelSize = -1;
    int weight = -1;  // < 0: default
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool overline = false;
    std::optional<QColor> foreground;
    std::optional<QColor> background;
    QTextCharFormat::VerticalAlignment verticalAlignment = QTextCharFormat::AlignNormal;
};

TextLook lookOf(const QTextCharFormat& format, const QFont& base);

// The families a format names, the empty ones left out.
QStringList familiesOf(const QTextCharFormat& format);

// A brush that paints something.
bool visibleBrush(const QBrush& brush);

}  // namespace brevann
