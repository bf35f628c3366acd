/*
 * Builds the catalog rows once from the OptionFields tables, turning each check box, combo box,
 * radio group, spin edit and edit box into an Entry with its settings section, key, caption, kind
 * and range. While building, it fills a side map from control name to Options member pointer.
 * valueOf, setValue and write look entries up in that map, so they work only for entries that came
 * from entries(). Defaults are read from a freshly constructed Options. setValue checks text and
 * converts it into Options, and write puts the value, plus a folder's Default box, into an
 * IniFile.
 */
#include "settings/OptionCatalog.h"

#include <QHash>

#include "settings/IniFile.h"
#include "settings/OptionFields.h"
#include "settings/Options.h"

namespace brevann {

namespace {

// The dialog's captions. A spin edit that shares its line with a check box
// carries that box's caption.
const QHash<QString, QString>& captions()
{
    // Lookups use value(), so a control missing from this map gets an empty caption instead of
    // failing.
    static const QHash<QString, QString> map = {
        {"chb_sortDescending", "&descending"},
        {"chb_fileMode", "File mode"},
        {"chb_CheckUpdates", "Check program updates"},
        {"chb_goToLastUsedCard", "Go to last used card"},
        {"chb_cleanClipboard", "Clean clipboard"},
        {"chb_filterFromStart", "&Match start of Title in Filter"},
        {"chb_default_dbdir", "Default"},
        {"chb_default_backupdir", "Default"},
        {"chb_default_exportDir", "Default"},
        {"chb_default_androidDir", "Default"},
        {"chb_list_grid", "&Grid"},
        {"chb_list_columns", "C&olumns"},
        {"chb_header_unlockButton", "&Show Unlock button"},
        {"chb_groups_rectangleTabs", "Rectangle tabs"},
        {"chb_groups_sort", "Sort by title"},
        {"chb_defaultCard_transparent", "Transparent"},
        {"chb_maxPicWidth", "&Resize picture to max width (px)"},
        {"chb_compressPic", "&Compress jpeg pictures  (%)"},
        {"chb_MarkersAsText", "&List markers as text"},
        {"chb_UseCSS", "Use &CSS"},
        {"chb_RemovePictures", "&Remove pictures"},
        {"chb_KeepHTML", "&Keep HTML cards in qvmdb file (for Android)"},
        {"cb_SortCards", "&Sort Cards by:"},
        {"cb_bidi", "&Bidirectional mode:"},
        {"cb_openAtStartup", "&Open:"},
        {"cb_groups_position", "&Position"},
        {"cb_RulerUnits", "Units:"},
        {"rg_list_align", "&Align"},
        {"se_MRUcount", "&Recenty used file list entries:"},
        {"se_maxPicWidth", "&Resize picture to max width (px)"},
        {"se_compressPic", "&Compress jpeg pictures  (%)"},
        {"se_largefilesize", "Import large file size (MB)"},
        {"se_MaxStringSize", "&Max String Size (KB)"},
        {"e_dbdir", "&Data files folder:"},
        {"e_backupDir", "&Backup and archive files folder:"},
        {"e_exportDir", "&Export files folder:"},
        {"e_androiddir", "&Android files folder:"},
        {"e_customdt", "Custom &date time format"},
    };
    return map;
}

// The folder field each "Default" box stands beside.
const QHash<QString, QString>& defaultBoxes()
{
    // Keys are folder fields and values are their boxes; build reads the map in reverse to set
    // beside, and setValue and write follow it forward.
    static const QHash<QString, QString> map = {
        {"e_dbdir", "chb_default_dbdir"},
        {"e_backupDir", "chb_default_backupdir"},
        {"e_exportDir", "chb_default_exportDir"},
        {"e_androiddir", "chb_default_androidDir"},
    };
    return map;
}

// Only combo boxes and radio groups come here; any other name gets no items, so rangeText lists
// nothing and setValue accepts only numeric indexes.
QStringList choiceItems(const QString& control)
{
    if (control == "cb_SortCards")
        return Options::sortCardsItems();
    if (control == "cb_bidi")
        return Options::bidiItems();
    if (control == "cb_openAtStartup")
        return Options::openAtStartupItems();
    if (control == "cb_groups_position")
        return Options::groupsPositionItems();
    if (control == "cb_RulerUnits")
        return Options::rulerUnitsItems();
    if (control == "rg_list_align")
        return Options::listAlignItems();
    return {};
}

QString section(const char* kind)
{
    // For example, kind "SpinEdits" gives the form name, a dot and "SpinEdits".
    return QLatin1String(Options::formName) + QLatin1Char('.') + QLatin1String(kind);
}

// Where each entry's value lives in Options: one of the three is set.
struct Member {
    bool Options::*check = nullptr;
    int Options::*number = nullptr;
    QString Options::*text = nullptr;
};

QHash<QString, Member>& members()
{
    // The map is filled only as a side effect of build(); until entries() first runs, every lookup
    // gives an empty Member.
    static QHash<QString, Member> map;
    return map;
}

QList<OptionCatalog::Entry> build()
{
    using Entry = OptionCatalog::Entry;
    using Kind = OptionCatalog::Kind;
    QList<Entry> rows;
    // Every row passes through add, so its caption and member mapping are set in one place and
    // rows keep table order.
    auto add = [&](Entry e, Member m) {
        e.caption = captions().value(e.control);
        members().insert(e.control, m);
        rows.append(e);
    };
    for (const auto& c : OptionFields::checkBoxes()) {
        // The key is for example "chb_fileMode.checked"; a check box always ranges from 0 to 1.
        Entry e{.control = c.name,
                .section = section("CheckBoxes"),
                .key = QString(c.name) + ".checked",
                .kind = Kind::Check,
                .max = 1};
        // Reverse lookup: chb_default_dbdir finds e_dbdir and takes that field's caption "&Data
        // files folder:" as beside.
        for (auto it = defaultBoxes().begin(); it != defaultBoxes().end(); ++it)
            if (it.value() == e.control)
                e.beside = captions().value(it.key());
        add(e, {.check = c.member});
    }
    auto addChoices = [&](const char* kind, const auto& table) {
        for (const auto& c : table) {
            // max is count - 1, so cb_openAtStartup with 3 items takes 0 to 2.
            add({.control = c.name,
                 .section = section(kind),
                 .key = QString(c.name) + ".index",
                 .kind = Kind::Choice,
                 .max = c.count - 1,
                 .items = choiceItems(c.name)},
                {.number = c.member});
        }
    };
    addChoices("ComboBoxes", OptionFields::comboBoxes());
    addChoices("RadioGroups", OptionFields::radioGroups());
    for (const auto& s : OptionFields::spinEdits()) {
        // Equal bounds mark a spin that cannot be changed: se_largefilesize, with 0 and 0, becomes
        // read-only, and rangeText shows nothing for it.
        add({.control = s.name,
             .section = section("SpinEdits"),
             .key = s.name,
             .kind = Kind::Number,
             .min = s.min,
             .max = s.max,
             .readOnly = s.min == s.max},
            {.number = s.member});
    }
    for (const auto& t : OptionFields::editBoxes()) {
        // Only the four fields that have a Default box become folders; e_customdt stays plain
        // text.
        const bool folder = defaultBoxes().contains(t.name);
        add({.control = t.name,
             .section = section("EditBoxes"),
             .key = QString(t.name) + ".text",
             .kind = folder ? Kind::Folder : Kind::Text},
            {.text = t.member});
    }
    // Each row's default is its value in a freshly constructed Options, in the same text form that
    // valueOf writes.
    const Options defaults;
    for (Entry& e : rows)
        e.defaultValue = OptionCatalog::valueOf(e, defaults);
    return rows;
}

}  // namespace

QString OptionCatalog::Entry::plainCaption() const
{
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // An '&' is skipped and the next character kept: "&descending" gives "descending", "&&"
        // gives one '&', and a final '&' stays.
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

QString OptionCatalog::Entry::rangeText() const
{
    switch (kind) {
    case Kind::Check:
        return "0 or 1";
    case Kind::Number:
        return readOnly ? QString() : QString::number(min) + " to " + QString::number(max);
    case Kind::Choice: {
        QStringList parts;
        for (qsizetype i = 0; i < items.size(); ++i)
            parts << QString::number(i) + " " + items[i].trimmed();
        return parts.join(", ");
    }
    case Kind::Text:
    case Kind::Folder:
        break;
    }
    return {};
}

const QList<OptionCatalog::Entry>& OptionCatalog::entries()
{
    // The rows are built on the first call through function-static initialization, so the returned
    // reference and the pointers from find stay valid for the whole run.
    static const QList<Entry> rows = build();
    return rows;
}

const OptionCatalog::Entry* OptionCatalog::find(const QString& control)
{
    // A linear search in which the first row whose name matches, in any case, wins.
    for (const Entry& e : entries())
        if (e.control.compare(control, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

QString OptionCatalog::valueOf(const Entry& entry, const Options& options)
{
    // build sets exactly one pointer per row, so the first non-null branch matches the row's kind;
    // an unknown control gives empty text.
    const Member m = members().value(entry.control);
    if (m.check)
        return options.*m.check ? "1" : "0";
    if (m.number)
        return QString::number(options.*m.number);
    if (m.text)
        return options.*m.text;
    return {};
}

bool OptionCatalog::setValue(const Entry& entry, Options& options, const QString& text, QString* why)
{
    const Member m = members().value(entry.control);
    const QString value = text.trimmed();
    const QString name = entry.control;
    // Read-only is checked before kind, so a spin such as se_largefilesize refuses every value;
    // why is dereferenced on every failure path, so it must point to a string.
    if (entry.readOnly) {
        *why = name + " is shown for information only and cannot be set";
        return false;
    }
    switch (entry.kind) {
    case Kind::Check: {
        // The text is compared trimmed and lowercased, so " ON " is accepted.
        const QString v = value.toLower();
        if (v == "1" || v == "true" || v == "on")
            options.*m.check = true;
        else if (v == "0" || v == "false" || v == "off")
            options.*m.check = false;
        else {
            *why = name + " takes 1 or 0, not \"" + text + "\"";
            return false;
        }
        return true;
    }
    case Kind::Choice: {
        bool isNumber = false;
        // A number is taken as an index before item text is tried; among items, a later one with
        // the same text overrides an earlier one, and no match leaves -1.
        int index = value.toInt(&isNumber);
        if (!isNumber) {
            index = -1;
            for (qsizetype i = 0; i < entry.items.size(); ++i)
                if (entry.items[i].trimmed().compare(value, Qt::CaseInsensitive) == 0)
                    index = int(i);
        }
        // For example, "4" for cb_bidi, whose max is 3, fails, and the message lists the items.
        if (index < 0 || index > entry.max) {
            *why = name + " takes one of " + entry.rangeText() + ", not \"" + text + "\"";
            return false;
        }
        options.*m.number = index;
        return true;
    }
    case Kind::Number: {
        bool isNumber = false;
        // toInt parses base 10 here, so "0x10" and "1.5" both fail.
        const int number = value.toInt(&isNumber);
        if (!isNumber || number < entry.min || number > entry.max) {
            *why = name + " takes a whole number from " + entry.rangeText() + ", not \"" + text + "\"";
            return false;
        }
        options.*m.number = number;
        return true;
    }
    case Kind::Folder: {
        if (value.isEmpty()) {
            *why = name + " needs a folder";
            return false;
        }
        // For example, "C:/data" is stored as "C:/data/", and the paired Default box is turned off
        // as well.
        options.*m.text = value.endsWith('/') ? value : value + '/';
        const Entry* box = find(defaultBoxes().value(entry.control));
        options.*members().value(box->control).check = false;
        return true;
    }
    case Kind::Text:
        // Unlike the other kinds, the untrimmed text is stored, keeping any surrounding blanks.
        options.*m.text = text;
        return true;
    }
    return false;
}

void OptionCatalog::write(const Entry& entry, const Options& options, IniFile& ini)
{
    // Each writeString loads and stores the file once, so a folder costs two writes; the box is
    // written with its current value, which is 0 after setValue.
    ini.writeString(entry.section, entry.key, valueOf(entry, options));
    if (entry.kind == Kind::Folder) {
        const Entry* box = find(defaultBoxes().value(entry.control));
        ini.writeString(box->section, box->key, valueOf(*box, options));
    }
}

}  // namespace brevann
