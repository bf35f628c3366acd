#pragma once

#include <QFont>
#include <QString>

#include "services/WindowsColor.h"

namespace brevann {

// The look of the card header: one template of the header style list.
// Colours are kept as the settings file keeps them (Windows colour integers,
// see ColorConvert.h; kNoColor for none); padding and border are pixels, the
// font size is points.
struct HeaderStyle {
    enum Alignment { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

    static constexpr int kMinFontSize = 4;
    static constexpr int kMaxFontSize = 200;
    static constexpr int kMaxPadding = 100;
    static constexpr int kMaxBorderWidth = 20;

    // The defaults are the clean default look, so a template that lost some
    // of its keys still looks like a header.
    QString name = QStringLiteral("Default");
    // One family, or several separated by commas, the first one present wins.
    QString fontFamily = QStringLiteral("Noto Sans, DejaVu Sans, Liberation Sans");
    int fontSize = 14;
    bool bold = true;
    bool italic = false;
    bool underline = false;
    int textColor = 0x003A2820;  // dark slate
    int backColor = 0x00F7F3F0;  // light band
    Alignment alignment = AlignLeft;
    int padding = 6;
    int borderWidth = 1;
    int borderColor = 0x00D8D0C8;

    bool operator==(const HeaderStyle&) const = default;

    bool hasBorder() const { return borderWidth > 0 && borderColor != kNoColor; }
    // The font; a family that is missing falls back by its kind (serif or not).
    QFont font() const;
    // Qt's alignment; left and right follow the text direction.
    Qt::Alignment qtAlignment() const;
};

}  // namespace brevann
