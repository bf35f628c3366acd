#pragma once

#include <QLocale>
#include <QString>

namespace brevann {

// The character appended to texts that the engine would otherwise turn into
// numbers (the card columns are declared "string", which has numeric
// affinity: "007" would come back as 7).
inline constexpr QChar kNumberGuard = QChar(0x00A0);

// True when storing text in a "string" column would not give the same text
// back: it is a numeric literal the engine converts ("007", "+370600",
// "1.50", " 12").
bool affinityChangesText(const QString& text);

// The title guard: a title that reads as a number (with "." or "," as the
// decimal separator) or that the engine would change gets one U+00A0.
QString guardTitle(const QString& title);

// The guard for the other free-text columns (phone, location, group title
// and notes): U+00A0 only where the engine would change the text.
QString guardText(const QString& text);

// A stored text as the user sees it: one trailing U+00A0 removed.
QString shownText(const QString& stored);

// The location rewrite: "54.687, 25.279" becomes "lat/lng: (54.687, 25.279)"
// when both parts around the first comma are numbers in the given locale.
QString rewriteLocation(const QString& location, const QLocale& locale = QLocale());

}  // namespace brevann
