#include "export/html/HtmlWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include "document/CardDocument.h"
#include "document/CardRender.h"
#include "export/html/CardXhtml.h"
#include "services/FileError.h"
#include "services/FileHelpers.h"
#include "services/PartialFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

namespace brevann {

namespace {

constexpr char kPageTitle[] = "title";
constexpr char kPicturePrefix[] = "img_";

QString extensionOf(const QString& format)
{
    return format == "jpeg" ? QStringLiteral("jpg") : format;
}

}  // namespace

HtmlWriter::HtmlWriter() = default;
HtmlWriter::~HtmlWriter() = default;

void HtmlWriter::begin(QIODevice& out, const QString& target)
{
    m_out = &out;
    m_target = target;
    const QFileInfo info(target);
    m_folder = info.absolutePath();
    m_baseName = info.completeBaseName();
    // Polyglot markup: no XML declaration, the namespace on <html>, every
    // element closed, so both an HTML5 and an XML parser read the same tree.
    write(QStringLiteral("<!DOCTYPE html>\n"
                         "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
                         "<meta charset=\"UTF-8\" />\n<title>")
          + QString::fromLatin1(kPageTitle) + QStringLiteral("</title>\n</head>\n<body>\n"));
}

namespace {

// A part as the page shows it: in a block that keeps the card's own default
// font. Pictures become what writePicture gives for them.
QString partHtml(const QTextDocument& part, const std::function<QString(const CardPicture&)>& writePicture)
{
    const QList<CardPicture> pictures = CardDocument::picturesOf(part);
    const QString body = renderHtmlBody(part, pictures, writePicture);
    return "<div style=\"" + htmlFontStyle(part.defaultFont()) + "\">\n" + body + "</div>\n";
}

bool hasPictures(const QTextDocument& part)
{
    for (QTextBlock block = part.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                return true;
        }
    }
    return false;
}

struct PreparedHtml : PreparedPart {
    QByteArray bytes;
};

}  // namespace

void HtmlWriter::addPart(const QTextDocument& part)
{
    QString html;
    try {
        html = partHtml(part, [this](const CardPicture& picture) { return writePicture(picture); });
    } catch (const UserError&) {
        throw;
    } catch (const std::exception&) {
        throw FileError::writeFailed(m_target, QStringLiteral("a card could not be turned into HTML."));
    }
    write(html);
}

std::unique_ptr<PreparedPart> HtmlWriter::preparePart(const QTextDocument& part, const PartPlace&) const
{
    // Pictures are numbered and written in the order of the page.
    if (hasPictures(part))
        return nullptr;
    auto prepared = std::make_unique<PreparedHtml>();
    prepared->bytes = partHtml(part, [](const CardPicture&) { return QString(); }).toUtf8();
    return prepared;
}

void HtmlWriter::addPreparedPart(const QTextDocument& part, std::unique_ptr<PreparedPart> prepared)
{
    if (const auto* ready = static_cast<const PreparedHtml*>(prepared.get()))
        writeBytes(ready->bytes);
    else
        addPart(part);
}

void HtmlWriter::finish()
{
    write(QStringLiteral("</body>\n</html>\n"));
    // Pictures of an earlier page of the same name are replaced only now.
    for (const QString& path : std::as_const(m_pictureFiles)) {
        const QString pending = QDir(m_pending->path()).filePath(QFileInfo(path).fileName());
        if (::rename(QFile::encodeName(pending).constData(), QFile::encodeName(path).constData()) != 0)
            throw FileError::writeFailed(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    m_pending.reset();
}

void HtmlWriter::write(const QString& text)
{
    writeBytes(text.toUtf8());
}

void HtmlWriter::writeBytes(const QByteArray& bytes)
{
    if (m_out->write(bytes) != bytes.size())
        throw FileError::writeFailed(m_target, m_out->errorString());
}

QString HtmlWriter::writePicture(const CardPicture& picture)
{
    const std::optional<WebPicture> web = webPictureOf(picture);
    if (!web)
        return {};
    // Numbered, never named after the picture: a name from a card file
    // must not choose where a file is written.
    const QString name = QString::fromLatin1(kPicturePrefix) + m_baseName + u'_'
        + QString::number(m_pictureFiles.size() + 1) + u'.' + extensionOf(web->format);
    const QString path = QDir(m_folder).filePath(name);
    // Written into the page's private folder beside the target and renamed
    // to its final name at the end, without a sync of its own: a thousand pictures must not wait for the disk a thousand
    // times, and a failed export leaves an earlier page's pictures as they were.
    if (!m_pending) {
        m_pending = std::make_unique<PartialFile>(m_target, "media", PartialFile::Kind::Folder);
        if (!m_pending->isOpen())
            throw FileError::writeFailed(path, m_pending->errorString());
    }
    QFile file(QDir(m_pending->path()).filePath(name));
    m_pictureFiles << path;
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
        && writeAll(file, web->bytes.constData(), web->bytes.size());
    if (!written)
        throw FileError::writeFailed(path, file.errorString());
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

}  // namespace brevann
