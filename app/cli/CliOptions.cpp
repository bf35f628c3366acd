/*
 * Implements options get and options set over the option catalog. Each looks an entry up by its
 * control name, reads the current values from the user settings and prints lines built by line.
 * set checks the new value through the catalog before anything is written, so a refused value
 * leaves the settings file as it was, and only the named entry is written back.
 */
#include "app/cli/CliOptions.h"

#include "app/cli/CliContext.h"
#include "settings/OptionCatalog.h"
#include "settings/Options.h"
#include "settings/SettingsError.h"
#include "settings/UserSettings.h"

namespace brevann {

namespace {

// The beside text is wrapped in a temporary Entry so it gets the same plainCaption treatment as
// the caption, then goes in parentheses after it; the value is escaped as a TSV field so a tab or
// line break in it cannot split the line.
QString line(const OptionCatalog::Entry& entry, const Options& options)
{
    QString caption = entry.plainCaption();
    if (!entry.beside.isEmpty())
        caption += " (" + OptionCatalog::Entry{.caption = entry.beside}.plainCaption() + ")";
    return entry.control + "=" + CliContext::tsvField(OptionCatalog::valueOf(entry, options)) + "\t" + caption + "\n";
}

// Returns null for an unknown name and stores the usage error's exit code in *code; on success
// code is left alone, so callers start it at 0.
const OptionCatalog::Entry* findOrRefuse(const QString& control, int* code)
{
    const OptionCatalog::Entry* entry = OptionCatalog::find(control);
    if (!entry)
        *code = CliContext::usage("unknown option " + control + " (options get lists them)");
    return entry;
}

}  // namespace

int CliOptions::get()
{
    const QStringList& rest = m_cli.rest();
    // At most one name is taken; extra words are a usage error before the settings are read.
    if (rest.size() > 1)
        return CliContext::usage("unexpected " + rest.mid(1).join(' '));
    const Options options = Options::fromUserSettings();
    if (rest.isEmpty()) {
        QString text;
        for (const OptionCatalog::Entry& entry : OptionCatalog::entries())
            text += line(entry, options);
        CliContext::out(text);
        return 0;
    }
    int code = 0;
    const OptionCatalog::Entry* entry = findOrRefuse(rest[0], &code);
    if (!entry)
        return code;
    CliContext::out(line(*entry, options));
    return 0;
}

int CliOptions::set()
{
    const QStringList& rest = m_cli.rest();
    if (rest.size() != 2)
        return CliContext::usage("options set needs a KEY and a VALUE");
    int code = 0;
    const OptionCatalog::Entry* entry = findOrRefuse(rest[0], &code);
    if (!entry)
        return code;
    // The options are read afresh from the user settings, so the other values keep what is stored.
    Options options = Options::fromUserSettings();
    QString why;
    if (!OptionCatalog::setValue(*entry, options, rest[1], &why))
        return CliContext::usage(why);
    // A SettingsError from reading or writing the ini gives exit code 1 with its text on stderr,
    // not a usage error.
    try {
        IniFile ini = userIni();
        OptionCatalog::write(*entry, options, ini);
    } catch (const SettingsError& e) {
        CliContext::err(e.text() + "\n");
        return 1;
    }
    CliContext::out(line(*entry, options));
    return 0;
}

}  // namespace brevann
