#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "document/StyleTemplate.h"

namespace brevann {

// The card editor's list of style templates. Style 0 is the text and
// paragraph style of new cards; the list is never empty and style 0 cannot
// be deleted.
//
// A style sheet file (".qvmstyles") is UTF-8 JSON:
//   {"format": "brevann-styles", "version": 1, "styles": [template, ...]}
// with each template as StyleTemplate::toJson() writes it. A newer version
// or another format is refused rather than half read.
class StyleSheet {
public:
    static constexpr int kVersion = 1;

    StyleSheet();

    // ".qvmstyles".
    static QString extension();

    int count() const { return int(m_styles.size()); }
    const StyleTemplate& at(int number) const { return m_styles.at(number); }
    StyleTemplate& edit(int number) { return m_styles[number]; }
    void append(const StyleTemplate& style) { m_styles.append(style); }
    // False for style 0 and for a number out of range.
    bool remove(int number);
    // The first template with that name (any case), or -1.
    int indexOf(const QString& name) const;

    QByteArray toJson() const;
    // False, with *why set and the list unchanged, when the text is no style
    // sheet this program can read.
    bool readJson(const QByteArray& text, QString* why);

    // Whole-file write and read; the message names the file.
    bool saveTo(const QString& path, QString* error) const;
    bool loadFrom(const QString& path, QString* error);

    bool operator==(const StyleSheet&) const = default;

private:
    QList<StyleTemplate> m_styles;
};

}  // namespace brevann
