// brevann-bench: builds large card files and measures the card list
// against raw queries over the same file, in the same process and run.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlcipher/sqlite3.h>
#include <sys/resource.h>

#include "document/CardDocument.h"
#include "gui/CardListModel.h"
#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "store/Database.h"

using namespace brevann;

namespace {

const char* const kWords[] = {
    "meeting", "notes", "recipe", "lemon", "cake", "project", "plan", "garden", "travel", "budget",
    "contact", "invoice", "book", "review", "ideas", "summer", "winter", "family", "doctor", "car",
    "service", "birthday", "gift", "list", "anna", "jonas", "maria", "peter", "london", "vilnius",
    "banana", "apple", "orange", "report", "draft", "letter", "password", "hints", "music", "concert",
    "school", "homework", "exam", "holiday", "house", "repair", "insurance", "tax", "salary", "bank"};
constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));

QString word(QRandomGenerator& rng)
{
    return QString::fromLatin1(kWords[rng.bounded(kWordCount)]);
}

QString makeTitle(QRandomGenerator& rng, int n)
{
    QString title = word(rng);
    title[0] = title[0].toUpper();
    const int extra = 1 + rng.bounded(3);
    for (int i = 0; i < extra; ++i)
        title += ' ' + word(rng);
    if (n % 7 == 0)
        title += QString(" %1").arg(2000 + rng.bounded(26));
    return title;
}

QString makeBody(QRandomGenerator& rng)
{
    QString text;
    while (text.size() < 1900) {
        QString line;
        const int words = 6 + rng.bounded(10);
        for (int i = 0; i < words; ++i)
            line += (i ? " " : "") + word(rng);
        text += line + ".\n";
    }
    return text;
}

int generate(const QString& path, int cards)
{
    QFile::remove(path);
    QRandomGenerator rng(20261213);
    try {
        Database db;
        db.open(path);
        CardFile file(db);
        file.createTables();
        file.ensureBookmarks();
        Transaction tx(db);
        for (int n = 0; n < cards; ++n) {
            CardRow row;
            row.title = makeTitle(rng, n);
            row.cardB = CardDocument::fromPlainText(makeBody(rng)).encode();
            row.iconID = rng.bounded(10) == 0 ? rng.bounded(316) : -1;
            file.storeCard(row);
        }
        tx.commit();
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.text().toUtf8().constData());
        return 1;
    }
    std::printf("generated %d cards in %s (%.1f MB)\n", cards, path.toUtf8().constData(),
                double(QFileInfo(path).size()) / 1e6);
    return 0;
}

double timeMs(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// The best of a few runs of each side, alternating, so both see the same
// warm page cache.
void report(const char* name, const std::function<void()>& ours, const std::function<void()>& raw,
            int runs = 5)
{
    double best_ours = 1e18;
    double best_raw = 1e18;
    for (int i = 0; i < runs; ++i) {
        best_raw = std::min(best_raw, timeMs(raw));
        best_ours = std::min(best_ours, timeMs(ours));
    }
    std::printf("%s ours_ms=%.2f raw_ms=%.2f ratio=%.2f\n", name, best_ours, best_raw,
                best_raw > 0 ? best_ours / best_raw : 0.0);
    std::fflush(stdout);
}

// Steps a raw query to the end, touching the listed text columns.
void rawQuery(sqlite3* db, const char* sql, const QString& bind = {})
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (!bind.isNull())
        sqlite3_bind_text16(st, 1, bind.utf16(), int(bind.size() * 2), SQLITE_TRANSIENT);
    volatile qint64 sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(st);
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_BLOB)
                sink = sink + sqlite3_column_bytes(st, c);
            else if (sqlite3_column_text16(st, c))
                sink = sink + sqlite3_column_bytes16(st, c);
        }
    }
    sqlite3_finalize(st);
}

int run(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "file \"%s\" not found.\n", path.toUtf8().constData());
        return 1;
    }
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);

    Options options;
    ScriptedPrompts prompts;
    CardFileSession session(prompts, options);

    report(
        "open_list", [&] { session.Init_qvmdb(path); },
        [&] { rawQuery(raw, "SELECT uid, title, iconID FROM cards"); });
    if (!session.isOpen()) {
        std::fprintf(stderr, "%s\n", session.lastError().toUtf8().constData());
        return 1;
    }
    report(
        "filter",
        [&] {
            session.setFilterText(QString());
            session.setFilterText("an");
        },
        [&] { rawQuery(raw, "SELECT uid, title, iconID FROM cards WHERE title LIKE '%an%'"); });
    session.setFilterText(QString());
    report(
        "sort_title",
        [&] {
            session.SetSort(QString());
            session.SetSort("Title");
        },
        [&] { rawQuery(raw, "SELECT uid, title, iconID FROM cards ORDER BY title"); });
    // A full rebuild of the list as the window shows it: the cards read
    // again and the list model reset over them.
    CardListModel model(session);
    volatile int rows = 0;
    report(
        "list_rebuild",
        [&] {
            session.refreshCardList();
            model.rebuilt();
            rows = rows + model.rowCount();
        },
        [&] { rawQuery(raw, "SELECT uid, title, iconID FROM cards"); });
    const int middle = session.view().count() / 2;
    const QString uid = session.view().rowUid(middle);
    volatile int sink = 0;
    report(
        "current_card",
        [&] {
            session.goToRow(0);
            session.goToRow(middle);
            sink = sink + int(CardDocument::decode(session.currentCard()->cardB).plainText.size());
        },
        [&] { rawQuery(raw, "SELECT * FROM cards WHERE uid = ?", uid); });
    sqlite3_close(raw);

    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_mb=%.1f\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 5 && args[1] == "generate" && args[3] == "--cards")
        return generate(args[2], args[4].toInt());
    if (args.size() == 3 && args[1] == "run")
        return run(args[2]);
    std::fputs("usage:\n  brevann-bench generate FILE --cards N\n  brevann-bench run FILE\n", stderr);
    return 2;
}
