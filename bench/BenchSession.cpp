/*
 * Opens a card file both through a CardFileSession and by a plain read-only SQLite connection, and
 * closes both when the object goes.
 */
#include "bench/BenchSession.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace brevann {

namespace {

Options optionsWith(const QString& dbDir)
{
    Options options;
    if (!dbDir.isEmpty())
        options.e_dbdir = dbDir;
    return options;
}

}  // namespace

// The session gets references to m_prompts and m_options, which are declared before it and so are
// built first.
BenchSession::BenchSession(const QString& dbDir) : m_options(optionsWith(dbDir)), m_session(m_prompts, m_options)
{
}

BenchSession::~BenchSession()
{
    if (m_session.isOpen())
        m_session.closeFile();
    // sqlite3_close on a null handle does nothing, so this holds when open was never called or
    // failed.
    sqlite3_close(m_raw);
}

bool BenchSession::open(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "file \"%s\" not found.\n", path.toUtf8().constData());
        return false;
    }
    if (!m_session.Init_qvmdb(path)) {
        std::fprintf(stderr, "%s\n", m_session.lastError().toUtf8().constData());
        return false;
    }
    sqlite3_open_v2(QFile::encodeName(path).constData(), &m_raw, SQLITE_OPEN_READONLY, nullptr);
    return true;
}

}  // namespace brevann
