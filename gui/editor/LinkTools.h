#pragma once

#include <QString>

class QTextCursor;
class QTextDocument;

namespace brevann {

// What a click on a link does is decided by how its target starts.
enum class LinkKind { Web, Mail, File, Phone, Card, Map, Other };

// The kind of a link target; the start is compared ignoring case and the
// first matching kind wins (web before mail before file ...).
LinkKind linkKind(const QString& target);

// The card title a card or "other" link leads to. Only the exact text
// "card:" is taken out: a target spelled "Card:..." is still a card link,
// but it names a card whose title starts with that prefix.
QString linkCardTitle(const QString& target);

// The address handed to the desktop for a web, mail or file target: a bare
// "www." or "ftp." host gets its scheme, which the desktop's handler needs.
QString linkAddress(const QString& target);

// Characters that end a word for link detection. Nothing above code 255
// ends one, so text in other scripts never turns into a link by accident.
bool isLinkDelimiter(QChar c);

// Turns the word that ends at the cursor into a link when it reads as a
// web, mail or file address, and ends link formatting at the cursor, so the
// next typed text is plain. True when a link was made.
bool detectUrlAndTerminate(QTextCursor& cursor);

// The same for a whole document: every word followed by a delimiter, and
// the last word. Returns how many links were made.
int scanHyperlinks(QTextDocument& document);

}  // namespace brevann
