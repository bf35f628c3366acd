#pragma once

#include <QList>
#include <QString>

class QXmlStreamWriter;

namespace brevann::docx {

// The relationships of word/document.xml: styles, numbering, pictures and
// hyperlinks, each with an id the body refers to.
class DocxRelations {
public:
    // The id of a new relationship; target is relative to word/ unless external.
    QString add(const char* type, const QString& target, bool external = false);

    // word/_rels/document.xml.rels
    void write(QXmlStreamWriter& xml) const;

private:
    struct Relation {
        QString id;
        const char* type;
        QString target;
        bool external;
    };
    QList<Relation> m_relations;
};

}  // namespace brevann::docx
