#pragma once

#include <QString>
#include <stdexcept>

namespace brevann {

// A failure the user is told about: text() names the file and what failed,
// in words meant for the user. Caught at the command boundary and shown
// once; the kinds below say where it came from.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) { }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

}  // namespace brevann
