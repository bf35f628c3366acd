/*
 * Loads and saves the options dialog's values in an ini file, with one section per control kind
 * named formName + "." + kind, e.g. "dlg_Options.SpinEdits". The plain options come from the
 * OptionFields rows. Each row pairs a key name with a member pointer, so load and save walk the
 * same rows and reach the member through this->*member. The sample controls' looks are handled one
 * by one, with their font, colour and direction keys. load keeps the current value for any missing
 * key and ends with refreshFolders; the backup, export and Android defaults are derived from the
 * data folder.
 */
#include "settings/Options.h"

#include <QtGlobal>

#include <algorithm>

#include "services/FileHelpers.h"
#include "settings/AppFolders.h"
#include "settings/OptionFields.h"
#include "settings/UserSettings.h"

namespace brevann {

namespace {

QString section(const char* kind)
{
    return QLatin1String(Options::formName) + QLatin1Char('.') + QLatin1String(kind);
}

using CheckBox = OptionFields::CheckBox;
using Choice = OptionFields::Choice;
using Spin = OptionFields::Spin;
using Text = OptionFields::Text;

// One section's pairs, read once, looked up without regard to case.
class SectionValues {
public:
    // Keeps its own copy of the section's pairs, so the many lookups made in one section scan this
    // list instead of reading ini again.
    SectionValues(const IniFile& ini, const QString& section) : pairs_(ini.readSection(section)) { }

    const IniFile::Pairs& pairs() const { return pairs_; }

    // Linear scan. With duplicate keys the first match wins, and "NOTEBOOK" finds "notebook";
    // value is written only on a match.
    bool find(const QString& key, QString* value) const
    {
        for (const auto& [k, v] : pairs_) {
            if (k.compare(key, Qt::CaseInsensitive) == 0) {
                *value = v;
                return true;
            }
        }
        return false;
    }

    // False when the key is missing or its text is not an integer; callers then keep their own
    // value.
    bool findInteger(const QString& key, int* value) const
    {
        QString text;
        return find(key, &text) && IniFile::parseInteger(text, *value);
    }

private:
    IniFile::Pairs pairs_;
};

// key("cb_bidi", ".index") is "cb_bidi.index"; the empty default suffix lets spin edits use the
// bare name.
QString key(const char* name, const char* suffix = "")
{
    return QLatin1String(name) + QLatin1String(suffix);
}

// Reads prefix + ".biDiMode". A missing or non-integer value returns current unchanged. An integer
// outside LeftToRight..RightToLeftReadingOnly falls back to LeftToRight, not to current.
int readBiDi(const SectionValues& values, const QString& prefix, int current)
{
    int mode = current;
    if (!values.findInteger(prefix + QStringLiteral(".biDiMode"), &mode))
        return current;
    return mode >= ControlLook::LeftToRight && mode <= ControlLook::RightToLeftReadingOnly
        ? mode
        : int(ControlLook::LeftToRight);
}

void readColor(const SectionValues& values, const QString& key, int& color)
{
    values.findInteger(key, &color);
}

// An empty field gives fallback as it is; only a field the user set goes through withSeparator.
QString folderOrDefault(const QString& field, const QString& fallback)
{
    return field.isEmpty() ? fallback : withSeparator(field);
}

}  // namespace

// Item i of each list is the item whose stored index is i, so inserting or reordering items
// changes what the indexes already stored mean.
QStringList Options::sortCardsItems()
{
    return {QStringLiteral("Title"), QStringLiteral("Created"), QStringLiteral("Modified"), QStringLiteral("iconID")};
}

QStringList Options::bidiItems()
{
    return {QStringLiteral("Left To Right "), QStringLiteral("Right To Left "),
            QStringLiteral("Right To Left No Align "), QStringLiteral("Right To Left Reading Only")};
}

QStringList Options::openAtStartupItems()
{
    return {QStringLiteral("Sample file"), QStringLiteral("New file"), QStringLiteral("Last used file")};
}

QStringList Options::groupsPositionItems()
{
    return {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("bottom"), QStringLiteral("right")};
}

QStringList Options::rulerUnitsItems()
{
    return {QStringLiteral("Inches"), QStringLiteral("Centimeters"), QStringLiteral("Millimeters"),
            QStringLiteral("Picas"),  QStringLiteral("Pixels"),      QStringLiteral("Points")};
}

QStringList Options::viewPageItems()
{
    return {QStringLiteral("List"),   QStringLiteral("Filter"), QStringLiteral("Header"),
            QStringLiteral("Groups"), QStringLiteral("Card"),   QStringLiteral("Status Bar")};
}

QStringList Options::listAlignItems()
{
    return {QStringLiteral("left"), QStringLiteral("top")};
}

void Options::load(const IniFile& ini)
{
    // A stored index outside the item list leaves nothing selected; a radio
    // group clamps instead, like its control does.
    auto readChoices = [&](const char* kind, const auto& table, bool clamp) {
        const SectionValues values(ini, section(kind));
        for (const Choice& c : table) {
            // Starting from the member's current value makes a missing key a plain continue, which
            // leaves the member untouched.
            int index = this->*c.member;
            if (!values.findInteger(key(c.name, ".index"), &index))
                continue;
            // For a radio group with count 2, a stored 5 becomes 1 and -3 becomes -1. For a combo
            // box with count 4, a stored 4 becomes -1.
            if (clamp)
                index = std::clamp(index, -1, c.count - 1);
            else if (index < 0 || index >= c.count)
                index = -1;
            this->*c.member = index;
        }
    };

    {
        const SectionValues values(ini, section("PageControls"));
        // With notebookPageCount 7, a stored 7 or -2 gives -1 (no page), while 0 to 6 are kept.
        int page = notebook;
        if (values.findInteger(QStringLiteral("notebook"), &page))
            notebook = page >= 0 && page < notebookPageCount ? page : -1;
    }
    readChoices("ComboBoxes", OptionFields::comboBoxes(), false);
    readChoices("ListBoxes", OptionFields::listBoxes(), false);
    readChoices("RadioGroups", OptionFields::radioGroups(), true);
    {
        const SectionValues values(ini, section("SpinEdits"));
        for (const Spin& s : OptionFields::spinEdits()) {
            int value = this->*s.member;
            if (!values.findInteger(key(s.name), &value))
                continue;
            // Equal bounds take the value as read. With min 2 and max 16, a stored 40 becomes 16
            // and 0 becomes 2.
            this->*s.member = s.min == s.max ? value : std::clamp(value, s.min, s.max);
        }
    }
    {
        const SectionValues values(ini, section("CheckBoxes"));
        for (const CheckBox& c : OptionFields::checkBoxes()) {
            // Any non-zero integer checks the box, so "2" reads as true; this matches the "1" and
            // "0" that save writes.
            int value = 0;
            if (values.findInteger(key(c.name, ".checked"), &value))
                this->*c.member = value != 0;
        }
    }
    {
        const SectionValues values(ini, section("Labels"));
        const QString prefix = QStringLiteral("lbl_header_sample");
        lbl_header_sample.font.load(values.pairs(), prefix);
        readColor(values, prefix + QStringLiteral(".color"), lbl_header_sample.color);
    }
    {
        const SectionValues values(ini, section("EditBoxes"));
        for (const Text& t : OptionFields::editBoxes()) {
            QString text;
            if (values.find(key(t.name, ".text"), &text))
                this->*t.member = text;
        }
        const QString prefix = QStringLiteral("e_filter_sample");
        readColor(values, prefix + QStringLiteral(".color"), e_filter_sample.color);
        e_filter_sample.font.load(values.pairs(), prefix);
        e_filter_sample.biDiMode = readBiDi(values, prefix, e_filter_sample.biDiMode);
    }
    {
        const SectionValues values(ini, section("ListViews"));
        const QString prefix = QStringLiteral("lv_sample");
        lv_sample.font.load(values.pairs(), prefix);
        readColor(values, prefix + QStringLiteral(".color"), lv_sample.color);
        lv_sample.biDiMode = readBiDi(values, prefix, lv_sample.biDiMode);
    }
    {
        const SectionValues values(ini, section("TabSets"));
        const QString prefix = QStringLiteral("ts_groups_sample");
        ts_groups_sample.font.load(values.pairs(), prefix);
        // The tab strip keeps its colour under ".selectedcolor", the key save writes for it.
        readColor(values, prefix + QStringLiteral(".selectedcolor"), ts_groups_sample.color);
    }
    // Runs last so it sees the folder texts and "Default" boxes that the sections above may have
    // changed.
    refreshFolders();
}

void Options::save(IniFile& ini) const
{
    auto number = [](int value) { return QString::number(value); };
    // Written as "1" or "0"; load accepts any non-zero integer as true.
    auto flag = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };
    auto writeChoices = [&](const char* kind, const auto& table) {
        IniFile::Pairs pairs;
        for (const Choice& c : table) {
            // An index of -1 writes no key. A kind with no key at all writes no section, so
            // whatever the file held stays.
            if (this->*c.member >= 0)
                pairs.append({key(c.name, ".index"), number(this->*c.member)});
        }
        if (!pairs.isEmpty())
            ini.writeSection(section(kind), pairs);
    };

    // A notebook of -1 leaves the stored page untouched.
    if (notebook >= 0)
        ini.writeSection(section("PageControls"), {{QStringLiteral("notebook"), number(notebook)}});
    {
        IniFile::Pairs pairs;
        for (const CheckBox& c : OptionFields::checkBoxes())
            pairs.append({key(c.name, ".checked"), flag(this->*c.member)});
        // Check boxes and spin edits are always written in full, unlike the choice sections.
        ini.writeSection(section("CheckBoxes"), pairs);
    }
    writeChoices("ComboBoxes", OptionFields::comboBoxes());
    writeChoices("ListBoxes", OptionFields::listBoxes());
    writeChoices("RadioGroups", OptionFields::radioGroups());
    {
        IniFile::Pairs pairs;
        for (const Spin& s : OptionFields::spinEdits())
            pairs.append({key(s.name), number(this->*s.member)});
        ini.writeSection(section("SpinEdits"), pairs);
    }
    {
        IniFile::Pairs pairs;
        const QString label = QStringLiteral("lbl_header_sample");
        lbl_header_sample.font.appendTo(pairs, label);
        pairs.append({label + QStringLiteral(".color"), number(lbl_header_sample.color)});
        ini.writeSection(section("Labels"), pairs);
    }
    {
        IniFile::Pairs pairs;
        for (const Text& t : OptionFields::editBoxes())
            pairs.append({key(t.name, ".text"), this->*t.member});
        const QString filter = QStringLiteral("e_filter_sample");
        pairs.append({filter + QStringLiteral(".color"), number(e_filter_sample.color)});
        e_filter_sample.font.appendTo(pairs, filter);
        pairs.append({filter + QStringLiteral(".biDiMode"), number(e_filter_sample.biDiMode)});
        ini.writeSection(section("EditBoxes"), pairs);
    }
    {
        IniFile::Pairs pairs;
        const QString list = QStringLiteral("lv_sample");
        // chb_list_grid is written here under the list view's "gridLines" key.
        pairs.append({list + QStringLiteral(".gridLines"), flag(chb_list_grid)});
        pairs.append({list + QStringLiteral(".color"), number(lv_sample.color)});
        lv_sample.font.appendTo(pairs, list);
        pairs.append({list + QStringLiteral(".biDiMode"), number(lv_sample.biDiMode)});
        ini.writeSection(section("ListViews"), pairs);
    }
    {
        IniFile::Pairs pairs;
        const QString tabs = QStringLiteral("ts_groups_sample");
        ts_groups_sample.font.appendTo(pairs, tabs);
        pairs.append({tabs + QStringLiteral(".selectedcolor"), number(ts_groups_sample.color)});
        ini.writeSection(section("TabSets"), pairs);
    }
}

// Starts from the member defaults, so any key the settings file lacks keeps the dialog's own
// default.
Options Options::fromUserSettings()
{
    Options options;
    options.load(userIni());
    return options;
}

void Options::refreshFolders()
{
    // A set "Default" box replaces even a typed folder; an empty field is filled either way.
    auto refresh = [](QString& field, bool useDefault, const QString& defaultFolder) {
        if (useDefault || field.isEmpty())
            field = defaultFolder;
    };
    // Order matters here. The three defaults below call dataFolder(), which reads e_dbdir. Each
    // call's arguments are computed after the previous line has run, so they follow the data
    // folder just refreshed.
    refresh(e_dbdir, chb_default_dbdir, getDefaultDataFolder());
    refresh(e_backupDir, chb_default_backupdir, getDefaultBackupDir());
    refresh(e_exportDir, chb_default_exportDir, getDefaultExportDir());
    refresh(e_androiddir, chb_default_androidDir, getDefaultAndroidDir());
}

QString Options::sortField() const
{
    const QStringList items = sortCardsItems();
    // cb_SortCards 1 gives "Created"; -1 or any index past the list gives an empty string.
    return cb_SortCards >= 0 && cb_SortCards < items.size() ? items.at(cb_SortCards) : QString();
}

QString Options::getDefaultBackupDir() const
{
    return dataFolder() + QStringLiteral("Brevann Backups/");
}

QString Options::getDefaultExportDir() const
{
    return dataFolder() + QStringLiteral("Brevann Export/");
}

QString Options::getDefaultAndroidDir() const
{
    return dataFolder() + QStringLiteral("Brevann Android/");
}

QString Options::dataFolder() const
{
    return folderOrDefault(e_dbdir, getDefaultDataFolder());
}

QString Options::backupFolder() const
{
    return folderOrDefault(e_backupDir, getDefaultBackupDir());
}

QString Options::exportFolder() const
{
    return folderOrDefault(e_exportDir, getDefaultExportDir());
}

QString Options::androidFolder() const
{
    return folderOrDefault(e_androiddir, getDefaultAndroidDir());
}

}  // namespace brevann
