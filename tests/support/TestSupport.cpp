/*
 * Helpers shared by the tests. useHome points this process's HOME and XDG variables at a private
 * home and remembers it for homeDir(). Other helpers point options at a data folder, remove the
 * settings file, and read or write whole files. documentShape turns a text document into a
 * comparable fingerprint. pngBytes and pixelsOfColour make and inspect pictures. The last three
 * read cards and titles from, or build, database files.
 */
#include "support/TestSupport.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <gtest/gtest.h>

#include "services/FileHelpers.h"
#include "settings/Options.h"
#include "settings/UserSettings.h"
#include "store/CardFile.h"
#include "store/Database.h"
#include "store/StoredText.h"

namespace brevann::test {

namespace {
// Set only by useHome; empty before it is called.
QString g_home;
}

void useHome(const QString& home)
{
    g_home = home;
    QDir().mkpath(home);
    // qputenv changes this process's environment, which children started later also inherit.
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home + "/.cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + "/.runtime").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home + "/Documents").toUtf8());
    QDir().mkpath(home + "/Documents");
    QDir().mkpath(home + "/.runtime");
    // Owner-only, as the XDG rules require for the runtime folder.
    QFile::setPermissions(home + "/.runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void useDataFolder(Options& options, const QString& folder)
{
    options.chb_default_dbdir = false;
    // ".../data" becomes ".../data/"; a slash that is already there is not doubled.
    options.e_dbdir = folder.endsWith('/') ? folder : folder + '/';
    options.refreshFolders();
    QDir().mkpath(options.e_dbdir);
}

void removeUserSettingsFile()
{
    const QString ini = getUserIniFile(false);
    // Clearing read-only first lets the removal succeed; removing a file that does not exist just
    // does nothing.
    if (QFileInfo::exists(ini))
        clearReadOnly(ini);
    QFile::remove(ini);
}

QString homeDir()
{
    return g_home;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    // ASSERT in a void function returns at once, failing the calling test.
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QTextBlock blockWithText(const QTextDocument& document, const QString& text)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Trimmed comparison: a block " Title " matches "Title"; the first match in document order
        // wins.
        if (block.text().trimmed() == text)
            return block;
    }
    return {};
}

namespace {

// Each property is written as hexadecimal id=value; QMap keeps keys in ascending order, so equal
// formats give equal strings.
QString formatText(const QTextFormat& format)
{
    QString text;
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.begin(); it != properties.end(); ++it)
        text += QString::number(it.key(), 16) + u'=' + it.value().toString() + u';';
    return text;
}

}  // namespace

QString documentShape(const QTextDocument& document)
{
    QString shape = "frame[" + formatText(document.rootFrame()->frameFormat()) + "]\n";
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        shape += "block[" + formatText(block.blockFormat()) + "][" + formatText(block.charFormat()) + u']';
        for (auto it = block.begin(); !it.atEnd(); ++it)
            shape += "{" + it.fragment().text() + u'|' + formatText(it.fragment().charFormat()) + u'}';
        shape += u'\n';
    }
    // The HTML is appended so that differences the block and fragment walk does not cover still
    // show.
    return shape + document.toHtml();
}

QByteArray pngBytes(int width, int height, Qt::GlobalColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

qsizetype pixelsOfColour(const QImage& image, Qt::GlobalColor colour)
{
    // RGB32 pixels are opaque, matching QColor::rgb(), whose alpha is 255, so an exact comparison
    // works.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = QColor(colour).rgb();
    qsizetype count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x)
            count += rgb.pixel(x, y) == wanted;
    }
    return count;
}

CardRow cardByTitle(CardFile& file, const QString& title)
{
    CardRow row;
    EXPECT_TRUE(file.readCardByTitle(guardTitle(title), row)) << title.toStdString();
    return row;
}

QStringList titlesInStorageOrder(Database& db)
{
    QStringList list;
    // ORDER BY rowid gives storage order, whatever indexes the table has.
    Statement st = db.prepare("SELECT title FROM cards ORDER BY rowid");
    while (st.step())
        list << shownText(st.text(0));
    return list;
}

void writeDatabase(const QString& path, const QStringList& statements)
{
    // Removing the old file first makes open start an empty database; the connection closes when
    // db goes out of scope.
    QFile::remove(path);
    Database db;
    db.open(path);
    for (const QString& sql : statements)
        db.exec(sql);
}

}  // namespace brevann::test
