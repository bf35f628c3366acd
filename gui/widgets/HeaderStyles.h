#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

#include "services/WindowsColor.h"

namespace brevann {

// The look of the card header: one template of the header style list.
// Colours are kept as the settings file keeps them (Windows colour integers,
// see ColorConvert.h; kNoColor for none); padding and border are pixels, the
// font size is points.
struct HeaderStyle {
    enum Alignment { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

    static constexpr int kMinFontSize = 4;
    static constexpr int kMaxFontSize = 200;
    static constexpr int kMaxPadding = 100;
    static constexpr int kMaxBorderWidth = 20;

    // The defaults are the clean default look, so a template that lost some
    // of its keys still looks like a header.
    QString name = QStringLiteral("Default");
    // One family, or several separated by commas, the first one present wins.
    QString fontFamily = QStringLiteral("Noto Sans, DejaVu Sans, Liberation Sans");
    int fontSize = 14;
    bool bold = true;
    bool italic = false;
    bool underline = false;
    int textColor = 0x003A2820;        // dark slate
    int backColor = 0x00F7F3F0;        // light band
    Alignment alignment = AlignLeft;
    int padding = 6;
    int borderWidth = 1;
    int borderColor = 0x00D8D0C8;

    bool operator==(const HeaderStyle&) const = default;

    bool hasBorder() const { return borderWidth > 0 && borderColor != kNoColor; }
    // The font; a family that is missing falls back by its kind (serif or not).
    QFont font() const;
    // Qt's alignment; left and right follow the text direction.
    Qt::Alignment qtAlignment() const;

};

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
