#pragma once

#include <QString>

#include "export/header/HeaderStyles.h"
#include "export/join/JoinOptions.h"

namespace brevann {

// The header the user chose for the card view, as the window leaves it in
// the settings: the templates of the user's header styles file and the
// chosen template's number (HeaderChoice). brevann-cli joins cards with it, so its exports
// show the header the window shows. (The window uses its own header, which
// also holds template changes not saved yet.)
class UserHeader {
public:
    // Reads the templates (first copying the program folder's file when the
    // user has none, as the window does) and the stored number. False, with
    // *error set, when no templates file could be read: the default
    // template is used then.
    bool load(QString* error);

    // The chosen template; a number that is missing or not among the
    // templates picks the first, as the window falls back to it.
    const HeaderStyle& style() const;
    int styleNumber() const { return m_templates.isValidNumber(m_number) ? m_number : 0; }

    // The joined card's header in the chosen template; system colours come
    // from the application palette as it is when the maker is made.
    HeaderMaker maker(Qt::LayoutDirection direction) const;

private:
    HeaderStyles m_templates;
    int m_number = 0;
};

}  // namespace brevann
