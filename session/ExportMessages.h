#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace brevann {

class Prompts;

// What an export run tells the user, the same for the document exports and
// the phone's copy, in the window and in brevann-cli.

// Runs step; what it throws becomes the text shown to the user, empty when
// nothing was thrown.
QString errorOf(const std::function<void()>& step);

// What the user is told when cards were written without their damaged body.
QString damagedBodiesText(const QStringList& titles);

// Shows the damaged bodies of one run in one warning naming the cards;
// nothing when there were none.
void reportDamagedBodies(Prompts& prompts, const QStringList& titles);

// "N cards exported to TARGET" (one card: "1 card ..."), N with the
// locale's group separators: the status after an export.
QString exportedText(qint64 count, const QString& target);

// target + " is the open card file; choose another name."
QString openFileTargetText(const QString& target);

class CardFileSession;
// Refuses, before anything is written, an export onto the open card file,
// its backup or an archive copy of it: shows the error and returns true.
bool refusesOpenFileAsTarget(CardFileSession& session, const QString& target);

}  // namespace brevann
