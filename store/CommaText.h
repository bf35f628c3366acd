#pragma once

#include <QString>
#include <QStringList>

// The comma-text form of name=value lists kept in a card's `settings` column.

namespace brevann {

// Items are separated by commas or by blanks (any character up to U+0020)
// outside double quotes; a quoted item is unquoted with "" read as one quote.
// An empty item between two commas, or after a final comma, is kept.
QStringList parseCommaText(const QString& text);

// Items joined by ","; an item holding a blank, a comma, a double quote or a
// character below U+0020 is quoted with inner quotes doubled. A list of one
// empty item is written as "" so that it reads back as one item.
QString formatCommaText(const QStringList& items);

// Value of the first item "name=..." (split at the first "="; the name is
// compared without regard to case); a null QString when there is none.
QString commaTextValue(const QString& commaText, const QString& name);

// Replaces the value of the first item with that name, or appends name=value.
// The result is written in the canonical comma form.
QString setCommaTextValue(const QString& commaText, const QString& name, const QString& value);

// Drops every item with that name; "" when no item remains.
QString removeCommaTextValue(const QString& commaText, const QString& name);

// The card colour kept in `settings` (`c_color`): the value of "color" as a
// signed 32-bit decimal integer, or -1 when it is missing or not such a number.
int cardColorOf(const QString& settings);

}  // namespace brevann
