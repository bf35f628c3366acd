#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace brevann {
class CardFileSession;
class Options;
}  // namespace brevann

namespace brevann::test {

// One card of a test's card file; what is not given is as a new card has it.
struct NewCard {
    // Every field has a default, so a case names only what it needs.
    QString title = {};
    std::optional<QString> body = {};  // "text of TITLE" unless given ("" leaves the card without a body)
    bool locked = false;
    QString created = {};   // kept as given when not empty, as an import would
    QString modified = {};  // kept as given when not empty
    QString phone = {};
    QString location = {};
    QString settings = {};  // the card's own settings, e.g. "color=255"
    QByteArray cardB = {};  // when given, the stored body as it is (a card body stream) instead of body
};

// A card file for a test, written by the program's own session so that it is
// exactly what a user would have made:
//
//     const QString file = test::CardFileBuilder(options, "cards.qvmdb")
//                              .titles({"Alpha", "Beta"})
//                              .groups({"Work"})
//                              .member("Beta", "Work")
//                              .write();
//
// Cards, groups and memberships are stored in the order given; every step the
// session refuses fails the calling test.
class CardFileBuilder {
public:
    // A file of this name (it may hold a sub-folder) in the options' data
    // folder; the same options serve the session that writes it.
    CardFileBuilder(Options& options, const QString& name);
    // A file at this path, written with the options a fresh start has.
    explicit CardFileBuilder(const QString& path);

    // Cards whose body is "text of TITLE".
    CardFileBuilder& titles(const QStringList& titles);
    CardFileBuilder& cards(const QList<NewCard>& cards);
    CardFileBuilder& groups(const QStringList& titles);
    CardFileBuilder& member(const QString& card, const QString& group);
    CardFileBuilder& setting(const QString& key, const QString& value);
    CardFileBuilder& settings(const QList<QPair<QString, QString>>& keysAndValues);

    QString path() const { return m_path; }

    // Writes the file and closes it again; its path.
    QString write() const;
    // Writes the file through this session and leaves it open there, as a
    // user who has just made it would find it; its path.
    QString openIn(CardFileSession& session) const;

private:
    void fill(CardFileSession& session) const;

    std::shared_ptr<Options> m_ownOptions;
    Options* m_options;
    QString m_path;
    QList<NewCard> m_cards;
    QStringList m_groups;
    QList<QPair<QString, QString>> m_members;  // card, group
    QList<QPair<QString, QString>> m_settings;
};

}  // namespace brevann::test
