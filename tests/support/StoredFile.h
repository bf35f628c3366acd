#pragma once

#include <QString>
#include <functional>

#include "store/CardFile.h"
#include "store/CardRow.h"
#include "store/Database.h"

namespace brevann::test {

// What a card file holds on disk, read through a read-only connection of its
// own: what another program would find there, whatever the session under
// test still keeps in memory. Any error the file gives fails the calling test.
//
//     EXPECT_EQ(test::StoredFile(file).cardByUid(uid).phoneNr, "12 34");
class StoredFile {
public:
    explicit StoredFile(const QString& path);

    CardRow cardByTitle(const QString& title);
    CardRow cardByUid(const QString& uid);
    qint64 cardCount();
    QString setting(const QString& key);

private:
    void read(const std::function<void(CardFile&)>& reader);

    QString m_path;
    Database m_db;
    CardFile m_cards{m_db};
    bool m_open = false;
};

}  // namespace brevann::test
