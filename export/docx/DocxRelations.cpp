/*
 * Keeps the relationships of one part in the order added and writes them as that part's .rels
 * document. add numbers ids from rId1 by position, so ids are unique within one DocxRelations and
 * fixed once handed out. write lists only relationships added before it, so it must follow the
 * last add.
 */
#include "export/docx/DocxRelations.h"

#include <QXmlStreamWriter>

#include "export/docx/DocxNamespaces.h"

namespace brevann::docx {

QString DocxRelations::add(const char* type, const QString& target, bool external)
{
    // The id comes from the count before appending: the first is rId1, the second rId2.
    const QString id = QStringLiteral("rId%1").arg(m_relations.size() + 1);
    m_relations.append({id, type, target, external});
    return id;
}

void DocxRelations::write(QXmlStreamWriter& xml) const
{
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("Relationships"));
    xml.writeDefaultNamespace(QLatin1String(kPackageRelationshipsNs));
    for (const Relation& relation : m_relations) {
        xml.writeStartElement(QStringLiteral("Relationship"));
        xml.writeAttribute(QStringLiteral("Id"), relation.id);
        xml.writeAttribute(QStringLiteral("Type"), QLatin1String(relation.type));
        xml.writeAttribute(QStringLiteral("Target"), relation.target);
        // External targets are left as given instead of being resolved against the part's folder.
        if (relation.external)
            xml.writeAttribute(QStringLiteral("TargetMode"), QStringLiteral("External"));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
}

}  // namespace brevann::docx
