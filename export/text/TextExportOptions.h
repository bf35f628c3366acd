#pragma once

#include <QString>

namespace brevann {

// The choices of the "Export to text file" dialog, with its defaults: the
// dialog is made anew for every export, so it always opens with these.
struct TextExportOptions {
    enum Cards { All = 0, Selected = 1 };

    Cards cards = All;
    // The field line, in this order.
    bool created = false;
    bool modified = false;
    bool phoneNr = false;
    bool locked = false;
    bool location = false;
    bool append = false;
    bool separator = false;
    QString separatorText = QString(30, QLatin1Char('_'));

    bool operator==(const TextExportOptions&) const = default;
};

}  // namespace brevann
