#pragma once

#include <QMarginsF>
#include <QString>

namespace brevann {

// How printed cards sit on the page: the margins and the page header. Used
// alike by printing, the print preview and the PDF export, and kept in the
// user settings file.
struct PageSetup {
    // "&p" stands for the page number.
    static constexpr const char* kDefaultHeader = "- &p -";
    static constexpr const char* kHeaderFont = "Arial";
    static constexpr qreal kDefaultMarginMm = 20;
    static constexpr qreal kMaxMarginMm = 100;

    QMarginsF marginsMm{kDefaultMarginMm, kDefaultMarginMm, kDefaultMarginMm, kDefaultMarginMm};
    QString header = QString::fromLatin1(kDefaultHeader);

    // The header text of one page.
    QString headerFor(int pageNumber) const;

    // The settings file's page setup; a missing or unreadable value (not a
    // number, negative, above kMaxMarginMm) gives its default.
    static PageSetup load();
    // Throws SettingsError when the settings file cannot be written.
    void save() const;

    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

}  // namespace brevann
