/*
 * Keeps the message both as a QString and as what()'s text.
 */
#include "settings/SettingsError.h"

namespace brevann {

SettingsError::SettingsError(const QString& text) : std::runtime_error(text.toStdString()), text_(text)
{
}

}  // namespace brevann
