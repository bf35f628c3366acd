#pragma once

#include <QByteArray>
#include <QStringView>

namespace brevann {

// Appends text as RTF characters: the three special characters escaped, tabs
// and line separators as their control words, everything outside ASCII as
// \uN with "?" for readers that know no Unicode (the writer declares \uc1).
// Object replacement characters (pictures) and other control characters are
// left out: they have no meaning as text.
void appendRtfText(QByteArray& out, QStringView text);

}  // namespace brevann
