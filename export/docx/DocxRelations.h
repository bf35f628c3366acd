#pragma once

#include <QList>
#include <QString>

class QXmlStreamWriter;

namespace brevann::docx {

// The relationships of a part, each with an id the part refers to: those of
// word/document.xml (styles, numbering, pictures and hyperlinks) and the
// package's own one to the main document.
class DocxRelations {
public:
    // The id of a new relationship; target is relative to the part's folder
    // (word/ for the document) unless external.
    QString add(const char* type, const QString& target, bool external = false);

    // The part's ".rels" file (word/_rels/document.xml.rels, _rels/.rels).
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
