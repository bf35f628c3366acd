/*
 * Converts between the Windows colour integers of the settings file and QColor. A value with high
 * byte 0xFF is a system index, which is looked up in a fixed table of palette group and role.
 * Other values are unpacked as 0x00BBGGRR. The reverse direction only ever writes explicit
 * colours.
 */
#include "document/ColorConvert.h"

#include <QGuiApplication>

namespace brevann {

namespace {

struct SystemColor {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// This is a linear search over the table. Index 25 and anything above 30 are absent and return
// false, so the caller uses its fallback role.
bool systemColor(int index, SystemColor* out)
{
    using P = QPalette;
    static const struct {
        int index;
        SystemColor color;
    } table[] = {
        {0, {P::Active, P::Button}},
        {1, {P::Active, P::Dark}},
        {2, {P::Active, P::Highlight}},
        {3, {P::Active, P::Mid}},
        {4, {P::Active, P::Window}},
        {5, {P::Active, P::Base}},
        {6, {P::Active, P::Shadow}},
        {7, {P::Active, P::WindowText}},
        {8, {P::Active, P::WindowText}},
        {9, {P::Active, P::HighlightedText}},
        {10, {P::Active, P::Window}},
        {11, {P::Active, P::Window}},
        {12, {P::Active, P::Mid}},
        {13, {P::Active, P::Highlight}},
        {14, {P::Active, P::HighlightedText}},
        {15, {P::Active, P::Window}},
        {16, {P::Active, P::Dark}},
        {17, {P::Disabled, P::Text}},
        {18, {P::Active, P::ButtonText}},
        {19, {P::Disabled, P::WindowText}},
        {20, {P::Active, P::Light}},
        {21, {P::Active, P::Shadow}},
        {22, {P::Active, P::Midlight}},
        {23, {P::Active, P::ToolTipText}},
        {24, {P::Active, P::ToolTipBase}},
        {26, {P::Active, P::Link}},
        {27, {P::Active, P::Highlight}},
        {28, {P::Active, P::Mid}},
        {29, {P::Active, P::Highlight}},
        {30, {P::Active, P::Window}},
    };
    for (const auto& entry : table) {
        if (entry.index == index) {
            *out = entry.color;
            return true;
        }
    }
    return false;
}

}  // namespace

QColor colorFromWindows(int value, QPalette::ColorRole fallbackRole)
{
    if (value == kNoColor)
        return {};
    // The value is read as unsigned so the shift sees the high byte as 0xFF, since a system colour
    // is negative as an int.
    const quint32 bits = quint32(value);
    if ((bits >> 24) == 0xFF) {
        const QPalette palette = QGuiApplication::palette();
        SystemColor sc{};
        // For example, 0xFF000005 gives index 5, which is Active Base.
        if (systemColor(int(bits & 0x00FFFFFF), &sc))
            return palette.color(sc.group, sc.role);
        return palette.color(QPalette::Active, fallbackRole);
    }
    // For example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33. Any high byte other than
    // 0xFF is ignored.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

int colorToWindows(const QColor& c)
{
    // Alpha is dropped, so a half-transparent colour comes back opaque.
    if (!c.isValid() || c.alpha() == 0)
        return kNoColor;
    // toRgb() is needed so red(), green() and blue() are RGB values even when c was built as HSV
    // or CMYK.
    const QColor rgb = c.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

}  // namespace brevann
