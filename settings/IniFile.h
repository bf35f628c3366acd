#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "settings/SettingsError.h"

namespace brevann {

// A UTF-8 INI file read and written in place.
//
// Section and key names compare without regard to case. A value is the rest
// of its line after the first '=', trimmed, with one pair of surrounding
// single or double quotation marks removed. Lines starting with ';' are
// comments. Every read parses the current file, so it sees changes made by
// others; every write rewrites the file at once through a temporary file,
// keeping all other lines and their order. A new key goes at the end of its
// section, a new section at the end of the file.
//
// Reads never fail: a missing file, section or key, or an unreadable value,
// gives the caller's default. Writes throw SettingsError when the file is
// read-only or cannot be written.
class IniFile {
public:
    using Pairs = QList<QPair<QString, QString>>;

    explicit IniFile(QString path);

    const QString& path() const { return path_; }
    bool exists() const;

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    // Decimal, or hexadecimal after "0x"; hexadecimal 80000000..FFFFFFFF
    // wraps to negative (system colours). Anything else gives def.
    int readInteger(const QString& section, const QString& key, int def) const;
    // An integer; non-zero is true.
    bool readBool(const QString& section, const QString& key, bool def) const;
    // A time stamp as written by writeDateTime.
    QDateTime readDateTime(const QString& section, const QString& key, const QDateTime& def) const;
    bool valueExists(const QString& section, const QString& key) const;
    bool sectionExists(const QString& section) const;
    // The section's pairs in file order, keys spelled as in the file; a key
    // that occurs twice is listed once, with its first value.
    Pairs readSection(const QString& section) const;

    // Values are written as they are; line breaks, which the format cannot
    // hold, become blanks.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeDateTime(const QString& section, const QString& key, const QDateTime& value);
    // All pairs in one file write; the section's other keys stay.
    void writeSection(const QString& section, const Pairs& pairs);
    // Removes the key's lines; nothing is written when it is absent.
    void deleteKey(const QString& section, const QString& key);

    // The parsing rule of readInteger, for values read elsewhere.
    static bool parseInteger(const QString& text, int& value);
    // A value as read: blanks around it and one pair of matching quotes removed.
    static QString cleanValue(const QString& raw);

private:
    struct Content {
        QStringList lines;
        QString eol = QStringLiteral("\n");
        bool bom = false;
    };

    Content load() const;
    void store(const Content& content) const;
    bool findValue(const Content& content, const QString& section, const QString& key, QString* value) const;
    static void setValue(Content& content, const QString& section, const QString& key, const QString& value);

    QString path_;
};

}  // namespace brevann
