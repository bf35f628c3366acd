#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "document/HeaderStyle.h"

namespace brevann {

// The header style templates and their file: settings folder + base name +
// ".header.styles", a UTF-8 INI-like text with one section "[Template N]" per
// template, written whole. The list is never empty: when nothing usable was
// read it holds one default template.
class HeaderStyles {
public:
    HeaderStyles();

    // "brevann.header.styles".
    static QString fileName();
    // The user's file in the settings folder.
    static QString userFile();

    // Reads the user's file, first copying the program folder's file when it
    // is missing. False, with *error set, when no file could be read; the list
    // then holds the default template.
    bool load(QString* error);
    bool loadFrom(const QString& path, QString* error);
    // Writes the list to the user's file (its folder is created when missing).
    bool save(QString* error) const;
    bool saveTo(const QString& path, QString* error) const;
    // Deletes the user's file and loads again, so the program folder's file
    // comes back.
    bool restoreDefaults(QString* error);

    // The file text and back. Reading never fails: unknown sections and keys
    // are skipped, a bad value keeps the default.
    QByteArray toText() const;
    static HeaderStyles fromText(const QByteArray& text);

    int count() const { return static_cast<int>(styles_.size()); }
    bool isValidNumber(int number) const { return number >= 0 && number < count(); }
    const HeaderStyle& at(int number) const { return styles_.at(number); }
    HeaderStyle& edit(int number) { return styles_[number]; }
    void append(const HeaderStyle& style) { styles_.append(style); }
    void insert(int number, const HeaderStyle& style);
    // Removing the last template leaves the default template.
    void remove(int number);
    void move(int from, int to);

    bool operator==(const HeaderStyles&) const = default;

private:
    QList<HeaderStyle> styles_;
};

}  // namespace brevann
