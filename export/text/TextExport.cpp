#include "export/text/TextExport.h"

#include "document/CardRender.h"
#include "export/TargetFile.h"
#include "services/TimeStamps.h"
#include "store/CardFile.h"
#include "store/StoredText.h"

namespace brevann {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Written to the target in pieces of about this size, so a big export
// neither holds its whole text nor writes line by line.
constexpr qsizetype kChunk = 256 * 1024;

}  // namespace

QString textFieldLine(const CardRow& row, const TextExportOptions& options)
{
    QString line;
    if (options.created)
        line += QStringLiteral("Created: ") + displayTimestamp(row.created) + QLatin1Char(' ');
    if (options.modified)
        line += QStringLiteral("Modified: ") + displayTimestamp(row.modified) + QLatin1Char(' ');
    // Phone and location as the user typed them, without the guard that
    // keeps a number-like text a text in the file.
    const QString phone = shownText(row.phoneNr);
    const QString location = shownText(row.location);
    if (options.phoneNr && !phone.isEmpty())
        line += QStringLiteral("Phone Nr: ") + phone + QLatin1Char(' ');
    if (options.locked && row.isLocked())
        line += QStringLiteral("Locked ");
    if (options.location && !location.isEmpty())
        line += QStringLiteral("Location: ") + location + QLatin1Char(' ');
    return line;
}

int Export_txt(const ExportJob& job)
{
    const TextExportOptions& options = job.text;
    TargetFile out(job.target, options.append);
    QString text;
    int written = 0;
    CardRow row;
    for (size_t i = 0; i < job.cards.size(); ++i) {
        job.reportProgress(int(i));
        if (!job.file.readCard(job.cards[i].rowid, job.cards[i].uid, row))
            continue;
        const QString title = shownText(row.title);
        text += title + kLineEnd;
        const QString fields = textFieldLine(row, options);
        if (!fields.isEmpty())
            text += fields + kLineEnd;
        QString error;
        QString body = renderCardText(row.cardB, &error);
        if (!error.isEmpty())
            job.damaged << title;
        text += body.replace(QLatin1Char('\n'), kLineEnd) + kLineEnd;
        if (options.separator)
            text += options.separatorText + kLineEnd;
        ++written;
        if (text.size() >= kChunk) {
            out.write(text.toUtf8());
            text.clear();
        }
    }
    out.write(text.toUtf8());
    out.commit();
    return written;
}

}  // namespace brevann
