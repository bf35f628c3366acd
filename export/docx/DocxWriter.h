#pragma once

#include <QFont>
#include <QString>
#include <QXmlStreamWriter>

#include <memory>

#include "export/document/DocumentWriter.h"
#include "export/docx/DocxMedia.h"
#include "export/docx/DocxNumbering.h"
#include "export/docx/DocxRelations.h"
#include "services/DeflateFile.h"
#include "services/PartialFile.h"

namespace brevann {

namespace docx {
class DocxBodyWriter;
}

// An Office Open XML word-processing package (.docx). The body goes to a
// work file part by part and the pictures to another, so an export of many
// cards holds little more than one card in memory; finish() packs them with
// the small parts into the zip and copies it into the output. The work files
// lie beside the target, where the document goes anyway, never in the shared
// temporary folder, and go with the writer (see PartialFile).
class DocxWriter : public DocumentWriter {
public:
    DocxWriter();
    ~DocxWriter() override;

    void begin(QIODevice& out, const QString& target) override;
    void addPart(const QTextDocument& part) override;
    // A part without lists, links or pictures is written ahead into XML of
    // its own, which goes into the body as it is.
    std::unique_ptr<PreparedPart> preparePart(const QTextDocument& part, const PartPlace& place) const override;
    void addPreparedPart(const QTextDocument& part, std::unique_ptr<PreparedPart> prepared) override;
    void finish() override;

private:
    [[noreturn]] void fail(const QString& reason) const;
    void checkBody() const;
    // The first part's default font is the document's.
    void noteDefaultFont(const QTextDocument& part);
    void pack(const QString& packagePath);
    void copyInto(const QString& packagePath);

    QIODevice* m_out = nullptr;
    QString m_target;
    std::unique_ptr<PartialFile> m_bodyPart;
    std::unique_ptr<PartialFile> m_mediaPart;
    // word/document.xml, packed as it is written.
    std::unique_ptr<DeflateFile> m_bodyFile;
    QXmlStreamWriter m_body;
    docx::DocxRelations m_relations;
    docx::DocxNumbering m_numbering;
    docx::DocxMedia m_media;
    std::unique_ptr<docx::DocxBodyWriter> m_bodyWriter;
    QFont m_defaultFont;
    bool m_hasDefaultFont = false;
};

}  // namespace brevann
