/*
 * Writes the fixed parts around word/document.xml: [Content_Types].xml, _rels/.rels and
 * word/styles.xml, each a complete standalone XML document on the writer given. The content types
 * take a map of picture extension to type and whether numbering exists, so they declare only parts
 * that are in the package. The styles part sets document defaults from the editor's font and
 * paragraph spacing, a default Normal style, six heading styles that carry only outline levels,
 * and default character and table styles.
 */
#include "export/docx/DocxPackageParts.h"

#include <QXmlStreamWriter>

#include "export/docx/DocxNamespaces.h"
#include "export/docx/DocxRelations.h"
#include "export/docx/DocxRunFormat.h"
#include "export/docx/DocxUnits.h"

namespace brevann::docx {

namespace {

void writeValue(QXmlStreamWriter& xml, const QString& name, const QString& value)
{
    xml.writeEmptyElement(name);
    xml.writeAttribute(QStringLiteral("w:val"), value);
}

// An Override names one part by its absolute path; a Default covers every part with a given
// extension.
void writeOverride(QXmlStreamWriter& xml, const char* part, const char* type)
{
    xml.writeEmptyElement(QStringLiteral("Override"));
    xml.writeAttribute(QStringLiteral("PartName"), QLatin1String(part));
    xml.writeAttribute(QStringLiteral("ContentType"), QLatin1String(type));
}

void writeDefault(QXmlStreamWriter& xml, const QString& extension, const QString& type)
{
    xml.writeEmptyElement(QStringLiteral("Default"));
    xml.writeAttribute(QStringLiteral("Extension"), extension);
    xml.writeAttribute(QStringLiteral("ContentType"), type);
}

void writeStyleHead(QXmlStreamWriter& xml, const char* type, const QString& id, const QString& name, bool isDefault)
{
    xml.writeStartElement(QStringLiteral("w:style"));
    xml.writeAttribute(QStringLiteral("w:type"), QLatin1String(type));
    if (isDefault)
        xml.writeAttribute(QStringLiteral("w:default"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("w:styleId"), id);
    writeValue(xml, QStringLiteral("w:name"), name);
}

}  // namespace

// The rels and xml Defaults cover the relationship files and any xml part without an Override; the
// main parts still need their specific types below.
void writeContentTypes(QXmlStreamWriter& xml, const QMap<QString, QString>& pictureTypes, bool hasNumbering)
{
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("Types"));
    xml.writeDefaultNamespace(QLatin1String(kContentTypesNs));
    writeDefault(xml, QStringLiteral("rels"),
                 QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    writeDefault(xml, QStringLiteral("xml"), QStringLiteral("application/xml"));
    // One Default per picture extension; QMap iterates in key order, so the output is the same for
    // the same set of pictures.
    for (auto it = pictureTypes.constBegin(); it != pictureTypes.constEnd(); ++it)
        writeDefault(xml, it.key(), it.value());
    writeOverride(xml, "/word/document.xml",
                  "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    writeOverride(xml, "/word/styles.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml");
    // Must agree with whether the caller actually adds word/numbering.xml to the package.
    if (hasNumbering)
        writeOverride(xml, "/word/numbering.xml",
                      "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml");
    xml.writeEndElement();
    xml.writeEndDocument();
}

void writePackageRelations(QXmlStreamWriter& xml)
{
    // The package has exactly one relationship, rId1, to the main document, relative to the
    // package root.
    DocxRelations relations;
    relations.add(kOfficeDocumentType, QStringLiteral("word/document.xml"));
    relations.write(xml);
}

void writeStyles(QXmlStreamWriter& xml, const QFont& defaultFont)
{
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("w:styles"));
    xml.writeNamespace(QLatin1String(kWordNs), QStringLiteral("w"));

    xml.writeStartElement(QStringLiteral("w:docDefaults"));
    xml.writeStartElement(QStringLiteral("w:rPrDefault"));
    xml.writeStartElement(QStringLiteral("w:rPr"));
    const QString family = defaultFont.family();
    // A font with no family leaves the run fonts out of the defaults.
    if (!family.isEmpty()) {
        writeFonts(xml, family);
    }
    // A font sized in pixels reports a negative point size, so it falls back to 10 pt; 10 pt
    // becomes 20 half-points.
    const qreal points = defaultFont.pointSizeF() > 0 ? defaultFont.pointSizeF() : 10;
    writeValue(xml, QStringLiteral("w:sz"), QString::number(halfPointsFromPoints(points)));
    writeValue(xml, QStringLiteral("w:szCs"), QString::number(halfPointsFromPoints(points)));
    xml.writeEndElement();  // rPr
    xml.writeEndElement();  // rPrDefault
    xml.writeStartElement(QStringLiteral("w:pPrDefault"));
    xml.writeStartElement(QStringLiteral("w:pPr"));
    // The editor puts no space between paragraphs unless a paragraph asks.
    xml.writeEmptyElement(QStringLiteral("w:spacing"));
    xml.writeAttribute(QStringLiteral("w:after"), QStringLiteral("0"));
    // 240 with the auto rule is single spacing; together with after 0 this matches the editor's
    // tight paragraphs.
    xml.writeAttribute(QStringLiteral("w:line"), QStringLiteral("240"));
    xml.writeAttribute(QStringLiteral("w:lineRule"), QStringLiteral("auto"));
    xml.writeEndElement();  // pPr
    xml.writeEndElement();  // pPrDefault
    xml.writeEndElement();  // docDefaults

    // Normal is the default paragraph style and the base of each heading style.
    writeStyleHead(xml, "paragraph", QStringLiteral("Normal"), QStringLiteral("Normal"), true);
    xml.writeEmptyElement(QStringLiteral("w:qFormat"));
    xml.writeEndElement();

    // Headings carry their looks in their runs; the styles give the outline.
    for (int level = 1; level <= 6; ++level) {
        writeStyleHead(xml, "paragraph", QStringLiteral("Heading%1").arg(level),
                       QStringLiteral("heading %1").arg(level), false);
        writeValue(xml, QStringLiteral("w:basedOn"), QStringLiteral("Normal"));
        writeValue(xml, QStringLiteral("w:next"), QStringLiteral("Normal"));
        xml.writeEmptyElement(QStringLiteral("w:qFormat"));
        xml.writeStartElement(QStringLiteral("w:pPr"));
        xml.writeEmptyElement(QStringLiteral("w:keepNext"));
        // Outline levels count from zero, so Heading1 has level 0 and Heading6 level 5; keepNext
        // keeps a heading on the page of the paragraph after it.
        writeValue(xml, QStringLiteral("w:outlineLvl"), QString::number(level - 1));
        xml.writeEndElement();
        xml.writeEndElement();
    }

    // Default character style with no properties of its own, hidden in the style list until used.
    writeStyleHead(xml, "character", QStringLiteral("DefaultParagraphFont"), QStringLiteral("Default Paragraph Font"),
                   true);
    xml.writeEmptyElement(QStringLiteral("w:semiHidden"));
    xml.writeEmptyElement(QStringLiteral("w:unhideWhenUsed"));
    xml.writeEndElement();

    // Default table style: no table indent and cell margins of 108 twips left and right, none top
    // and bottom.
    writeStyleHead(xml, "table", QStringLiteral("TableNormal"), QStringLiteral("Normal Table"), true);
    xml.writeEmptyElement(QStringLiteral("w:semiHidden"));
    xml.writeEmptyElement(QStringLiteral("w:unhideWhenUsed"));
    xml.writeStartElement(QStringLiteral("w:tblPr"));
    xml.writeEmptyElement(QStringLiteral("w:tblInd"));
    xml.writeAttribute(QStringLiteral("w:w"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
    xml.writeStartElement(QStringLiteral("w:tblCellMar"));
    for (const char* side : {"top", "left", "bottom", "right"}) {
        xml.writeEmptyElement(QStringLiteral("w:") + QLatin1String(side));
        // The first letter tells the sides apart: only left and right begin with l or r.
        const bool horizontal = side[0] == 'l' || side[0] == 'r';
        xml.writeAttribute(QStringLiteral("w:w"), horizontal ? QStringLiteral("108") : QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
    }
    xml.writeEndElement();  // tblCellMar
    xml.writeEndElement();  // tblPr
    xml.writeEndElement();

    xml.writeEndElement();  // styles
    xml.writeEndDocument();
}

}  // namespace brevann::docx
