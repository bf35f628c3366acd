#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace brevann {

// One row of the cards table, as stored, plus the two values computed when
// a row is read. A null QString / QByteArray is a NULL column.
struct CardRow {
    qint64 rowid = 0;  // the engine's row id; 0 for a card not stored yet
    QString uid;
    QString title;
    QByteArray cardB;
    QString cardT;
    QString cardX;
    QString created;
    QString modified;
    QString phoneNr;
    std::optional<qint64> iconID;
    std::optional<qint64> locked;
    QString location;
    QString settings;

    // Computed on read.
    qint64 c_size = 0;
    int c_color = -1;

    bool isLocked() const { return locked && *locked == 1; }
    int icon() const { return iconID ? int(*iconID) : -1; }
};

}  // namespace brevann
