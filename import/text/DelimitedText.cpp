/*
 * Holds decoded file text and import settings, and derives cards from them. Records are cut once
 * and cached for the delimiter and quote last used. Fields are split from a record on demand.
 * GetCard builds one card's title and body from the checked fields. setText drops the cache, and a
 * change of delimiter or quote is caught by comparing against the cached pair. readDelimitedFile
 * runs the whole path: load, settings, then cards.
 */
#include "import/text/DelimitedText.h"

#include <QFile>

#include "import/text/DelimitedFields.h"
#include "import/text/TextDecoding.h"
#include "services/FileHelpers.h"

namespace brevann {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kUndefined = QStringLiteral("undefined");

}  // namespace

DelimitedText::DelimitedText(const QString& text) : m_text(text)
{
}

bool DelimitedText::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.exists()) {
        if (error)
            *error = fileNotFoundText(path);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Can not read file \"") + path + QStringLiteral("\":") + kCrLf + file.errorString();
        return false;
    }
    // The whole file is read and decoded at once.
    setText(decodeTextBytes(file.readAll()));
    return true;
}

void DelimitedText::setText(const QString& text)
{
    m_text = text;
    // The next records() call cuts the new text again.
    m_recordsValid = false;
}

QStringList DelimitedText::previewLines() const
{
    // Without a qualifier no line break is ever inside a field.
    return splitDelimitedRecords(m_text, QLatin1Char(';'), QChar());
}

void DelimitedText::SetDefaults()
{
    const QStringList lines = previewLines();
    // A text of one record or none keeps the current settings.
    if (lines.size() <= 1)
        return;
    const QString& first = lines.first();
    using Qualifier = DelimitedTextSettings::TextQualifier;
    using Choice = DelimitedTextSettings::DelimiterChoice;
    if (first.startsWith(QLatin1Char('"')))
        m_settings.qualifier = Qualifier::DoubleQuote;
    else if (first.startsWith(QLatin1Char('\'')))
        m_settings.qualifier = Qualifier::SingleQuote;
    else
        m_settings.qualifier = Qualifier::None;

    // Only the first line decides, and in this order: "a;b,c" chooses Semicolon.
    if (first.contains(QLatin1Char(';')))
        m_settings.chooseDelimiter(Choice::Semicolon);
    else if (first.contains(QLatin1Char(',')))
        m_settings.chooseDelimiter(Choice::Comma);
    else if (first.contains(QLatin1Char('\t')))
        m_settings.chooseDelimiter(Choice::Tab);
    else
        m_settings.chooseDelimiter(Choice::Semicolon);
}

QStringList DelimitedText::records() const
{
    // An empty delimiter box is never accepted; fall back as the box does.
    const QChar delimiter = m_settings.delimiter.isNull() ? QLatin1Char(';') : m_settings.delimiter;
    const QChar quote = m_settings.quoteChar();
    // Splitting is redone only when the text or the delimiter or quote in use has changed since
    // the last cut.
    if (!m_recordsValid || m_recordsDelimiter != delimiter || m_recordsQuote != quote) {
        m_records = splitDelimitedRecords(m_text, delimiter, quote);
        m_recordsDelimiter = delimiter;
        m_recordsQuote = quote;
        m_recordsValid = true;
    }
    return m_records;
}

int DelimitedText::recordCount() const
{
    return static_cast<int>(records().size());
}

QStringList DelimitedText::recordFields(int record) const
{
    const QStringList all = records();
    if (record < 0 || record >= all.size())
        return {};
    const QChar delimiter = m_settings.delimiter.isNull() ? QLatin1Char(';') : m_settings.delimiter;
    return splitDelimitedFields(all.at(record), delimiter, m_settings.quoteChar());
}

QStringList DelimitedText::fieldNames() const
{
    if (!m_settings.firstRowHasFieldNames)
        return {};
    // The header names are the first record split with the current settings, quotes included.
    return recordFields(0);
}

bool DelimitedText::setTitleFieldByName(const QString& name)
{
    // With duplicate names, the first match becomes the title field.
    const qsizetype index = fieldNames().indexOf(name);
    if (index < 0)
        return false;
    m_settings.titleField = static_cast<int>(index);
    return true;
}

void DelimitedText::keepTitleFieldChecked()
{
    const int count = static_cast<int>(fieldNames().size());
    const int title = m_settings.titleField;
    // Without field names the count is 0, so the title falls back to field 0.
    if (title < 0 || title >= count || !m_settings.isFieldChecked(title))
        m_settings.titleField = 0;
}

QString DelimitedText::recordTitle(int record) const
{
    const QStringList fields = recordFields(record);
    const int index = m_settings.titleFieldIndex();
    // A record too short for the title field gets the title "undefined".
    return index >= 0 && index < fields.size() ? fields.at(index) : kUndefined;
}

QStringList DelimitedText::titles() const
{
    QStringList result;
    // The header row is no card, so it gives no title.
    const int first = m_settings.firstRowHasFieldNames ? 1 : 0;
    for (int record = first; record < recordCount(); ++record)
        result.append(recordTitle(record));
    return result;
}

bool DelimitedText::GetCard(int record, QString& title, QString& body) const
{
    // This is how cards() skips the header row.
    if (m_settings.firstRowHasFieldNames && record == 0)
        return false;
    if (record < 0 || record >= recordCount())
        return false;

    const QStringList fields = recordFields(record);
    const QStringList names = fieldNames();
    const bool named = m_settings.firstRowHasFieldNames;
    const int titleIndex = m_settings.titleFieldIndex();
    title = titleIndex >= 0 && titleIndex < fields.size() ? fields.at(titleIndex) : kUndefined;

    // An empty body is still a body (not "no text").
    body = QStringLiteral("");
    for (int i = 0; i < fields.size(); ++i) {
        const QString& value = fields.at(i);
        // With field names, only checked fields that have a name are used; fields beyond the
        // header row are dropped. Without names, every field is kept.
        if (named && !(i < names.size() && m_settings.isFieldChecked(i)))
            continue;
        if (m_settings.ignoreEmptyLines && value.trimmed().isEmpty())
            continue;
        if (i == titleIndex && !m_settings.includeTitleField)
            continue;
        // Worked example: name "City" with value "Rome" adds "City:   Rome\r\n"; every kept field
        // ends in CR LF, the last one included.
        if (named && m_settings.includeFieldNames)
            body += names.at(i) + QStringLiteral(":   ") + value;
        else
            body += value;
        body += kCrLf;
    }
    return true;
}

QList<ImportedCard> DelimitedText::cards() const
{
    QList<ImportedCard> result;
    const int count = recordCount();
    for (int record = 0; record < count; ++record) {
        ImportedCard card;
        // Only records accepted by GetCard become cards; their text goes to plainText.
        if (GetCard(record, card.title, card.plainText))
            result.append(card);
    }
    return result;
}

QList<ImportedCard> readDelimitedFile(const QString& path, const DelimitedTextSettings& settings, QString* error)
{
    DelimitedText text;
    // On a load failure the result is empty, and error has already been set by load.
    if (!text.load(path, error))
        return {};
    // Settings are applied after loading; the cache emptied by setText is rebuilt on the first
    // records() call.
    text.setSettings(settings);
    return text.cards();
}

}  // namespace brevann
