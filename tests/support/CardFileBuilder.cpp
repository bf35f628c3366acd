/*
 * Builds a card file for tests by driving a real `CardFileSession`, so the file is made by the
 * program's own steps. Calls to `titles`, `cards`, `groups`, `member` and `setting` only collect
 * data. `fill` then creates the file and applies cards, groups, memberships and settings in that
 * order. `write` uses a private session and closes the file, while `openIn` leaves it open in the
 * caller's session. Steps the session refuses are reported as test failures rather than as return
 * values.
 */
#include "support/CardFileBuilder.h"

#include <gtest/gtest.h>

#include "session/CardFileSession.h"
#include "session/ScriptedPrompts.h"
#include "settings/Options.h"
#include "store/CardRow.h"

namespace brevann::test {

// The name is joined to the data folder by plain concatenation, so that folder is expected to end
// with a separator.
CardFileBuilder::CardFileBuilder(Options& options, const QString& name)
    : m_options(&options), m_path(options.dataFolder() + name)
{
}

// `m_ownOptions` is declared before `m_options`, so the shared object already exists when its raw
// pointer is taken. The shared pointer keeps it alive for every copy of the builder.
CardFileBuilder::CardFileBuilder(const QString& path)
    : m_ownOptions(std::make_shared<Options>()), m_options(m_ownOptions.get()), m_path(path)
{
}

CardFileBuilder& CardFileBuilder::titles(const QStringList& titles)
{
    for (const QString& title : titles)
        m_cards.append(NewCard{title});
    return *this;
}

CardFileBuilder& CardFileBuilder::cards(const QList<NewCard>& cards)
{
    m_cards += cards;
    return *this;
}

CardFileBuilder& CardFileBuilder::groups(const QStringList& titles)
{
    m_groups += titles;
    return *this;
}

CardFileBuilder& CardFileBuilder::member(const QString& card, const QString& group)
{
    m_members.append({card, group});
    return *this;
}

CardFileBuilder& CardFileBuilder::setting(const QString& key, const QString& value)
{
    m_settings.append({key, value});
    return *this;
}

CardFileBuilder& CardFileBuilder::settings(const QList<QPair<QString, QString>>& keysAndValues)
{
    m_settings += keysAndValues;
    return *this;
}

// Although `write` is const, it changes the options through the pointer. It puts them back before
// returning.
QString CardFileBuilder::write() const
{
    ScriptedPrompts quiet;
    CardFileSession maker(quiet, *m_options);
    maker.setSampleFallback(false);
    // In file mode, leaving a file asks whether to keep the changes, and a
    // new file has no state of opening to go back to: the fixture is written
    // as in database mode, whatever mode the test itself runs in.
    const bool fileMode = m_options->chb_fileMode;
    // `fill` reports failures only with `EXPECT`, so it always returns, and the mode is always
    // restored.
    m_options->chb_fileMode = false;
    fill(maker);
    maker.closeFile();
    m_options->chb_fileMode = fileMode;
    // Any prompt of kind "error" that the scripted prompts record fails the test, and the message
    // lists every text they received.
    EXPECT_TRUE(quiet.texts("error").isEmpty()) << quiet.texts().join("; ").toStdString();
    return m_path;
}

QString CardFileBuilder::openIn(CardFileSession& session) const
{
    fill(session);
    return m_path;
}

void CardFileBuilder::fill(CardFileSession& session) const
{
    // Failures are reported with `EXPECT`, so the later steps still run and all refusals show up
    // in one run.
    EXPECT_TRUE(session.createNewFile(m_path)) << m_path.toStdString();
    for (const NewCard& card : m_cards) {
        // A card without a body gets "text of TITLE". An empty body given on purpose is passed
        // through as it is.
        EXPECT_TRUE(session.AddNewCard(card.title, card.body.value_or("text of " + card.title)))
            << card.title.toStdString();
        const bool dated = !card.created.isEmpty() || !card.modified.isEmpty();
        // A card with nothing beyond title and body needs no edit, so the current-card edit is
        // skipped.
        if (card.cardB.isEmpty() && !card.locked && !dated && card.phone.isEmpty() && card.location.isEmpty()
            && card.settings.isEmpty())
            continue;
        CardRow* row = session.editCurrentCard();
        if (!row) {
            ADD_FAILURE() << "no current card after adding " << card.title.toStdString();
            continue;
        }
        if (!card.cardB.isEmpty())
            row->cardB = card.cardB;
        if (card.locked)
            row->locked = 1;
        if (!card.created.isEmpty())
            row->created = card.created;
        if (!card.modified.isEmpty())
            row->modified = card.modified;
        if (!card.phone.isEmpty())
            row->phoneNr = card.phone;
        if (!card.location.isEmpty())
            row->location = card.location;
        if (!card.settings.isEmpty())
            row->settings = card.settings;
        // The dates given are stored as they are, as an import would.
        const bool synching = session.AndroidSynchMode();
        // Synch mode is switched on only while a card with given dates is posted, then set back to
        // what it was.
        session.setAndroidSynchMode(synching || dated);
        session.postPendingEdit();
        session.setAndroidSynchMode(synching);
    }
    for (const QString& group : m_groups)
        EXPECT_TRUE(session.AddNewGroup(group)) << group.toStdString();
    // Each membership first moves to the card by title, then adds that current card to the group.
    // So both the card and the group must already exist.
    for (const auto& [card, group] : m_members) {
        EXPECT_TRUE(session.goToCardByTitle(card)) << card.toStdString();
        EXPECT_TRUE(session.addCardToGroupByTitle(group)) << group.toStdString();
    }
    for (const auto& [key, value] : m_settings)
        session.setFileSetting(key, value);
}

}  // namespace brevann::test
