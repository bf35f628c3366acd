/*
 * Builds a .docx package in stages. begin opens two work files (a deflate stream for
 * word/document.xml and a media store) and writes the root and body start tags. addPart and
 * addPreparedPart then append each part's body XML to the stream. finish closes the body, zips it
 * with the small generated parts and the media, and copies the zip into the output device. The
 * relations, numbering and media objects are filled by the body writer and read by pack, so every
 * part must be added before finish. Each failure is thrown as a FileError naming the target.
 */
#include "export/docx/DocxWriter.h"

#include <QBuffer>
#include <QTextDocument>

#include "export/docx/DocxBodyWriter.h"
#include "export/docx/DocxNamespaces.h"
#include "export/docx/DocxPackageParts.h"
#include "export/docx/DocxUnits.h"
#include "services/FileError.h"
#include "services/ZipWriter.h"

namespace brevann {

using namespace docx;

namespace {

// Renders one small package part into memory through the given callback, so it can be handed to
// the zip as bytes.
template <typename Write> QByteArray xmlPart(Write write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    write(xml);
    return bytes;
}

// An A4 page with one-inch (1440 twips) margins on all four sides, and header and footer half an
// inch from the edge.
void writeSection(QXmlStreamWriter& xml)
{
    xml.writeStartElement(QStringLiteral("w:sectPr"));
    xml.writeEmptyElement(QStringLiteral("w:pgSz"));
    xml.writeAttribute(QStringLiteral("w:w"), QString::number(kPageWidthTwips));
    xml.writeAttribute(QStringLiteral("w:h"), QString::number(kPageHeightTwips));
    xml.writeEmptyElement(QStringLiteral("w:pgMar"));
    const QString margin = QString::number(kPageMarginTwips);
    for (const char* side : {"top", "right", "bottom", "left"})
        xml.writeAttribute(QStringLiteral("w:") + QLatin1String(side), margin);
    xml.writeAttribute(QStringLiteral("w:header"), QStringLiteral("720"));
    xml.writeAttribute(QStringLiteral("w:footer"), QStringLiteral("720"));
    xml.writeAttribute(QStringLiteral("w:gutter"), QStringLiteral("0"));
    xml.writeEndElement();
}

}  // namespace

DocxWriter::DocxWriter() = default;
DocxWriter::~DocxWriter() = default;

void DocxWriter::fail(const QString& reason) const
{
    // Always throws, so the code after any fail() call runs only on success.
    throw FileError::writeFailed(m_target, reason);
}

void DocxWriter::begin(QIODevice& out, const QString& target)
{
    m_out = &out;
    m_target = target;
    m_bodyPart = std::make_unique<PartialFile>(target, "body");
    m_mediaPart = std::make_unique<PartialFile>(target, "media");
    // Both work files must be open before their paths are used; the first one that failed ends
    // begin with its error.
    for (const PartialFile* part : {m_bodyPart.get(), m_mediaPart.get()})
        if (!part->isOpen())
            fail(part->errorString());

    // The fastest level: for a large generated part a better one costs more
    // time than everything else.
    m_bodyFile = std::make_unique<DeflateFile>(m_bodyPart->path(), 1);
    if (!m_bodyFile->open(QIODevice::WriteOnly))
        fail(m_bodyFile->errorString());
    QString error;
    if (!m_media.open(m_mediaPart->path(), &error))
        fail(error);

    m_body.setDevice(m_bodyFile.get());
    m_body.writeStartDocument(QStringLiteral("1.0"), true);
    m_body.writeStartElement(QStringLiteral("w:document"));
    // The prefixes are declared once, on the root element. Body XML written later, including
    // prepared XML copied in as raw bytes, can then use w, r, wp, a and pic without declaring
    // them.
    m_body.writeNamespace(QLatin1String(kWordNs), QStringLiteral("w"));
    m_body.writeNamespace(QLatin1String(kRelationshipsNs), QStringLiteral("r"));
    m_body.writeNamespace(QLatin1String(kDrawingNs), QStringLiteral("wp"));
    m_body.writeNamespace(QLatin1String(kGraphicNs), QStringLiteral("a"));
    m_body.writeNamespace(QLatin1String(kPictureNs), QStringLiteral("pic"));
    m_body.writeStartElement(QStringLiteral("w:body"));
    // The body writer records into this writer's own relations, numbering and media, which pack
    // writes out at the end.
    m_bodyWriter = std::make_unique<DocxBodyWriter>(m_body, m_relations, m_numbering, m_media);
    checkBody();
}

void DocxWriter::checkBody() const
{
    // Called after every step that writes, so a failure of the stream or of the media store
    // surfaces at once as an exception rather than only at finish.
    if (m_body.hasError())
        fail(m_bodyFile->errorString());
    if (!m_media.error().isEmpty())
        fail(m_media.error());
}

void DocxWriter::addPart(const QTextDocument& part)
{
    noteDefaultFont(part);
    m_bodyWriter->writePart(part);
    checkBody();
}

void DocxWriter::noteDefaultFont(const QTextDocument& part)
{
    // Once a font has been noted, later parts never change it.
    if (!m_hasDefaultFont) {
        m_defaultFont = part.defaultFont();
        m_hasDefaultFont = true;
    }
}

namespace {

// A part's body XML, written by a body writer of its own.
struct PreparedBody : PreparedPart {
    QByteArray xml;
    bool followsPageBreak = false;  // written as if the part before ended with a page break
    bool endsWithPageBreak = false;
    bool wroteContent = false;
};

}  // namespace

std::unique_ptr<PreparedPart> DocxWriter::preparePart(const QTextDocument& part, const PartPlace& place) const
{
    // The prepared body gets relations, numbering and media of its own, and these are thrown away.
    // Only a part needing none of them can be prepared; for any other part, nullptr makes
    // addPreparedPart write it the normal way.
    if (!DocxBodyWriter::standsAlone(part))
        return nullptr;
    auto prepared = std::make_unique<PreparedBody>();
    // Into a string, turned into UTF-8 once: cheaper than a device that
    // encodes every small piece as it comes.
    QString text;
    QXmlStreamWriter xml(&text);
    DocxRelations relations;
    DocxNumbering numbering;
    DocxMedia media;
    DocxBodyWriter body(xml, relations, numbering, media);
    // Nothing counts as written before this part, so the only context the writer gets is whether a
    // page break comes first.
    body.continueAfter(place.followsPageBreak, false);
    body.writePart(part);
    // On a stream error the result is nullptr, and the part is later written through addPart
    // instead.
    if (xml.hasError())
        return nullptr;
    prepared->xml = text.toUtf8();
    prepared->followsPageBreak = place.followsPageBreak;
    // These two values are handed to the main body writer after the bytes are copied, so its state
    // matches having written the part itself.
    prepared->endsWithPageBreak = body.breakBeforeNext();
    prepared->wroteContent = body.wroteContent();
    return prepared;
}

void DocxWriter::addPreparedPart(const QTextDocument& part, std::unique_ptr<PreparedPart> prepared)
{
    const auto* ready = static_cast<const PreparedBody*>(prepared.get());
    // Written for another place (the part before ended otherwise than the
    // joining foresaw): written here after all.
    if (!ready || ready->followsPageBreak != m_bodyWriter->breakBeforeNext()) {
        addPart(part);
        return;
    }
    noteDefaultFont(part);
    // The body's start tag may still be open; the XML goes in after it.
    m_body.writeCharacters(QString());
    checkBody();
    // The bytes bypass m_body and go straight into the deflate file, which is why the stream's
    // pending start tag had to be closed first.
    if (m_bodyFile->write(ready->xml) != ready->xml.size())
        fail(m_bodyFile->errorString());
    m_bodyWriter->continueAfter(ready->endsWithPageBreak, ready->wroteContent);
}

void DocxWriter::finish()
{
    // A body without a paragraph is legal, yet some readers stumble on it.
    if (!m_bodyWriter->wroteContent())
        m_bodyWriter->writeEmptyParagraph();
    writeSection(m_body);
    m_body.writeEndElement();  // body
    m_body.writeEndElement();  // document
    m_body.writeEndDocument();
    checkBody();
    // Completes the deflate stream so that its size and CRC are final before pack hands them to
    // the zip.
    if (!m_bodyFile->finish())
        fail(m_bodyFile->errorString());

    // The zip library writes the package through a temporary file of its
    // own beside it: in a private folder, that goes with the folder too,
    // also when a signal ends the run.
    const PartialFile package(m_target, "package", PartialFile::Kind::Folder);
    if (!package.isOpen())
        fail(package.errorString());
    const QString packagePath = package.path() + QStringLiteral("/document.docx");
    pack(packagePath);
    copyInto(packagePath);
    m_bodyWriter.reset();
}

void DocxWriter::pack(const QString& packagePath)
{
    // If no part was ever added, the styles take the default font of a fresh QTextDocument.
    if (!m_hasDefaultFont)
        m_defaultFont = QTextDocument().defaultFont();
    QString error;
    ZipWriter zip;
    const bool numbered = !m_numbering.isEmpty();
    // The numbering relation is added only when some part used lists. Both relations must be added
    // before the relations part below is generated from m_relations.
    if (numbered)
        m_relations.add(kNumberingType, QStringLiteral("numbering.xml"));
    m_relations.add(kStylesType, QStringLiteral("styles.xml"));
    // [Content_Types].xml first, as readers that stream the package expect.
    bool ok = zip.create(packagePath, &error)
        && zip.addBytes(QStringLiteral("[Content_Types].xml"), xmlPart([&](QXmlStreamWriter& xml) {
                            writeContentTypes(xml, m_media.contentTypes(), numbered);
                        }),
                        ZipWriter::Packing::Deflate, &error)
        && zip.addBytes(QStringLiteral("_rels/.rels"), xmlPart(writePackageRelations), ZipWriter::Packing::Deflate,
                        &error)
        && zip.addDeflated(QStringLiteral("word/document.xml"), m_bodyFile->fileName(), m_bodyFile->dataSize(),
                           m_bodyFile->crc(), &error)
        && zip.addBytes(QStringLiteral("word/_rels/document.xml.rels"),
                        xmlPart([&](QXmlStreamWriter& xml) { m_relations.write(xml); }), ZipWriter::Packing::Deflate,
                        &error)
        && zip.addBytes(QStringLiteral("word/styles.xml"),
                        xmlPart([&](QXmlStreamWriter& xml) { writeStyles(xml, m_defaultFont); }),
                        ZipWriter::Packing::Deflate, &error);
    if (ok && numbered)
        ok = zip.addBytes(QStringLiteral("word/numbering.xml"),
                          xmlPart([&](QXmlStreamWriter& xml) { m_numbering.write(xml); }), ZipWriter::Packing::Deflate,
                          &error);
    // The media go in last, and nothing is final until commit succeeds.
    ok = ok && m_media.addTo(zip, &error) && zip.commit(&error);
    if (!ok)
        fail(error);
}

void DocxWriter::copyInto(const QString& packagePath)
{
    QFile package(packagePath);
    if (!package.open(QIODevice::ReadOnly))
        fail(package.errorString());
    QByteArray chunk;
    while (!package.atEnd()) {
        // The package is read at most 1 MiB at a time, so it is never held whole in memory. An
        // empty read that comes with an error ends the copy with that error, and so does a short
        // write to the output.
        chunk = package.read(1 << 20);
        if (chunk.isEmpty() && package.error() != QFileDevice::NoError)
            fail(package.errorString());
        if (m_out->write(chunk) != chunk.size())
            fail(m_out->errorString());
    }
}

}  // namespace brevann
