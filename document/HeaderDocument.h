#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include "document/HeaderStyle.h"

class QTextDocument;

namespace brevann {

// The card title as one paragraph in the look of a header style template:
// what the header above the card lays out, and what each card of a joined
// document starts with, so an export shows the header the window shows.
class HeaderDocument {
public:
    // Fills document (cleared first) with the title paragraph. Colours the
    // template leaves to the system come from palette.
    static void prepare(QTextDocument& document, const QString& text, const HeaderStyle& style,
                        Qt::LayoutDirection direction, const QPalette& palette);
    // The same paragraph for a joined document: nobody paints a band behind
    // it there, so the band's colour becomes the paragraph's background.
    static void prepareJoined(QTextDocument& document, const QString& text, const HeaderStyle& style,
                              Qt::LayoutDirection direction, const QPalette& palette);

    // The band and text colours of a template; "no colour" gives the
    // palette's Base and Text.
    static QColor background(const HeaderStyle& style, const QPalette& palette);
    static QColor textColor(const HeaderStyle& style, const QPalette& palette);
};

}  // namespace brevann
