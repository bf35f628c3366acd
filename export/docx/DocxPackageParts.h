#pragma once

#include <QFont>
#include <QMap>
#include <QString>

class QXmlStreamWriter;

namespace brevann::docx {

// The small fixed parts of the package around word/document.xml.

// [Content_Types].xml: extensions of the pictures with their types.
void writeContentTypes(QXmlStreamWriter& xml, const QMap<QString, QString>& pictureTypes, bool hasNumbering);

// _rels/.rels: where the main document is.
void writePackageRelations(QXmlStreamWriter& xml);

// word/styles.xml: the document's default font and the heading styles that
// give the outline its levels.
void writeStyles(QXmlStreamWriter& xml, const QFont& defaultFont);

}  // namespace brevann::docx
