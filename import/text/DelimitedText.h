#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "import/ImportedCard.h"
#include "import/text/DelimitedTextSettings.h"

namespace brevann {

// The text import wizard without its dialog: the source text of a .txt or
// .csv file, the wizard's settings, and the cards they give. Each record
// (normally one line) becomes a card whose title is one chosen field and
// whose body lists the other fields, one per line.
//
// Text stays Unicode throughout; it is not narrowed to an 8-bit code page
// on its way into a card, so no character is lost.
class DelimitedText {
public:
    DelimitedText() = default;
    explicit DelimitedText(const QString& text);

    // Reads and decodes a file (see decodeTextBytes). On failure returns
    // false with a user-readable text in *error (when given) and leaves the
    // current text as it was.
    bool load(const QString& path, QString* error);
    void setText(const QString& text);
    const QString& text() const { return m_text; }

    DelimitedTextSettings& settings() { return m_settings; }
    const DelimitedTextSettings& settings() const { return m_settings; }
    void setSettings(const DelimitedTextSettings& settings) { m_settings = settings; }

    // The file's non-empty lines as the file preview shows them.
    QStringList previewLines() const;

    // Picks qualifier and delimiter from line 0 when the text has more than
    // one line; a text of one line keeps the current settings.
    void SetDefaults();

    // The records under the current delimiter and qualifier (a quoted field
    // may carry a record over several lines); record 0 is the first.
    QStringList records() const;
    int recordCount() const;
    QStringList recordFields(int record) const;

    // The fields of record 0 when the first row holds field names, else none.
    QStringList fieldNames() const;

    // Makes the field of that name the title field; false when no field has
    // it. Only meaningful when the first row holds field names.
    bool setTitleFieldByName(const QString& name);

    // The wizard's rule: a title field whose field is not checked returns
    // the title selection to the first field.
    void keepTitleFieldChecked();

    // The title a record shows in the card list: its field at the title
    // field index, "undefined" when the record is shorter.
    QString recordTitle(int record) const;

    // One title per record that becomes a card, in order.
    QStringList titles() const;

    // Builds the card of one record: false for the field-name row (and for
    // an index outside the records), else title and body, each body line
    // followed by CR LF.
    bool GetCard(int record, QString& title, QString& body) const;

    // Every card of the text, the body as plain text; no time stamps.
    QList<ImportedCard> cards() const;

private:
    QString m_text;
    DelimitedTextSettings m_settings;
    // Records depend on delimiter and qualifier; kept until either changes.
    mutable QStringList m_records;
    mutable QChar m_recordsDelimiter;
    mutable QChar m_recordsQuote;
    mutable bool m_recordsValid = false;
};

// Reads a delimited text file into cards with the given settings. On a file
// that cannot be read: no cards, and *error (when given) says why.
QList<ImportedCard> readDelimitedFile(const QString& path, const DelimitedTextSettings& settings, QString* error);

}  // namespace brevann
