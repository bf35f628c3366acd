#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace brevann {

class IniFile;
class Options;

// The plain-valued options of the options dialog as a user or a script
// sees them: control name, where the settings file keeps it, the dialog's
// caption, its kind and range or items, and its default. The rows come
// from the same tables Options loads and saves with; the looks held by the
// dialog's sample controls (fonts, colours) and the dialog's own page
// memory are not in it.
class OptionCatalog {
public:
    enum class Kind { Check, Choice, Number, Text, Folder };

    struct Entry {
        QString control{};  // "se_MRUcount"
        QString section{};  // "dlg_Options.SpinEdits"
        QString key{};      // "se_MRUcount"
        QString caption{};  // as the dialog shows it, with its '&'
        QString beside{};   // the field a "Default" box belongs to; else empty
        Kind kind = Kind::Text;
        int min = 0;  // Number: the range; Choice: 0 .. items - 1
        int max = 0;
        QStringList items{};  // Choice
        QString defaultValue{};
        bool readOnly = false;  // shown by the dialog, changed by nothing

        // The caption without its accelerator '&' ("&&" stays one '&').
        QString plainCaption() const;
        // "2 to 16", "0 Title, 1 Created, ...", "0 or 1", empty for texts.
        QString rangeText() const;
    };

    static const QList<Entry>& entries();
    // The row of a control name, any case; nullptr when there is none.
    static const Entry* find(const QString& control);

    // The value as the settings file holds it: 1 or 0, an item index, a
    // number, a text.
    static QString valueOf(const Entry& entry, const Options& options);
    // Sets the option from text: 1/0, true/false, on/off for a check box;
    // an item's index or its text (any case) for a choice; a whole number in
    // range. A folder gets a trailing '/' and turns its "Default" box off,
    // as choosing a folder in the dialog does. False, with the reason in
    // *why, for a value the control would not take.
    static bool setValue(const Entry& entry, Options& options, const QString& text, QString* why);
    // Writes the entry's key (and a folder's "Default" box) into ini.
    static void write(const Entry& entry, const Options& options, IniFile& ini);
};

}  // namespace brevann
