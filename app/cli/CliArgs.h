#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace brevann {

// The command line: positional words and --name [value] options. Which
// options take no value is known before the command is: a word after any
// other option is that option's value, whatever the command. A lone "--"
// ends the options: every word after it is positional.
class CliArgs {
public:
    CliArgs(const QStringList& words, const QStringList& switches);

    // Empty, or why the words are no command line ("option --x needs a value").
    QString error() const { return m_error; }
    const QStringList& positional() const { return m_positional; }
    bool has(const QString& name) const;
    std::optional<QString> value(const QString& name) const;
    // Every value of the named options, in command-line order.
    QList<QPair<QString, QString>> all(const QStringList& names) const;
    // The options given that are not among the known names, as typed ("--x").
    QStringList unknown(const QStringList& known) const;

private:
    QStringList m_positional;
    QList<QPair<QString, QString>> m_options;
    QString m_error;
};

}  // namespace brevann
