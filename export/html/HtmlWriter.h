#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "export/document/DocumentWriter.h"

namespace brevann {

struct CardPicture;
class PartialFile;

// A web page of the joined cards: UTF-8 HTML5 that is also well-formed XML
// (so XML tools read it as well as browsers), titled "title", formatting as
// inline CSS. Each picture goes into a file of its own beside the target,
// "img_<target base name>_<n>.<png|jpg|gif>", with its original bytes where a
// browser shows them, and the page refers to it by a relative, URL-escaped
// name. Parts are written to the device as they come.
//
// The pictures are written into a private folder beside the target and take
// their places only in finish(): a run that does not reach it (a failure, a
// signal, a kill) leaves an earlier page's pictures as they were and no
// strays beside the target (see PartialFile).
class HtmlWriter : public DocumentWriter {
public:
    HtmlWriter();
    ~HtmlWriter() override;

    void begin(QIODevice& out, const QString& target) override;
    void addPart(const QTextDocument& part) override;
    // A part without pictures is turned into HTML ahead.
    std::unique_ptr<PreparedPart> preparePart(const QTextDocument& part, const PartPlace& place) const override;
    void addPreparedPart(const QTextDocument& part, std::unique_ptr<PreparedPart> prepared) override;
    void finish() override;

    // The picture files written so far, as full paths.
    const QStringList& pictureFiles() const { return m_pictureFiles; }

private:
    void write(const QString& text);
    void writeBytes(const QByteArray& bytes);
    QString writePicture(const CardPicture& picture);

    QIODevice* m_out = nullptr;
    QString m_target;
    QString m_folder;
    QString m_baseName;
    QStringList m_pictureFiles;
    // Made at the first picture.
    std::unique_ptr<PartialFile> m_pending;
};

}  // namespace brevann
