/*
 * Times each document export this build can write over every card of a card file, against a raw
 * read of the body columns plus writing as many bytes. A warm-up export sets that byte count, then
 * report runs both sides three times. Scripted prompts answer the export's questions, and the
 * error texts they collect are printed after the figure.
 */
#include "bench/ExportBench.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlcipher/sqlite3.h>

#include "bench/BenchSession.h"
#include "bench/BenchTiming.h"
#include "export/ExportFile.h"
#include "session/ExportRun.h"

namespace brevann {

namespace {

// The raw side: what any export must at least do, read the bodies and
// write the bytes.
void readAndWrite(sqlite3* raw, const QString& path, qint64 bytes)
{
    rawQuery(raw, "SELECT title, cardB, cardT, cardX FROM cards");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return;
    // Writes in 64 KiB blocks, the last cut short: 150000 bytes go out as 65536, 65536 and 18928.
    const QByteArray block(64 * 1024, 'x');
    for (qint64 left = bytes; left > 0; left -= block.size())
        out.write(block.constData(), std::min<qint64>(left, block.size()));
}

}  // namespace

int runExportBench(const QString& path)
{
    QTemporaryDir out;
    // The session's folders live in the same temporary folder as the exports.
    BenchSession bench(out.path() + "/");
    if (!bench.open(path))
        return 1;
    CardFileSession& session = bench.session();
    ScriptedPrompts& prompts = bench.prompts();

    struct Figure {
        const char* name;
        const char* extension;
    };
    const Figure figures[] = {{"export_txt", ".txt"},
                              {"export_html", ".html"},
                              {"export_rtf", ".rtf"},
                              {"export_docx", ".docx"},
                              {"export_pdf", ".pdf"}};
    for (const Figure& figure : figures) {
        const QString extension = QString::fromLatin1(figure.extension);
        // Plain text is always measured; any other format only when exportFormatFor returns one
        // for its extension.
        if (extension != ".txt" && !exportFormatFor(extension))
            continue;
        const QString target = out.path() + "/cards" + extension;
        JoinOptions all;
        all.selection = JoinOptions::AllCards;
        QStringList errors;
        // Each run queues the answers the export asks for (all cards, default text options) and
        // then clears the prompts, so no answer is left for the next run.
        auto ours = [&] {
            prompts.answerSelectCards(all);
            prompts.answerTextExport(TextExportOptions());
            ExportRun(session).exportFile(target);
            errors << prompts.texts("error");
            prompts.clear();
        };
        // One run first, so the raw side writes as many bytes.
        ours();
        const qint64 bytes = QFileInfo(target).size();
        report(
            figure.name, ours, [&] { readAndWrite(bench.raw(), out.path() + "/raw.bin", bytes); }, 3);
        if (!errors.isEmpty())
            std::fprintf(stderr, "%s\n", errors.join('\n').toUtf8().constData());
    }
    return 0;
}

}  // namespace brevann
