// Builds the sample card file from its readable source.
//
// Source format: lines starting with "== " begin a card and hold its
// title; the lines up to the next card are its text; lines starting with
// "#" before the first card are comments.

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "document/CardDocument.h"
#include "store/CardFile.h"
#include "store/Database.h"

using namespace brevann;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: brevann-mksample SOURCE.txt TARGET.qvmdb\n", stderr);
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    struct Card {
        QString title;
        QStringList lines;
    };
    QList<Card> cards;
    QTextStream in(&source);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1String("== "))) {
            cards.append({line.mid(3).trimmed(), {}});
        } else if (!cards.isEmpty()) {
            cards.last().lines.append(line);
        }
    }
    const QString target = QString::fromLocal8Bit(argv[2]);
    const QString temp = target + ".part";
    QFile::remove(temp);
    try {
        Database db;
        db.open(temp);
        CardFile file(db);
        file.createTables();
        file.ensureBookmarks();
        Transaction tx(db);
        for (Card& card : cards) {
            while (!card.lines.isEmpty() && card.lines.last().trimmed().isEmpty())
                card.lines.removeLast();
            CardRow row;
            row.title = card.title;
            row.cardB = CardDocument::fromPlainText(card.lines.join('\n')).encode();
            file.storeCard(row);
        }
        tx.commit();
        db.close();
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.text().toUtf8().constData());
        return 1;
    }
    QFile::remove(target);
    if (!QFile::rename(temp, target)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
