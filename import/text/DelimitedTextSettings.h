#pragma once

#include <QChar>
#include <QList>

namespace brevann {

// The choices of the text import wizard, kept apart from the dialog so the
// reader can run (and be tested) without one.
struct DelimitedTextSettings {
    enum class DelimiterChoice { Semicolon, Comma, Tab, Other };
    enum class TextQualifier { None, DoubleQuote, SingleQuote };

    DelimiterChoice delimiterChoice = DelimiterChoice::Semicolon;
    // Follows the choice for the first three; only "Other" lets it be set.
    QChar delimiter = QLatin1Char(';');
    bool firstRowHasFieldNames = true;
    TextQualifier qualifier = TextQualifier::None;
    // Check state per field name of line 0. Empty means every named field
    // is checked, as the field page shows them when entered. A field beyond
    // the field names never counts as checked.
    QList<bool> fieldChecked;
    // The selected field name; used only when the first row holds names.
    int titleField = 0;
    bool includeFieldNames = false;
    bool includeTitleField = true;
    bool ignoreEmptyLines = true;

    // Sets the choice and, for all but "Other", the delimiter with it.
    void chooseDelimiter(DelimiterChoice choice)
    {
        delimiterChoice = choice;
        switch (choice) {
        case DelimiterChoice::Semicolon:
            delimiter = QLatin1Char(';');
            break;
        case DelimiterChoice::Comma:
            delimiter = QLatin1Char(',');
            break;
        case DelimiterChoice::Tab:
            delimiter = QLatin1Char('\t');
            break;
        case DelimiterChoice::Other:
            break;
        }
    }

    // The quote character, or a null QChar for none.
    QChar quoteChar() const
    {
        switch (qualifier) {
        case TextQualifier::DoubleQuote:
            return QLatin1Char('"');
        case TextQualifier::SingleQuote:
            return QLatin1Char('\'');
        case TextQualifier::None:
            break;
        }
        return QChar();
    }

    // The field the title comes from: the chosen one when there are names.
    int titleFieldIndex() const { return firstRowHasFieldNames ? titleField : 0; }

    bool isFieldChecked(int index) const
    {
        if (index < 0)
            return false;
        if (fieldChecked.isEmpty())
            return true;
        return index < fieldChecked.size() && fieldChecked.at(index);
    }
};

}  // namespace brevann
