#pragma once

#include "export/document/DocumentWriter.h"
#include "export/rtf/RtfTables.h"
#include "services/PartialFile.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

class QFile;
class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextFrame;
class QTextList;
class QTextTable;

namespace brevann {

struct CardPicture;

// Writes the joined document as RTF. RTF wants its font, colour and list
// tables before the text, but they are only known once every part was seen:
// the text goes to a temporary file as the parts arrive, and finish() writes
// the tables and then copies the text behind them, so memory holds one part
// and the tables, never the document.
class RtfWriter : public DocumentWriter {
public:
    RtfWriter();
    ~RtfWriter() override;

    void begin(QIODevice& out, const QString& target) override;
    void addPart(const QTextDocument& part) override;
    void finish() override;

private:
    void writeFrame(const QTextFrame* frame);
    void writeTable(const QTextTable* table);
    // ending: "\\par" or, for a cell's last paragraph, "\\cell".
    void writeBlock(const QTextBlock& block, bool inTable, const char* ending);
    void writeParagraphFormat(const QTextBlock& block, bool inTable);
    void writeCharFormat(const QTextCharFormat& format);
    void writePictures(const QTextCharFormat& format, qsizetype count);
    void flushText();
    [[noreturn]] void fail(const QString& reason) const;

    QIODevice* m_out = nullptr;
    QString m_target;
    std::unique_ptr<PartialFile> m_textPart;
    std::unique_ptr<QFile> m_text;
    QByteArray m_buffer;  // text not yet in the temporary file
    RtfTables m_tables;
    bool m_breakBeforeNext = false;

    // Of the part being written.
    const QTextDocument* m_part = nullptr;
    QHash<const QTextList*, int> m_lists;
    QHash<QString, QByteArray> m_pictures;
    bool m_picturesLoaded = false;
    QString m_defaultFamily;
    double m_defaultPoints = 12;
};

}  // namespace brevann
