/*
 * Splits the command-line words in one pass into positional words and ordered name/value pairs.
 * The lookups afterwards only scan those pairs.
 */
#include "app/cli/CliArgs.h"

namespace brevann {

CliArgs::CliArgs(const QStringList& words, const QStringList& switches)
{
    bool optionsEnded = false;
    for (int i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        if (optionsEnded) {
            m_positional.append(w);
        } else if (w == QLatin1String("--")) {
            // The usual end of the options: a text to find may start with "--".
            optionsEnded = true;
        } else if (w.startsWith(QLatin1String("--")) && w.size() > 2) {
            // With "group" not a switch, --group Work stores ("group", "Work") and skips Work,
            // even when that value itself starts with "--". A name among the switches stores an
            // empty value. A lone "-" or "-x" falls through to the positional words. The error can
            // only arise from the last word, so it is set at most once.
            const QString name = w.mid(2);
            if (switches.contains(name)) {
                m_options.append({name, QString()});
            } else if (i + 1 < words.size()) {
                m_options.append({name, words[++i]});
            } else {
                m_error = "option " + w + " needs a value";
            }
        } else {
            m_positional.append(w);
        }
    }
}

bool CliArgs::has(const QString& name) const
{
    return value(name).has_value();
}

std::optional<QString> CliArgs::value(const QString& name) const
{
    // The first pair with the name wins: for --uid A --uid B this gives A. Only all() sees both.
    for (const auto& o : m_options)
        if (o.first == name)
            return o.second;
    return std::nullopt;
}

QList<QPair<QString, QString>> CliArgs::all(const QStringList& names) const
{
    QList<QPair<QString, QString>> list;
    for (const auto& o : m_options)
        if (names.contains(o.first))
            list.append(o);
    return list;
}

// A name given twice is listed twice.
QStringList CliArgs::unknown(const QStringList& known) const
{
    QStringList list;
    for (const auto& o : m_options)
        if (!known.contains(o.first))
            list << "--" + o.first;
    return list;
}

}  // namespace brevann
