#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <optional>

namespace brevann {

// One named style of the card editor: a text style (font and colours), a
// paragraph style (alignment, indents, spacing), or both. Applying one
// formats the text directly, so a card body never depends on the template
// list it was formatted with.
struct StyleTemplate {
    // The codes the settings file uses for a paragraph's alignment.
    enum Alignment { Left = 0, Right = 1, Center = 2, Justify = 3 };

    static constexpr double kMinPointSize = 1;
    static constexpr double kMaxPointSize = 1638;
    static constexpr double kMaxIndent = 10000;
    static constexpr int kMaxLineSpacing = 1000;

    QString name = QStringLiteral("Normal text");

    bool hasText = true;
    QString fontFamily = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor textColor;  // invalid: the editor's own text colour
    QColor backColor;  // invalid: no background

    bool hasParagraph = true;
    int alignment = Left;
    // In the document's units, as QTextBlockFormat keeps them.
    double leftIndent = 0;
    double rightIndent = 0;
    double firstIndent = 0;
    double spaceBefore = 0;
    double spaceAfter = 0;
    int lineSpacing = 100;  // percent of a single line

    bool operator==(const StyleTemplate&) const = default;

    // Every property the template sets, an invalid colour as an empty brush
    // (which the appliers read as "remove").
    QTextCharFormat charFormat() const;
    QTextBlockFormat blockFormat() const;

    // The style of the text and paragraph a caret shows.
    static StyleTemplate fromFormats(const QString& name, const QTextCharFormat& text,
                                     const QTextBlockFormat& paragraph, const QFont& documentFont);

    // One template in the style sheet file; fromJson() returns nothing, with
    // *why set, when a value is missing, of the wrong kind or out of range.
    QJsonObject toJson() const;
    static std::optional<StyleTemplate> fromJson(const QJsonObject& object, QString* why);
};

}  // namespace brevann
