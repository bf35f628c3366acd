// brevann-bench: builds large card files and measures the card list
// against raw queries over the same file, in the same process and run.

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sqlcipher/sqlite3.h>
#include <sys/resource.h>

#include "bench/AndroidExportBench.h"
#include "bench/BenchTiming.h"
#include "bench/ExportBench.h"
#include "bench/FindMissBench.h"
#include "bench/OpenEncryptedBench.h"
#include "bench/SearchBench.h"
#include "document/CardDocument.h"
#include "gui/widgets/CardListModel.h"
#include "import/crd/CrdLayout.h"
#include "services/TimeStamps.h"
#include "session/CardFileSession.h"
#include "session/ImportRun.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"
#include "store/CardFile.h"
#include "store/Database.h"

using namespace brevann;

namespace {

const char* const kWords[] = {
    "meeting", "notes",    "recipe", "lemon",   "cake",  "project", "plan",      "garden", "travel", "budget",
    "contact", "invoice",  "book",   "review",  "ideas", "summer",  "winter",    "family", "doctor", "car",
    "service", "birthday", "gift",   "list",    "anna",  "jonas",   "maria",     "peter",  "london", "vilnius",
    "banana",  "apple",    "orange", "report",  "draft", "letter",  "password",  "hints",  "music",  "concert",
    "school",  "homework", "exam",   "holiday", "house", "repair",  "insurance", "tax",    "salary", "bank"};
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

// A card body of about 2 KB; with a picture, a small PNG after the text.
QByteArray makeCardB(QRandomGenerator& rng, bool picture)
{
    const QString text = makeBody(rng);
    if (!picture)
        return CardDocument::fromPlainText(text).encode();
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(rng.bounded(360), 160, 220));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QTextDocument document;
    document.setPlainText(text);
    CardDocument::addPicture(document, CardPicture{"picture.png", "png", png});
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertImage("picture.png");
    return CardDocument::fromTextDocument(document).encode();
}

// pictures: one card of ten gets a picture.
int generate(const QString& path, int cards, bool pictures = false)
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
            row.cardB = makeCardB(rng, pictures && n % 10 == 0);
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

void reportRuns(const char* name, const std::function<void()>& oursSetup, const std::function<void()>& ours,
                const std::function<void()>& rawSetup, const std::function<void()>& raw, int runs = 3);
sqlite3* rawOpen(const QString& path, int flags = SQLITE_OPEN_READWRITE);
int writeBench(CardFileSession& session, const QString& path);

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
        "open_list", [&] { session.Init_qvmdb(path); }, [&] { rawQuery(raw, "SELECT uid, title, iconID FROM cards"); });
    if (!session.isOpen()) {
        std::fprintf(stderr, "%s\n", session.lastError().toUtf8().constData());
        return 1;
    }
    // The open as the window runs it, from a closed file to the list shown:
    // the post-open steps (the backup among them) included.
    sqlite3* rawOpened = nullptr;
    reportRuns(
        "open_to_list", [&] { session.closeFile(); }, [&] { session.Open_qvmdb(path, false, false); }, [&] {},
        [&] {
            rawOpened = rawOpen(path, SQLITE_OPEN_READONLY);
            rawQuery(rawOpened, "SELECT uid, title, iconID FROM cards");
            sqlite3_close(rawOpened);
        });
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
    if (writeBench(session, path) != 0)
        return 1;

    struct rusage usage { };
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_mb=%.1f\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}

// ------------------------------------------------------------------ import

// Each side starts from a fresh copy of its input before every timed run;
// only the import itself is timed.
void reportRuns(const char* name, const std::function<void()>& oursSetup, const std::function<void()>& ours,
                const std::function<void()>& rawSetup, const std::function<void()>& raw, int runs)
{
    double best_ours = 1e18;
    double best_raw = 1e18;
    for (int i = 0; i < runs; ++i) {
        rawSetup();
        best_raw = std::min(best_raw, timeMs(raw));
        oursSetup();
        best_ours = std::min(best_ours, timeMs(ours));
    }
    std::printf("%s ours_ms=%.2f raw_ms=%.2f ratio=%.2f\n", name, best_ours, best_raw,
                best_raw > 0 ? best_ours / best_raw : 0.0);
    std::fflush(stdout);
}

struct PlainCard {
    QString title;
    QString text;  // lines separated by "\n", as the reader delivers them
};

// Unique titles (the number first, so 40 bytes keep it) and a few lines of
// text, as a Windows 3.0 Cardfile card holds.
QList<PlainCard> crdCards(int count)
{
    QRandomGenerator rng(20261214);
    QList<PlainCard> cards;
    for (int n = 0; n < count; ++n) {
        PlainCard card;
        card.title = (QString::number(n).rightJustified(5, '0') + ' ' + makeTitle(rng, n)).left(40);
        QStringList lines;
        for (int l = 0; l < 6; ++l) {
            QString line;
            for (int w = 0; w < 6; ++w)
                line += (w ? " " : "") + word(rng);
            lines.append(line);
        }
        card.text = lines.join('\n');
        cards.append(card);
    }
    return cards;
}

// An MGC file: header, index, then one text-only data block per card.
QByteArray mgcFile(const QList<PlainCard>& cards)
{
    QList<CrdFileCard> entries;
    for (const PlainCard& card : cards)
        entries.append({card.title.toLatin1(), crdTextBlock(QString(card.text).replace("\n", "\r\n").toLatin1())});
    return layoutCrdFile("MGC", entries);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", path.toUtf8().constData());
}

// An empty card file with the program's schema.
void makeEmptyFile(const QString& path)
{
    QFile::remove(path);
    Database db;
    db.open(path);
    CardFile file(db);
    file.createTables();
    file.ensureBookmarks();
}

// A card file of count cards with unique titles starting with prefix.
void makeCardFile(const QString& path, int count, const QString& prefix, quint32 seed)
{
    makeEmptyFile(path);
    QRandomGenerator rng(seed);
    Database db;
    db.open(path);
    CardFile file(db);
    Transaction tx(db);
    for (int n = 0; n < count; ++n) {
        CardRow row;
        row.title = prefix + QString::number(n) + ' ' + makeTitle(rng, n);
        row.cardB = CardDocument::fromPlainText(makeBody(rng)).encode();
        file.storeCard(row);
    }
    tx.commit();
}

void copyFresh(const QString& from, const QString& to)
{
    QFile::remove(to);
    QFile::remove(to + "-journal");
    QFile::copy(from, to);
}

sqlite3* rawOpen(const QString& path, int flags)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    return db;
}

void bindText(sqlite3_stmt* st, int index, const QString& text)
{
    sqlite3_bind_text16(st, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

const char kRawInsert[] =
    "INSERT INTO cards (uid, title, cardB, cardT, cardX, created, modified, phoneNr, iconID, locked, location, "
    "settings) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)";

// Steps a raw statement that returns no rows, then makes it ready again.
void rawRun(sqlite3_stmt* st)
{
    while (sqlite3_step(st) == SQLITE_ROW) { }
    sqlite3_reset(st);
}

// The cards written through a raw connection in one transaction, the body
// encoding included: every importer must do that much.
void rawInsertCards(sqlite3* raw, const QList<PlainCard>& cards)
{
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, kRawInsert, -1, &st, nullptr);
    const QString now = nowTimestamp();
    for (const PlainCard& card : cards) {
        const QByteArray body = CardDocument::fromPlainText(card.text).encode();
        bindText(st, 1, QUuid::createUuid().toString());
        bindText(st, 2, card.title);
        sqlite3_bind_blob(st, 3, body.constData(), int(body.size()), SQLITE_TRANSIENT);
        bindText(st, 6, now);
        bindText(st, 7, now);
        sqlite3_bind_int(st, 9, -1);
        sqlite3_bind_int(st, 10, 0);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
}

// A card file holding the cards as an import stores them, every third one
// also in a group, so replacing a card removes a membership too.
void makeImportedFile(const QString& path, const QList<PlainCard>& cards)
{
    makeEmptyFile(path);
    Database db;
    db.open(path);
    CardFile file(db);
    Transaction tx(db);
    CardFile::Group group;
    group.title = QStringLiteral("Work");
    file.addGroup(group);
    for (int n = 0; n < cards.size(); ++n) {
        CardRow row;
        row.title = cards[n].title;
        row.cardB = CardDocument::fromPlainText(cards[n].text).encode();
        file.storeCard(row);
        if (n % 3 == 0)
            file.insertMembership(group.uid, row.uid);
    }
    tx.commit();
}

// Single-card writes in the open file against the same writes through a
// raw connection. The session sees the list as the window does (after the
// figures above, sorted by title), so the list work counts too.
int writeBench(CardFileSession& session, const QString& path)
{
    sqlite3* raw = rawOpen(path);
    sqlite3_busy_timeout(raw, 5000);
    QRandomGenerator rng(20261215);
    const auto newBody = [&] { return CardDocument::fromPlainText(makeBody(rng)).encode(); };
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(raw, "UPDATE cards SET cardB = ?, modified = ? WHERE rowid = ?", -1, &update, nullptr);
    const auto rawUpdate = [&](qint64 rowid) {
        const QByteArray body = newBody();
        sqlite3_bind_blob(update, 1, body.constData(), int(body.size()), SQLITE_TRANSIENT);
        bindText(update, 2, nowTimestamp());
        sqlite3_bind_int64(update, 3, rowid);
        rawRun(update);
    };
    const auto storeEdit = [&] {
        CardRow* row = session.editCurrentCard();
        if (!row)
            return;
        row->cardB = newBody();
        session.postPendingEdit();
    };
    // Every open from here on sorts by title, as the list above does.
    session.options().cb_SortCards = 0;
    const int middle = session.view().count() / 2;
    session.goToRow(middle);
    const qint64 rawRow = session.view().at(middle + 1).rowid;
    // The first write after an open pays for whatever the open left to it.
    reportRuns(
        "first_edit",
        [&] {
            session.closeFile();
            session.Open_qvmdb(path, false, false);
            session.goToRow(middle);
        },
        storeEdit, [] {}, [&] { rawUpdate(rawRow); }, 1);
    report("store_edit", storeEdit, [&] { rawUpdate(rawRow); });

    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(raw, kRawInsert, -1, &insert, nullptr);
    QList<qint64> rawAdded;
    const auto rawInsert = [&] {
        const QString now = nowTimestamp();
        bindText(insert, 1, QUuid::createUuid().toString());
        bindText(insert, 2, makeTitle(rng, 1));
        bindText(insert, 6, now);
        bindText(insert, 7, now);
        sqlite3_bind_int(insert, 9, -1);
        sqlite3_bind_int(insert, 10, 0);
        rawRun(insert);
        rawAdded.append(sqlite3_last_insert_rowid(raw));
    };
    QStringList added;
    report(
        "new_card",
        [&] {
            session.AddNewCard(makeTitle(rng, 1));
            added.append(session.currentUid());
        },
        rawInsert);

    sqlite3_stmt* deleteRow = nullptr;
    sqlite3_prepare_v2(raw, "DELETE FROM cards WHERE rowid = ?", -1, &deleteRow, nullptr);
    sqlite3_stmt* deleteMembers = nullptr;
    sqlite3_prepare_v2(raw, "DELETE FROM groupscards WHERE cuid = ?", -1, &deleteMembers, nullptr);
    int next = 0;
    reportRuns(
        "delete_card", [&] { session.goToCardInView(added.value(next++), true); },
        [&] { session.DeleteSelectedCards(); }, [] {},
        [&] {
            const qint64 rowid = rawAdded.isEmpty() ? 0 : rawAdded.takeLast();
            sqlite3_bind_int64(deleteRow, 1, rowid);
            rawRun(deleteRow);
            bindText(deleteMembers, 1, QStringLiteral("{no such card}"));
            rawRun(deleteMembers);
        },
        int(added.size()));
    if (session.file().cardCount() != session.view().loadedCount())
        std::fprintf(stderr, "delete_card: the list and the file disagree\n");
    sqlite3_finalize(update);
    sqlite3_finalize(insert);
    sqlite3_finalize(deleteRow);
    sqlite3_finalize(deleteMembers);
    sqlite3_close(raw);

    // Leaving after one edit: the leave steps, compaction included when it
    // runs, against closing a raw connection after the same update.
    reportRuns(
        "leave_after_edit",
        [&] {
            if (!session.isOpen())
                session.Open_qvmdb(path, false, false);
            session.goToRow(middle);
            storeEdit();
        },
        [&] { session.closeFile(); },
        [&] {
            raw = rawOpen(path);
            sqlite3_busy_timeout(raw, 5000);
            sqlite3_prepare_v2(raw, "UPDATE cards SET cardB = ?, modified = ? WHERE rowid = ?", -1, &update, nullptr);
            rawUpdate(rawRow);
            sqlite3_finalize(update);
        },
        [&] { sqlite3_close(raw); });
    return 0;
}

int importBench(int count, const QStringList& only)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fputs("cannot make a temporary folder\n", stderr);
        return 1;
    }
    Options options;
    ScriptedPrompts prompts;
    CardFileSession session(prompts, options);
    session.setSampleFallback(false);
    ImportRun importer(session);
    const QString empty = dir.filePath("empty.qvmdb");
    makeEmptyFile(empty);
    const QString target = dir.filePath("target.qvmdb");
    const QString rawTarget = dir.filePath("raw.qvmdb");
    sqlite3* raw = nullptr;
    const auto closeRaw = [&] {
        if (raw)
            sqlite3_close(raw);
        raw = nullptr;
    };
    const auto openOurs = [&](const QString& from) {
        session.closeFile();
        copyFresh(from, target);
        if (!session.Init_qvmdb(target))
            std::fprintf(stderr, "%s\n", session.lastError().toUtf8().constData());
    };
    const auto openRaw = [&](const QString& from) {
        closeRaw();
        copyFresh(from, rawTarget);
        raw = rawOpen(rawTarget);
    };

    const auto wanted = [&](const char* name) { return only.isEmpty() || only.contains(name); };
    int stored = 0;
    if (wanted("import_crd")) {
        // A Windows 3.0 Cardfile into an empty file. The raw side writes the
        // same titles and bodies, the body encoding included: every importer
        // must do that much.
        const QList<PlainCard> cards = crdCards(count);
        const QString crd = dir.filePath("cards.crd");
        writeBytes(crd, mgcFile(cards));
        reportRuns(
            "import_crd", [&] { openOurs(empty); },
            [&] {
                importer.ImportFile(crd);
                stored = session.cardCount();
            },
            [&] { openRaw(empty); }, [&] { rawInsertCards(raw, cards); });
        if (stored != count)
            std::fprintf(stderr, "import_crd: %d cards in the file, expected %d\n", stored, count);
    }
    if (wanted("import_overwrite")) {
        // The same Windows 3.0 Cardfile imported again into a file that
        // holds its cards (a third of them in a group), every clash answered
        // "Overwrite": each incoming card replaces a stored one. The raw side
        // inserts the same cards into the same file.
        const QList<PlainCard> cards = crdCards(count);
        const QString crd = dir.filePath("again.crd");
        writeBytes(crd, mgcFile(cards));
        const QString base = dir.filePath("imported.qvmdb");
        makeImportedFile(base, cards);
        reportRuns(
            "import_overwrite",
            [&] {
                openOurs(base);
                prompts.answer(ScriptedPrompts::duplicateAnswer(Prompts::DuplicateDialog::Overwrite, true));
            },
            [&] {
                importer.ImportFile(crd);
                stored = session.cardCount();
            },
            [&] { openRaw(base); }, [&] { rawInsertCards(raw, cards); });
        if (stored != count)
            std::fprintf(stderr, "import_overwrite: %d cards in the file, expected %d\n", stored, count);
    }
    if (wanted("merge_qvmdb")) {
        // One card file merged into another, no title shared. The raw side
        // reads the source rows and inserts them as they are.
        const QString base = dir.filePath("base.qvmdb");
        const QString source = dir.filePath("source.qvmdb");
        makeCardFile(base, count, "Base ", 1);
        makeCardFile(source, count, "Merged ", 2);
        reportRuns(
            "merge_qvmdb", [&] { openOurs(base); },
            [&] {
                importer.ImportFile(source);
                stored = session.cardCount();
            },
            [&] { openRaw(base); },
            [&] {
                sqlite3* from = rawOpen(source, SQLITE_OPEN_READONLY);
                sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
                sqlite3_stmt* read = nullptr;
                sqlite3_prepare_v2(from,
                                   "SELECT uid, title, cardB, cardT, cardX, created, modified, phoneNr, iconID, "
                                   "locked, location, settings FROM cards",
                                   -1, &read, nullptr);
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v2(raw, kRawInsert, -1, &st, nullptr);
                while (sqlite3_step(read) == SQLITE_ROW) {
                    for (int c = 0; c < 12; ++c)
                        sqlite3_bind_value(st, c + 1, sqlite3_column_value(read, c));
                    sqlite3_step(st);
                    sqlite3_reset(st);
                }
                sqlite3_finalize(read);
                sqlite3_finalize(st);
                sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
                sqlite3_close(from);
            });
        if (stored != 2 * count)
            std::fprintf(stderr, "merge_qvmdb: %d cards in the file, expected %d\n", stored, 2 * count);
    }
    closeRaw();
    session.closeFile();
    if (!prompts.texts("error").isEmpty())
        std::fprintf(stderr, "%s\n", prompts.texts("error").join('\n').toUtf8().constData());

    struct rusage usage { };
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_mb=%.1f\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}

// The search figures over one card file, each against a raw scan or a
// plain copy.
int runSearchBench(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "file \"%s\" not found.\n", path.toUtf8().constData());
        return 1;
    }
    if (const int code = benchAdvancedSearchFile(path))
        return code;
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    benchFindMiss(path, raw);
    sqlite3_close(raw);
    return benchOpenEncrypted(path);
}

}  // namespace

int main(int argc, char** argv)
{
    // The exports lay out card bodies (documents, the phone's HTML): that
    // needs the GUI application, with no screen.
    if (argc == 3 && std::strcmp(argv[1], "export") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        const QString file = QString::fromLocal8Bit(argv[2]);
        const int documents = runExportBench(file);
        return documents != 0 ? documents : benchAndroidExport(file);
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 5 && args[1] == "generate" && args[3] == "--cards")
        return generate(args[2], args[4].toInt(), args.size() >= 6 && args[5] == "--pictures");
    if (args.size() == 3 && args[1] == "run")
        return run(args[2]);
    if (args.size() == 3 && args[1] == "search")
        return runSearchBench(args[2]);
    if (args.size() >= 2 && args[1] == "import") {
        // Optionally fewer cards, and only the figures named.
        QStringList names = args.mid(2);
        int count = 10000;
        if (names.size() >= 2 && names[0] == "--cards") {
            count = names[1].toInt();
            names = names.mid(2);
        }
        if (count > 0)
            return importBench(count, names);
    }
    std::fputs("usage:\n  brevann-bench generate FILE --cards N [--pictures]\n  brevann-bench run FILE\n  "
               "brevann-bench export FILE\n  brevann-bench search FILE\n  brevann-bench import [--cards N] "
               "[import_crd|import_overwrite|merge_qvmdb]\n",
               stderr);
    return 2;
}
