// The document writers' round trip: a card body (the input as the editor's
// HTML) written as RTF and read back by our RTF reader, and written as DOCX
// and read back part by part with a strict XML reader. Whatever the body
// holds, the written file must read, and its words must all come back in
// their order.
#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>

#include "document/CardTextDocument.h"
#include "export/docx/DocxWriter.h"
#include "export/rtf/RtfWriter.h"
#include "formats/rtf/RtfReader.h"
#include "fuzz/FuzzSupport.h"
#include "services/ZipArchive.h"
#include "store/DbError.h"

using namespace brevann;

namespace {

// What a document can hold of a card's text: control characters, lone
// surrogates and non-characters have no place in RTF or XML and are left out.
QString writable(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(i + 1));
            if (!QChar::isNonCharacter(code))
                kept.append(c).append(text.at(i + 1));
            ++i;
            continue;
        }
        if (c.isSurrogate() || c.isNonCharacter() || (c.category() == QChar::Other_Control && c != u'\n' && c != u'\t'))
            continue;
        kept.append(c);
    }
    return kept;
}

QStringList wordsOf(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("\\w+"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();)
        words.append(it.next().captured());
    return words;
}

// Every word character of the card, in order, among those read back: a
// writer may add list numbers and the like, and may keep or leave out a
// control character that split a word, but never lose or reorder text.
void checkWords(const char* format, const QString& written, const QString& readBack)
{
    const QString want = wordsOf(writable(written)).join(QString());
    const QString got = wordsOf(readBack).join(QString());
    qsizetype at = 0;
    for (qsizetype i = 0; i < want.size(); ++i) {
        while (at < got.size() && got.at(at) != want.at(i))
            ++at;
        if (at == got.size()) {
            std::fprintf(stderr, "%s lost \"%s\"\nwritten: %s\nread back: %s\n", format, qPrintable(want.mid(i, 20)),
                         qPrintable(want), qPrintable(got));
            std::abort();
        }
        ++at;
    }
}

QByteArray written(DocumentWriter& writer, const QTextDocument& card, const QString& target)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    writeWholeDocument(writer, card, out, target);
    return bytes;
}

void checkRtf(const QTextDocument& card)
{
    RtfWriter writer;
    QByteArray rtf;
    try {
        rtf = written(writer, card, fuzzWorkFile(QStringLiteral("card.rtf")));
    } catch (const UserError&) {
        return;  // the work file beside the target could not be written
    }
    QTextDocument back;
    QString error;
    if (!looksLikeRtf(rtf) || !readRtf(rtf, back, &error)) {
        std::fprintf(stderr, "RTF not read back: %s\n", qPrintable(error));
        std::abort();
    }
    checkWords("RTF", card.toPlainText(), back.toPlainText());
}

QString docxText(const QString& path)
{
    ZipArchive zip;
    if (!zip.open(path))
        std::abort();
    QString text;
    for (qint64 i = 0; i < zip.count(); ++i) {
        const QString name = zip.name(i);
        if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".rels")))
            continue;
        QByteArray xml;
        if (zip.read(i, xml) != ZipArchive::Unpacked::Ok)
            std::abort();
        QXmlStreamReader reader(xml);
        bool inText = false;
        while (!reader.atEnd()) {
            reader.readNext();
            if (name != QLatin1String("word/document.xml"))
                continue;
            const QStringView element = reader.qualifiedName();
            if (reader.isStartElement() && element == QLatin1String("w:t"))
                inText = true;
            else if (reader.isStartElement()
                     && (element == QLatin1String("w:br") || element == QLatin1String("w:cr")
                         || element == QLatin1String("w:tab")))
                text += QLatin1Char(' ');
            else if (reader.isEndElement() && element == QLatin1String("w:t"))
                inText = false;
            else if (reader.isEndElement() && element == QLatin1String("w:p"))
                text += QLatin1Char('\n');
            else if (reader.isCharacters() && inText)
                text += reader.text();
        }
        if (reader.hasError())
            std::abort();
    }
    return text;
}

void checkDocx(const QTextDocument& card)
{
    DocxWriter writer;
    const QString target = fuzzWorkFile(QStringLiteral("card.docx"));
    QByteArray docx;
    try {
        docx = written(writer, card, target);
    } catch (const UserError&) {
        return;
    }
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(docx);
    file.close();
    checkWords("DOCX", card.toPlainText(), docxText(target));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 20000)
        return 0;  // long inputs add nothing the short ones miss, only time
    CardTextDocument card;
    card.setHtml(QString::fromUtf8(fuzzBytes(data, size)));
    checkRtf(card);
    checkDocx(card);
    return 0;
}
