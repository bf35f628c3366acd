#pragma once

#include <QString>

#include <stdexcept>

namespace brevann {

// A settings file that could not be written. text() is shown to the user as is.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString& text);

    const QString& text() const { return text_; }

private:
    QString text_;
};

}  // namespace brevann
