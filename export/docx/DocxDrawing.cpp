/*
 * Writes one picture inline in a run as a w:drawing. The element is a wp:inline with zero wrap
 * distances, its extent, and a docPr named after the drawing id. It holds a DrawingML picture
 * whose blip refers to the image relationship and is stretched over the same extent. The caller
 * opens and closes the run around it, keeps drawing ids unique, and gives the sizes in EMU.
 */
#include "export/docx/DocxDrawing.h"

#include <QXmlStreamWriter>

#include "export/docx/DocxNamespaces.h"

namespace brevann::docx {

void writeInlinePicture(QXmlStreamWriter& xml, const QString& relationId, int drawingId, qint64 widthEmu,
                        qint64 heightEmu)
{
    // The same cx and cy go into wp:extent and a:ext, so the space kept in the line and the
    // picture's own size agree.
    const QString cx = QString::number(widthEmu);
    const QString cy = QString::number(heightEmu);
    // The drawing id and this name are used in both wp:docPr and pic:cNvPr. For example, drawing
    // id 3 gives "Picture 3" in both.
    const QString name = QStringLiteral("Picture %1").arg(drawingId);

    xml.writeStartElement(QStringLiteral("w:drawing"));
    xml.writeStartElement(QStringLiteral("wp:inline"));
    for (const char* distance : {"distT", "distB", "distL", "distR"})
        xml.writeAttribute(QLatin1String(distance), QStringLiteral("0"));
    xml.writeEmptyElement(QStringLiteral("wp:extent"));
    xml.writeAttribute(QStringLiteral("cx"), cx);
    xml.writeAttribute(QStringLiteral("cy"), cy);
    xml.writeEmptyElement(QStringLiteral("wp:effectExtent"));
    for (const char* side : {"l", "t", "r", "b"})
        xml.writeAttribute(QLatin1String(side), QStringLiteral("0"));
    xml.writeEmptyElement(QStringLiteral("wp:docPr"));
    xml.writeAttribute(QStringLiteral("id"), QString::number(drawingId));
    xml.writeAttribute(QStringLiteral("name"), name);
    xml.writeStartElement(QStringLiteral("wp:cNvGraphicFramePr"));
    xml.writeEmptyElement(QStringLiteral("a:graphicFrameLocks"));
    // Asks an editor to keep the picture's proportions when it is resized.
    xml.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("a:graphic"));
    xml.writeStartElement(QStringLiteral("a:graphicData"));
    // The uri tells a reader that graphicData holds a pic:pic.
    xml.writeAttribute(QStringLiteral("uri"), QLatin1String(kPictureNs));
    xml.writeStartElement(QStringLiteral("pic:pic"));
    xml.writeStartElement(QStringLiteral("pic:nvPicPr"));
    xml.writeEmptyElement(QStringLiteral("pic:cNvPr"));
    xml.writeAttribute(QStringLiteral("id"), QString::number(drawingId));
    xml.writeAttribute(QStringLiteral("name"), name);
    xml.writeEmptyElement(QStringLiteral("pic:cNvPicPr"));
    xml.writeEndElement();  // nvPicPr
    xml.writeStartElement(QStringLiteral("pic:blipFill"));
    xml.writeEmptyElement(QStringLiteral("a:blip"));
    // r:embed takes the image relationship id, which leads to the media part holding the bytes.
    xml.writeAttribute(QStringLiteral("r:embed"), relationId);
    // With a:stretch and a:fillRect, the image fills the whole extent.
    xml.writeStartElement(QStringLiteral("a:stretch"));
    xml.writeEmptyElement(QStringLiteral("a:fillRect"));
    xml.writeEndElement();
    xml.writeEndElement();  // blipFill
    xml.writeStartElement(QStringLiteral("pic:spPr"));
    xml.writeStartElement(QStringLiteral("a:xfrm"));
    // The offset is zero, because an inline picture sits where its run places it.
    xml.writeEmptyElement(QStringLiteral("a:off"));
    xml.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
    xml.writeEmptyElement(QStringLiteral("a:ext"));
    xml.writeAttribute(QStringLiteral("cx"), cx);
    xml.writeAttribute(QStringLiteral("cy"), cy);
    xml.writeEndElement();  // xfrm
    // The picture is a plain rectangle preset with no adjustments.
    xml.writeStartElement(QStringLiteral("a:prstGeom"));
    xml.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    xml.writeEmptyElement(QStringLiteral("a:avLst"));
    xml.writeEndElement();
    xml.writeEndElement();  // spPr
    xml.writeEndElement();  // pic
    xml.writeEndElement();  // graphicData
    xml.writeEndElement();  // graphic
    xml.writeEndElement();  // inline
    xml.writeEndElement();  // drawing
}

}  // namespace brevann::docx
