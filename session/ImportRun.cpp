/*
 * Imports files into the open card file, one run per file. ImportFiles calls ImportFile for each
 * path, counts the successes and marks the session modified once if any counted. ImportFile picks
 * the format by path, refuses a closed or read-only file, then, inside an Import activity, stores
 * the selection and brackets one reader call between m_target.beginRun() and endRun() within a
 * write transaction. Afterwards it rebuilds the list, checks bookmarks, leaves busy mode and only
 * then reports errors and skipped empty titles.
 */
#include "session/ImportRun.h"

#include "services/FileError.h"
#include "session/CardFileSession.h"
#include "session/ImportReaders.h"
#include "store/DbError.h"

namespace brevann {

ImportRun::ImportRun(CardFileSession& session) : m_session(session), m_target(session)
{
}

bool ImportRun::ImportFiles(const QStringList& paths)
{
    // Refused once for the whole run, not once for every file.
    if (m_session.isOpen() && m_session.isReadOnly()) {
        m_session.prompts().showError(m_session.dbFile() + " is read only.");
        return false;
    }
    // Files whose run returned true: with 3 paths and 2 successes it shows "Imported files: 2 of
    // 3"; a single success shows nothing.
    int count = 0;
    for (const QString& path : paths)
        if (ImportFile(path))
            ++count;
    if (count > 1)
        m_session.prompts().showInfo("Imported files: " + QString::number(count) + " of "
                                     + QString::number(paths.size()));
    if (count >= 1)
        m_session.setModified(true);
    return count > 0;
}

bool ImportRun::hasReader(const QString& path)
{
    return importFormatFor(path) != nullptr;
}

bool ImportRun::ImportFile(const QString& path)
{
    const ImportFormat* format = importFormatFor(path);
    // An unknown extension or a closed session returns false without a message.
    if (!format || !m_session.isOpen())
        return false;
    if (m_session.isReadOnly()) {
        m_session.prompts().showError(m_session.dbFile() + " is read only.");
        return false;
    }

    bool result = false;
    QString error;
    {
        ActivityGuard importing(m_session.activity(), Activity::Import);
        emit m_session.busyChanged(true);
        m_session.storeSelectedCards();
        m_target.beginRun();
        try {
            // Cards written before a failure stay: the transaction commits
            // also when the reader throws.
            Transaction tx(m_session.db(), Transaction::Kind::Write);
            result = ImportReaders(m_session, m_target).read(format->kind, path);
            tx.commit();
        } catch (const UserError& e) {
            error = e.text();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        m_session.prompts().progressClose();
        m_target.endRun();
    }
    // The list is rebuilt once, after the run, and starts at its first card.
    m_session.refreshCardList();
    if (m_session.cardCount() > 0) {
        m_session.goToRow(0);
        m_session.selectCurrentRow(true);
    }
    m_session.checkBookmarks();
    emit m_session.busyChanged(false);
    if (!error.isEmpty())
        m_session.prompts().showError(error);
    if (const int empty = m_target.emptyTitles(); empty > 0)
        m_session.prompts().showWarning(path + ": " + cardsText(empty) + " with empty title not added.");
    // A file counts only when no exception was caught and the reader itself returned true.
    return error.isEmpty() && result;
}

}  // namespace brevann
