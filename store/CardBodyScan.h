#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>

namespace brevann {

class Database;
class Statement;

// One card as a search over bodies sees it. The views are valid only during
// the callback.
struct CardBodyRow {
    qint64 rowid = 0;
    QStringView uid;
    QStringView title;
    QByteArray cardB;
    QStringView created;
    QStringView modified;
    // The stored plain-text copy, read only when asked: most bodies carry
    // their text inside cardB, and reading a column the caller never looks
    // at would cost as much as the search itself.
    std::function<QString()> cardT;
};

// Streams the columns a search over card bodies needs, in one statement:
// every card, or the members of group groupUid.
class CardBodyScan {
public:
    explicit CardBodyScan(Database& db) : m_db(db) { }
    void forEach(const std::function<void(const CardBodyRow&)>& callback, const QString& groupUid = {});

private:
    Database& m_db;
};

}  // namespace brevann
