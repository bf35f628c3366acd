#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace brevann {

// One card as a reader found it, before the duplicate rule and the group
// placement decide where it goes. A null text means the source had none.
struct ImportedCard {
    QString title;
    // The body: a cardB stream when the reader built a formatted document,
    // else plainText becomes a plain body of one paragraph per line.
    QByteArray cardB;
    QString plainText;
    QString created;   // stored time-stamp form, or empty
    QString modified;  // stored time-stamp form, or empty
    QString phoneNr;
    QString location;
};

}  // namespace brevann
