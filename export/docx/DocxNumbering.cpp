/*
 * Builds word/numbering.xml from the lists met during the export. numIdFor gives each distinct
 * QTextList of the current part a fresh numId and records its style, so two lists of one style
 * still get separate instances and restart their numbers. beginPart clears only the pointer map,
 * so ids keep rising across parts and a reused list object never inherits an earlier id. write
 * emits one abstract definition per recorded style and then one w:num per id, both numbered i + 1,
 * so numId n refers to abstractNumId n.
 */
#include "export/docx/DocxNumbering.h"

#include <QTextList>
#include <QXmlStreamWriter>

#include "export/docx/DocxNamespaces.h"

namespace brevann::docx {

namespace {

// Every level from 0 to 8 is written, so any nesting depth of ilvl finds a definition.
constexpr int kLevels = 9;
constexpr int kLevelIndentTwips = 600;  // one indent step of the editor
constexpr int kHangingTwips = 360;

struct LevelLook {
    const char* numFmt;
    QString text;  // empty: "%N." with the level's number
};

// Bullet styles give a fixed symbol used on every level; numbered styles leave text empty so write
// builds "%N." per level; unknown styles fall back to a plain bullet.
LevelLook lookOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle:
        return {"bullet", QStringLiteral("\u25E6")};
    case QTextListFormat::ListSquare:
        return {"bullet", QStringLiteral("\u25AA")};
    case QTextListFormat::ListDecimal:
        return {"decimal", {}};
    case QTextListFormat::ListLowerAlpha:
        return {"lowerLetter", {}};
    case QTextListFormat::ListUpperAlpha:
        return {"upperLetter", {}};
    case QTextListFormat::ListLowerRoman:
        return {"lowerRoman", {}};
    case QTextListFormat::ListUpperRoman:
        return {"upperRoman", {}};
    default:
        return {"bullet", QStringLiteral("\u2022")};
    }
}

void writeValue(QXmlStreamWriter& xml, const QString& name, const QString& value)
{
    xml.writeEmptyElement(name);
    xml.writeAttribute(QStringLiteral("w:val"), value);
}

}  // namespace

int DocxNumbering::numIdFor(const QTextList* list)
{
    const auto known = m_current.constFind(list);
    if (known != m_current.constEnd())
        return *known;
    // The style is read only when the list is first seen in this part.
    m_formats.append(list->format().style());
    // Taken after the append, so the first list gets 1 and 0 stays free to mean "not in a list".
    const int numId = int(m_formats.size());
    m_current.insert(list, numId);
    return numId;
}

void DocxNumbering::write(QXmlStreamWriter& xml) const
{
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("w:numbering"));
    xml.writeNamespace(QLatin1String(kWordNs), QStringLiteral("w"));
    // Every abstract definition comes before the first instance.
    for (int i = 0; i < m_formats.size(); ++i) {
        const LevelLook look = lookOf(m_formats.at(i));
        xml.writeStartElement(QStringLiteral("w:abstractNum"));
        xml.writeAttribute(QStringLiteral("w:abstractNumId"), QString::number(i + 1));
        writeValue(xml, QStringLiteral("w:multiLevelType"), QStringLiteral("hybridMultilevel"));
        for (int level = 0; level < kLevels; ++level) {
            xml.writeStartElement(QStringLiteral("w:lvl"));
            xml.writeAttribute(QStringLiteral("w:ilvl"), QString::number(level));
            writeValue(xml, QStringLiteral("w:start"), QStringLiteral("1"));
            writeValue(xml, QStringLiteral("w:numFmt"), QLatin1String(look.numFmt));
            // arg fills the "%1" behind the literal '%', so level index 2 gets "%3.", the counter
            // of the third level followed by a dot.
            writeValue(xml, QStringLiteral("w:lvlText"),
                       look.text.isEmpty() ? QStringLiteral("%%1.").arg(level + 1) : look.text);
            writeValue(xml, QStringLiteral("w:lvlJc"), QStringLiteral("left"));
            xml.writeStartElement(QStringLiteral("w:pPr"));
            xml.writeEmptyElement(QStringLiteral("w:ind"));
            // The text indent grows 600 twips per level and the number hangs 360 to its left:
            // level 0 gets 600, level 2 gets 1800.
            xml.writeAttribute(QStringLiteral("w:left"), QString::number((level + 1) * kLevelIndentTwips));
            xml.writeAttribute(QStringLiteral("w:hanging"), QString::number(kHangingTwips));
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    for (int i = 0; i < m_formats.size(); ++i) {
        xml.writeStartElement(QStringLiteral("w:num"));
        xml.writeAttribute(QStringLiteral("w:numId"), QString::number(i + 1));
        writeValue(xml, QStringLiteral("w:abstractNumId"), QString::number(i + 1));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
}

}  // namespace brevann::docx
