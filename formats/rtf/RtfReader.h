#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace brevann {

// Reads an RTF document, as word processors write it, into document,
// replacing its content. Character and paragraph formatting, Unicode and
// code-page text, tables, PNG/JPEG pictures and hyperlink fields are kept;
// everything else is skipped. Pictures are registered through
// CardDocument::addPicture, so CardDocument::fromTextDocument gets their bytes.
// Returns false with a user-readable error for input that is not RTF; damaged
// input gives a best effort and never a crash or a hang.
bool readRtf(const QByteArray& rtf, QTextDocument& document, QString* error = nullptr);

// True when the bytes start with "{\rtf" after optional blanks.
bool looksLikeRtf(const QByteArray& bytes);

}  // namespace brevann
