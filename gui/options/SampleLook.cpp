/*
 * Converts between a control look's stored font and Qt's QFont, and runs Qt's font and colour
 * dialogs to edit a look. The pickers convert the stored value to a Qt type, show the dialog, and
 * write back only when the user accepts.
 */
#include "gui/options/SampleLook.h"

#include <QColorDialog>
#include <QFontDialog>

#include "document/ColorConvert.h"

namespace brevann {

QFont qFontOf(const StoredFont& font)
{
    QFont f(font.name);
    // A stored size of zero or less opens at 10 points.
    f.setPointSize(font.size > 0 ? font.size : 10);
    f.setBold(font.style & StoredFont::Bold);
    f.setItalic(font.style & StoredFont::Italic);
    f.setUnderline(font.style & StoredFont::Underline);
    f.setStrikeOut(font.style & StoredFont::StrikeOut);
    return f;
}

StoredFont storedFontOf(const QFont& font, const StoredFont& base)
{
    StoredFont stored = base;
    stored.name = font.family();
    // A font sized in pixels reports a point size of -1, so the base size is kept.
    stored.size = font.pointSize() > 0 ? font.pointSize() : base.size;
    stored.style = (font.bold() ? StoredFont::Bold : 0) | (font.italic() ? StoredFont::Italic : 0)
        | (font.underline() ? StoredFont::Underline : 0) | (font.strikeOut() ? StoredFont::StrikeOut : 0);
    return stored;
}

bool pickLookFont(QWidget* parent, ControlLook& look)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, qFontOf(look.font), parent);
    if (ok)
        look.font = storedFontOf(chosen, look.font);
    return ok;
}

bool pickLookColor(QWidget* parent, int& color)
{
    const QColor chosen = QColorDialog::getColor(colorFromWindows(color, QPalette::Base), parent);
    if (!chosen.isValid())
        return false;
    color = colorToWindows(chosen);
    return true;
}

}  // namespace brevann
