// brevann-cli: the card-file core without windows.

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <optional>

#include "app/CliPrompts.h"
#include "document/CardDocument.h"
#include "services/TextHelpers.h"
#include "session/CardFileSession.h"
#include "settings/Options.h"
#include "store/CommaText.h"
#include "store/Database.h"
#include "store/Folders.h"
#include "store/StoredText.h"

using namespace brevann;

namespace {

const char* const kUsage =
    "usage:\n"
    "  brevann-cli new FILE [--yes]\n"
    "  brevann-cli sample-path\n"
    "  brevann-cli add FILE TITLE [--text TEXT]\n"
    "  brevann-cli list FILE [--filter TEXT] [--from-start] [--sort Title|Created|Modified|iconID]\n"
    "                        [--descending] [--tsv]\n"
    "  brevann-cli show FILE (--uid UID | --title TITLE)\n"
    "  brevann-cli set FILE (--uid UID | --title TITLE) [--new-title T] [--phone P] [--location L]\n"
    "                       [--color N | --no-color] [--icon N] [--lock | --unlock]\n"
    "Questions are answered No/Cancel unless --yes is given.\n";

void out(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
}

void err(const QString& text)
{
    std::fputs((text + "\n").toUtf8().constData(), stderr);
}

// The command line: positional words and --name [value] options.
class Args {
public:
    Args(const QStringList& words, const QStringList& flags) : m_flags(flags)
    {
        for (int i = 0; i < words.size(); ++i) {
            const QString& w = words[i];
            if (w.startsWith(QLatin1String("--")) && w.size() > 2) {
                const QString name = w.mid(2);
                if (m_flags.contains(name)) {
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
    QString error() const { return m_error; }
    const QStringList& positional() const { return m_positional; }
    bool has(const QString& name) const
    {
        for (const auto& o : m_options)
            if (o.first == name)
                return true;
        return false;
    }
    std::optional<QString> value(const QString& name) const
    {
        for (const auto& o : m_options)
            if (o.first == name)
                return o.second;
        return std::nullopt;
    }
    QStringList unknown(const QStringList& known) const
    {
        QStringList list;
        for (const auto& o : m_options)
            if (!known.contains(o.first))
                list << "--" + o.first;
        return list;
    }

private:
    QStringList m_flags;
    QStringList m_positional;
    QList<QPair<QString, QString>> m_options;
    QString m_error;
};

QString tsvField(QString text)
{
    text.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    text.replace(QLatin1String("\t"), QLatin1String("\\t"));
    text.replace(QLatin1String("\n"), QLatin1String("\\n"));
    text.replace(QLatin1String("\r"), QLatin1String("\\r"));
    return text;
}

class Cli {
public:
    Cli(const Args& args) : m_args(args), m_prompts(args.has("yes")), m_session(m_prompts, m_options)
    {
        // A file that cannot be opened is a failure here, never a reason
        // to work on the sample file instead.
        m_session.setSampleFallback(false);
    }

    int run()
    {
        const QStringList& pos = m_args.positional();
        if (!m_args.error().isEmpty())
            return usage(m_args.error());
        if (pos.size() == 1 && pos[0] == "sample-path")
            return cmdSamplePath();
        if (pos.size() < 2)
            return usage({});
        const QString command = pos[0];
        m_path = QFileInfo(pos[1]).absoluteFilePath();
        if (command == "new")
            return known({"yes"}) ? cmdNew() : 2;
        if (command == "add")
            return known({"yes", "text"}) ? cmdAdd() : 2;
        if (command == "list")
            return known({"yes", "filter", "from-start", "sort", "descending", "tsv"}) ? cmdList() : 2;
        if (command == "show")
            return known({"yes", "uid", "title"}) ? cmdShow() : 2;
        if (command == "set")
            return known({"yes", "uid", "title", "new-title", "phone", "location", "color", "no-color", "icon",
                          "lock", "unlock"})
                       ? cmdSet()
                       : 2;
        return usage("unknown command " + command);
    }

private:
    int usage(const QString& problem)
    {
        if (!problem.isEmpty())
            err(problem);
        std::fputs(kUsage, stderr);
        return 2;
    }

    bool known(const QStringList& names)
    {
        const QStringList bad = m_args.unknown(names);
        if (bad.isEmpty())
            return true;
        usage("unknown option " + bad.join(", "));
        return false;
    }

    // Opens the file as the program does at start-up, without falling
    // back to another file: a file that cannot be opened is a failure.
    bool open()
    {
        if (!m_session.Open_qvmdb(m_path, true, false) || m_session.dbFile() != m_path) {
            m_session.closeFile();
            return false;
        }
        return true;
    }

    int finish(bool ok)
    {
        m_session.closeFile();
        return ok && m_prompts.errors() == 0 ? 0 : 1;
    }

    bool selectCard()
    {
        if (auto uid = m_args.value("uid")) {
            if (m_session.goToCardByUid(*uid))
                return true;
            m_prompts.showError("card " + *uid + " not found.");
            return false;
        }
        if (auto title = m_args.value("title")) {
            if (m_session.goToCardByTitle(*title) || m_session.goToCardByTitle(guardTitle(*title)))
                return true;
            m_prompts.showError("card \"" + *title + "\" not found.");
            return false;
        }
        m_prompts.showError("give --uid or --title");
        return false;
    }

    // A command line without a card to work on is wrong before any file
    // is opened.
    bool namesCard() const { return m_args.has("uid") || m_args.has("title"); }

    // Where the sample card file is (restored from the program folder first).
    int cmdSamplePath()
    {
        QString why;
        const QString path = getSampleFile(&why);
        if (path.isEmpty()) {
            m_prompts.showError(why);
            return 1;
        }
        out(path + "\n");
        return 0;
    }

    int cmdNew()
    {
        if (QFileInfo::exists(m_path) && !m_args.has("yes")) {
            m_prompts.showError("file \"" + m_path + "\" exists.");
            return 1;
        }
        const bool ok = m_session.createNewFile(m_path) && m_session.dbFile() == m_path;
        return finish(ok);
    }

    int cmdAdd()
    {
        if (m_args.positional().size() < 3)
            return usage("add needs a TITLE");
        if (!open())
            return 1;
        const bool ok = m_session.AddNewCard(m_args.positional()[2], m_args.value("text").value_or(QString()));
        if (ok)
            out(m_session.currentUid() + "\n");
        return finish(ok);
    }

    int cmdList()
    {
        if (auto sort = m_args.value("sort")) {
            static const QStringList fields{"Title", "Created", "Modified", "iconID"};
            const int index = fields.indexOf(*sort);
            if (index < 0)
                return usage("--sort takes Title, Created, Modified or iconID");
            m_options.cb_SortCards = index;
        }
        if (m_args.has("descending"))
            m_options.chb_sortDescending = true;
        if (m_args.has("from-start"))
            m_options.chb_filterFromStart = true;
        if (!open())
            return 1;
        if (auto filter = m_args.value("filter"))
            m_session.setFilterText(*filter);
        const CardView& view = m_session.view();
        const bool tsv = m_args.has("tsv");
        QString text;
        for (int row = 0; row < view.count(); ++row) {
            if (!tsv) {
                text += view.displayTitle(row) + "\n";
                continue;
            }
            CardRow card;
            const CardEntry& e = view.at(row);
            if (!m_session.file().readCard(e.rowid, e.uid, card))
                continue;
            text += QStringList{tsvField(card.uid), tsvField(card.title), tsvField(card.created),
                                tsvField(card.modified), QString::number(card.icon()),
                                card.locked ? QString::number(*card.locked) : QString("0"),
                                QString::number(card.c_size), QString::number(card.c_color)}
                        .join('\t') +
                    "\n";
        }
        out(text);
        return finish(true);
    }

    int cmdShow()
    {
        if (!namesCard())
            return usage("give --uid or --title");
        if (!open())
            return 1;
        if (!selectCard())
            return finish(false);
        const CardRow* card = m_session.currentCard();
        QString text;
        if (!card->cardB.isNull()) {
            try {
                text = CardDocument::plainTextOf(card->cardB);
            } catch (const DocumentError& e) {
                m_prompts.showError("card \"" + shownText(card->title) + "\": " + e.text());
                return finish(false);
            }
        } else if (!card->cardT.isNull()) {
            text = card->cardT;
        }
        out(text.endsWith('\n') || text.isEmpty() ? text : text + "\n");
        return finish(true);
    }

    int cmdSet()
    {
        if (m_args.has("lock") && m_args.has("unlock"))
            return usage("--lock and --unlock exclude each other");
        if (m_args.has("color") && m_args.has("no-color"))
            return usage("--color and --no-color exclude each other");
        std::optional<int> color;
        if (auto c = m_args.value("color")) {
            bool ok = false;
            color = c->toInt(&ok);
            if (!ok)
                return usage("--color takes a decimal colour value");
        }
        std::optional<int> icon;
        if (auto i = m_args.value("icon")) {
            bool ok = false;
            icon = i->toInt(&ok);
            if (!ok || *icon < -1)
                return usage("--icon takes a number from -1 on");
        }
        if (!namesCard())
            return usage("give --uid or --title");
        if (!open())
            return 1;
        if (m_session.isReadOnly()) {
            m_prompts.showError(m_path + " is read only.");
            return finish(false);
        }
        if (!selectCard())
            return finish(false);
        CardRow row = *m_session.currentCard();
        if (m_args.has("unlock"))
            row.locked = 0;
        else if (row.isLocked()) {
            m_prompts.showError("Card locked");
            return finish(false);
        }
        if (auto t = m_args.value("new-title"))
            row.title = *t;
        if (auto p = m_args.value("phone"))
            row.phoneNr = *p;
        if (auto l = m_args.value("location"))
            row.location = *l;
        if (color) {
            const QString next = setCommaTextValue(row.settings, "color", QString::number(*color));
            if (next != row.settings)
                row.settings = next;
        }
        if (m_args.has("no-color")) {
            const QString next = removeCommaTextValue(row.settings, "color");
            row.settings = next.isEmpty() ? QString() : next;
        }
        if (icon)
            row.iconID = *icon;
        if (m_args.has("lock"))
            row.locked = 1;
        const bool ok = m_session.storeCard(row);
        return finish(ok);
    }

    const Args& m_args;
    Options m_options = Options::fromUserSettings();
    CliPrompts m_prompts;
    CardFileSession m_session;
    QString m_path;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("brevann");
    if (Database::cipherVersion().isEmpty()) {
        err("The database engine linked into this program cannot encrypt (PRAGMA cipher_version gave no "
            "answer); refusing to run, card files would be written in the clear.");
        return 1;
    }
    QStringList words = app.arguments();
    words.removeFirst();
    const Args args(words, {"yes", "from-start", "descending", "tsv", "no-color", "lock", "unlock"});
    Cli cli(args);
    return cli.run();
}
