#pragma once

#include <QString>

class QXmlStreamWriter;

namespace brevann::docx {

// A picture in the text flow: a w:drawing with an inline picture of the
// given extent (EMU) showing the image part relationId. drawingId must be
// unique in the document: Word asks to repair a file where two drawings
// share one.
void writeInlinePicture(QXmlStreamWriter& xml, const QString& relationId, int drawingId, qint64 widthEmu,
                        qint64 heightEmu);

}  // namespace brevann::docx
