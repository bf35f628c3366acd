#include "export/android/AndroidDataFile.h"

#include <QFile>
#include <QFileInfo>
#include <utility>
#include <vector>

#include "document/CardRender.h"
#include "export/html/CardXhtml.h"
#include "services/FileError.h"
#include "services/FileHelpers.h"
#include "services/OrderedWork.h"
#include "services/PartialFile.h"
#include "store/CardFile.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/FileCipher.h"
#include "store/StoredText.h"

namespace brevann {

namespace {

void copyPlain(const AndroidDataFileJob& job, const QString& copy)
{
    Database source;
    source.open(job.source, {.create = false, .readOnly = true}, job.key);
    source.backupTo(copy);
    source.close();
    // The engine copies pages as they are: a protected file's copy is
    // protected with the same key until it is rewritten in the clear.
    if (!job.key.isEmpty())
        FileCipher::decryptFile(copy, job.key);
}

// A body's renderings for the phone; made on the thread pool.
struct Rendered {
    QString text;
    QString html;
    bool ok = true;
};

Rendered render(const QByteArray& cardB, const QString& title)
{
    Rendered out;
    QString error;
    out.text = renderCardText(cardB, &error);
    out.html = cardB.isEmpty() ? QString() : renderCardHtml(cardB, title, true, false, &error);
    out.ok = error.isEmpty();
    return out;
}

// Replaces the body by its renderings. A body that cannot be rendered
// leaves the card's stored plain text as the file holds it, so the phone
// still shows what the card says, and no HTML.
void applyRendered(CardRow& row, const Rendered& rendered, QStringList& damaged)
{
    if (rendered.ok) {
        row.cardT = rendered.text;
        row.cardX = rendered.html;
    } else {
        row.cardX = QString();
        damaged << shownText(row.title);
    }
    row.cardB = QByteArray();
}

int rewriteCards(const AndroidDataFileJob& job, const QString& copy)
{
    Database db;
    db.open(copy, {.create = false});
    CardFile file(db);
    file.requireCardFile(false);
    file.writeAsPrivateCopy();
    std::vector<std::pair<qint64, QString>> cards;
    file.forEachListRow([&cards](const CardListRow& r) { cards.emplace_back(r.rowid, r.uid.toString()); }, false);
    if (job.started)
        job.started(int(cards.size()));
    StoreOptions options;
    options.keepModified = true;
    {
        Transaction transaction(db);
        // The file is read and written on this thread; the bodies are
        // rendered on the pool, a few cards ahead.
        OrderedBatches<CardRow, std::pair<CardRow, Rendered>> work(
            [](CardRow& row) {
                const Rendered rendered = render(row.cardB, row.title);
                row.cardB = QByteArray();
                return std::make_pair(std::move(row), rendered);
            },
            [&](std::pair<CardRow, Rendered>& done) {
                CardRow& row = done.first;
                applyRendered(row, done.second, job.damaged);
                if (!job.modifiedStamp.isEmpty())
                    row.modified = job.modifiedStamp;
                file.storeCard(row, options);
            });
        for (size_t i = 0; i < cards.size(); ++i) {
            if (job.progress)
                job.progress(int(i));
            CardRow row;
            if (!file.readCard(cards[i].first, cards[i].second, row))
                continue;
            work.add(std::move(row));
        }
        work.finish();
        transaction.commit();
    }
    // The bodies' pages mostly went to the longer text and HTML: the file
    // is rebuilt only when enough of it is left free.
    if (file.compactionPays())
        file.compact();
    db.close();
    return int(cards.size());
}

}  // namespace

int writeAndroidDataFile(const AndroidDataFileJob& job)
{
    if (QFileInfo(job.target).isDir())
        throw FileError::writeFailed(job.target, QStringLiteral("it is a folder"));
    PartialFile partial(job.target);
    if (!partial.isOpen())
        throw FileError::writeFailed(job.target, partial.errorString());
    copyPlain(job, partial.path());
    // Decrypting put a new file under the private name.
    if (!job.key.isEmpty() && !partial.reopen())
        throw FileError::writeFailed(job.target, partial.errorString());
    const int count = rewriteCards(job, partial.path());
    // Written without waiting for the disk: commit waits once.
    QString why;
    // Private like the phone's own copy: it may hold a protected file's text.
    if (!partial.commit(&why, PartialFile::Mode::Private))
        throw FileError::writeFailed(job.target, why);
    return count;
}

}  // namespace brevann
