#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QImage;
class QTextBlock;
class QTextDocument;

namespace brevann {
class CardFile;
class Database;
class Options;
struct CardRow;
}  // namespace brevann

namespace brevann::test {

// Points the options' data folder (and so the backup, export and Android
// folders) at folder, creating it: each test keeps its files to itself.
void useDataFolder(Options& options, const QString& folder);

// Points HOME and the XDG folders at home (created if missing).
void useHome(const QString& home);

// Starts from no saved settings: the user settings file goes, also when a
// test left it read-only.
void removeUserSettingsFile();

// The temporary home of this test program.
QString homeDir();

// Reads a whole file; empty when it cannot be read.
QByteArray readAll(const QString& path);

// Writes a whole file, creating its folder; fails the calling test on error.
void writeAll(const QString& path, const QByteArray& bytes);

// The first paragraph of document whose text is text, blanks around it
// aside; an invalid block when there is none.
QTextBlock blockWithText(const QTextDocument& document, const QString& text);

// Everything about a document a writer could read: each block's text,
// block and character formats, each fragment's text and format, the root
// frame's format, and the document as HTML. Equal shapes, equal documents.
QString documentShape(const QTextDocument& document);

// A small PNG picture of one colour.
QByteArray pngBytes(int width = 4, int height = 3, Qt::GlobalColor colour = Qt::red);

// How many pixels of the image have exactly this colour.
qsizetype pixelsOfColour(const QImage& image, Qt::GlobalColor colour);

// The card of that title as the list shows it; fails the calling test when
// the file has none.
CardRow cardByTitle(CardFile& file, const QString& title);

// A new database file (replacing one there) made by running statements:
// another program's database, or a card file as another program left it.
void writeDatabase(const QString& path, const QStringList& statements);

// Every card's title as the list shows it, in storage order.
QStringList titlesInStorageOrder(Database& db);

}  // namespace brevann::test
