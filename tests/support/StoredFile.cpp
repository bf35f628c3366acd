/*
 * Reads a card file through its own read-only connection. The constructor opens the file without
 * creating it; a DbError fails the test and leaves m_open false. Every query then runs through
 * read(), which does nothing when closed and turns any DbError into a test failure, so callers get
 * default values.
 */
#include "support/StoredFile.h"

#include <gtest/gtest.h>

#include "store/DbError.h"
#include "support/TestSupport.h"

namespace brevann::test {

StoredFile::StoredFile(const QString& path) : m_path(path)
{
    try {
        Database::OpenOptions open;
        open.create = false;
        open.readOnly = true;
        m_db.open(path, open);
        m_open = true;
    } catch (const DbError& e) {
        ADD_FAILURE() << e.text().toStdString();
    }
}

void StoredFile::read(const std::function<void(CardFile&)>& reader)
{
    if (!m_open)
        return;
    try {
        reader(m_cards);
    } catch (const DbError& e) {
        ADD_FAILURE() << m_path.toStdString() << ": " << e.text().toStdString();
    }
}

CardRow StoredFile::cardByTitle(const QString& title)
{
    CardRow row;
    read([&](CardFile& cards) { row = test::cardByTitle(cards, title); });
    return row;
}

CardRow StoredFile::cardByUid(const QString& uid)
{
    CardRow row;
    // A missing uid fails the test and returns an empty row.
    read([&](CardFile& cards) { EXPECT_TRUE(cards.readCardByUid(uid, row)) << uid.toStdString(); });
    return row;
}

qint64 StoredFile::cardCount()
{
    // -1 stays when the file did not open or the count failed, which tells it apart from an empty
    // file.
    qint64 count = -1;
    read([&](CardFile& cards) { count = cards.cardCount(); });
    return count;
}

QString StoredFile::setting(const QString& key)
{
    QString value;
    read([&](CardFile& cards) { value = cards.getFileSetting(key); });
    return value;
}

}  // namespace brevann::test
