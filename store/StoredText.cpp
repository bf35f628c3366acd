/*
 * Keeps free texts intact in "string" columns, whose numeric affinity would turn a text such as
 * "007" into the number 7. affinityChangesText first filters out texts a regex shows cannot be
 * numbers, then stores the rest in a private in-memory table and compares what comes back. The
 * guard functions append one U+00A0 to such texts, which stops the conversion, and shownText
 * strips it when reading. rewriteLocation separately wraps a "number, number" location in a
 * "lat/lng: (...)" marker. One probe, created on first use, serves every caller under a mutex.
 */
#include "store/StoredText.h"

#include <QRegularExpression>
#include <mutex>
#include <sqlcipher/sqlite3.h>

#include "services/TextHelpers.h"

namespace brevann {

namespace {

// Could the engine read text as a number at all? Only such texts go to the
// (slower) exact probe below.
bool looksNumeric(const QString& text)
{
    // Accepts leading and trailing characters U+0001 to U+0020 (controls and blanks), then an
    // optional sign, digits with an optional point or a leading point, and an optional exponent. "
    // 12", "+1.50" and ".5e3" match; "1,5" and "12a" do not.
    static const QRegularExpression re(
        QStringLiteral("^[\\x{0001}-\\x{0020}]*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?[\\x{0001}-\\x{0020}]*$"));
    return re.match(text).hasMatch();
}

// Stores text into a "string" column of a private in-memory database and
// reads it back: the engine itself says whether its affinity keeps the text.
class AffinityProbe {
public:
    AffinityProbe()
    {
        // One in-memory connection and two statements, prepared once and reused for every probe.
        sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(m_db, "CREATE TABLE probe (v string)", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(m_db, "INSERT INTO probe (v) VALUES (?)", -1, &m_insert, nullptr);
        sqlite3_prepare_v2(m_db, "SELECT v FROM probe", -1, &m_select, nullptr);
    }
    ~AffinityProbe()
    {
        sqlite3_finalize(m_insert);
        sqlite3_finalize(m_select);
        sqlite3_close(m_db);
    }

    bool changes(const QString& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The table is emptied before each insert so that the select reads back only the current
        // text.
        sqlite3_exec(m_db, "DELETE FROM probe", nullptr, nullptr, nullptr);
        // The length is given in bytes, two per UTF-16 unit; SQLITE_TRANSIENT makes the engine
        // keep its own copy of the text.
        sqlite3_bind_text16(m_insert, 1, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        sqlite3_step(m_insert);
        sqlite3_reset(m_insert);
        bool changed = false;
        if (sqlite3_step(m_select) == SQLITE_ROW) {
            const auto* data = static_cast<const char16_t*>(sqlite3_column_text16(m_select, 0));
            const int bytes = sqlite3_column_bytes16(m_select, 0);
            // The text counts as changed when the stored value is no longer text ("007" stored as
            // integer 7) or when its characters differ from the input.
            changed =
                sqlite3_column_type(m_select, 0) != SQLITE_TEXT || QStringView(data, bytes / 2) != QStringView(text);
        }
        sqlite3_reset(m_select);
        return changed;
    }

private:
    std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_select = nullptr;
};

bool readsAsLocaleNumber(QString part, const QLocale& locale)
{
    part = part.trimmed();
    if (part.isEmpty())
        return false;
    QLocale strict = locale;
    // Group separators are refused, so in a locale that groups thousands with ',' a text like
    // "12,345" is not read as a number.
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    strict.toDouble(part, &ok);
    return ok;
}

}  // namespace

bool affinityChangesText(const QString& text)
{
    if (text.isEmpty() || !looksNumeric(text))
        return false;
    // Built on the first text that passes the regex, and shared afterwards; the mutex inside
    // changes serializes the shared statements.
    static AffinityProbe probe;
    return probe.changes(text);
}

QString guardTitle(const QString& title)
{
    // A title is also guarded when tryParseFloatAnySeparator accepts it, even if the engine would
    // return it unchanged; an empty title is never guarded.
    if (!title.isEmpty() && (tryParseFloatAnySeparator(title) || affinityChangesText(title)))
        return title + kNumberGuard;
    return title;
}

QString guardText(const QString& text)
{
    return affinityChangesText(text) ? text + kNumberGuard : text;
}

QString shownText(const QString& stored)
{
    // Exactly one character is removed, even when the text ends in several U+00A0.
    if (stored.endsWith(kNumberGuard))
        return stored.chopped(1);
    return stored;
}

QString rewriteLocation(const QString& location, const QLocale& locale)
{
    // A location that already carries the marker is returned unchanged, so applying the rewrite
    // twice does not wrap it twice.
    if (location.isEmpty() || location.contains(QLatin1String("lat/lng:")))
        return location;
    const qsizetype comma = location.indexOf(QLatin1Char(','));
    if (comma < 0)
        return location;
    // Both halves are trimmed inside readsAsLocaleNumber: "54.687, 25.279" under a locale with '.'
    // as decimal point splits into "54.687" and " 25.279", both read as numbers, and the whole is
    // wrapped.
    if (readsAsLocaleNumber(location.left(comma), locale) && readsAsLocaleNumber(location.mid(comma + 1), locale))
        return QStringLiteral("lat/lng: (") + location + QLatin1Char(')');
    return location;
}

}  // namespace brevann
