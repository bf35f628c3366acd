/*
 * Runs find and replace over the cards of the asked view, row by row in list order. Both build a
 * TextFinder from the words and the --match-case and --whole-word switches, refuse an empty search
 * text before opening the file, and do their work through onAskedView, so a database error ends
 * the command as failed.
 */
#include "app/cli/CliFindCommands.h"

#include <QTextDocument>

#include "app/cli/CliContext.h"
#include "document/CardDocument.h"
#include "document/CardRender.h"
#include "document/CardTextDocument.h"
#include "session/FindReplace.h"
#include "session/TextFinder.h"

namespace brevann {

namespace {

FindOptions findOptions(const CliArgs& args)
{
    return {.matchCase = args.has("match-case"), .wholeWord = args.has("whole-word")};
}

QString quotedTitle(const QString& title)
{
    // Line breaks in a title become spaces, so each error message stays on one line.
    return "\"" + QString(title).replace('\n', ' ').replace('\r', ' ') + "\"";
}

}  // namespace

int CliFindCommands::find()
{
    const TextFinder finder(m_cli.rest().value(0), findOptions(m_cli.args()));
    if (finder.isEmpty())
        return CliContext::usage("find needs a TEXT that is not empty");
    return m_cli.onAskedView([&] {
        CardFileSession& session = m_cli.session();
        const CardView& view = session.view();
        QString out;
        for (int row = 0; row < view.count(); ++row) {
            CardRow card;
            const CardEntry& entry = view.at(row);
            if (!session.file().readCard(entry.rowid, entry.uid, card))
                continue;
            const QString text = renderCardText(card.cardB);
            // Each output line is the escaped title, a tab and the offset of a match in the card's
            // rendered text; searching "aa" in "aaaa" gives offsets 0 and 2.
            const QString title = CliContext::tsvField(view.displayTitle(row));
            // Occurrences do not overlap: each search goes on after the last match.
            for (qsizetype at = finder.indexIn(text); at >= 0; at = finder.indexIn(text, at + finder.length()))
                out += title + '\t' + QString::number(at) + '\n';
        }
        CliContext::out(out);
    });
}

int CliFindCommands::replace()
{
    if (m_cli.rest().size() != 2)
        return CliContext::usage("replace needs a TEXT and a REPLACEMENT");
    const TextFinder finder(m_cli.rest().at(0), findOptions(m_cli.args()));
    const QString replacement = m_cli.rest().at(1);
    if (finder.isEmpty())
        return CliContext::usage("replace needs a TEXT that is not empty");
    return m_cli.onAskedView([&] {
        CardFileSession& session = m_cli.session();
        const CardView& view = session.view();
        // Stored by uid afterwards: storing a card may move list rows.
        QStringList uids;
        for (int row = 0; row < view.count(); ++row)
            uids << view.rowUid(row);
        int replaced = 0;
        int cards = 0;
        // All stores run in one write transaction, committed after the loop even when a store was
        // refused.
        Transaction transaction(session.db(), Transaction::Kind::Write);
        for (const QString& uid : uids) {
            CardRow card;
            // The rendered text is checked first, so cards without a match are never decoded or
            // rewritten.
            if (!session.file().readCardByUid(uid, card) || !finder.occursIn(renderCardText(card.cardB)))
                continue;
            // Locked cards are reported and skipped; the shown error makes finish give exit code 1
            // while the other cards are still replaced.
            if (card.isLocked()) {
                m_cli.prompts().showError(quotedTitle(card.title) + ": Card locked");
                continue;
            }
            CardTextDocument document;
            CardDocument::decode(card.cardB).toTextDocument(document);
            const int count = FindReplace::replaceInDocument(document, finder, replacement);
            // Only cards where at least one replacement was made are stored and counted.
            if (count == 0)
                continue;
            card.cardB = CardDocument::fromTextDocument(document).encode();
            // The refusal is shown; what was written before it stays.
            if (!session.storeCard(card))
                break;
            replaced += count;
            ++cards;
        }
        transaction.commit();
        CliContext::out(QString("%1 replacements in %2 cards\n").arg(replaced).arg(cards));
    });
}

}  // namespace brevann
