#pragma once

#include <QString>

namespace brevann {

class CardFileSession;

// Writes the rows of the cards in view (all cards or the shown group's, as
// filtered, in list order) with every stored column to an XML file that
// Import_xml reads back; a change of the current card not stored yet is
// stored first. Returns the number of cards written; a failure throws
// DbError with a readable text and leaves an existing target as it was.
int Export_xml(CardFileSession& session, const QString& path);

}  // namespace brevann
