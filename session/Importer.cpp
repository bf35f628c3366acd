#include "session/Importer.h"

#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <climits>
#include <vector>

#include "document/CardDocument.h"
#include "document/CardRender.h"
#include "document/PictureRule.h"
#include "formats/v4/V4CardFile.h"
#include "formats/v4/V4CardReader.h"
#include "import/crd/CrdReader.h"
#include "import/legacy/LegacyQvmReader.h"
#include "import/legacy/LegacyText.h"
#include "import/legacy/LegacyTime.h"
#include "import/legacy/QvmV4Archive.h"
#include "import/v4/V4Conversion.h"
#include "import/text/DelimitedText.h"
#include "import/vcard/VCardReader.h"
#include "import/xmldata/CardsXmlReader.h"
#include "services/TextHelpers.h"
#include "services/TimeStamps.h"
#include "session/CardFileSession.h"
#include "session/Maintenance.h"
#include "store/DbError.h"
#include "store/Folders.h"
#include "store/StoredText.h"

namespace brevann {

Importer::Importer(CardFileSession& session)
    : m_session(session)
{
}

bool Importer::ImportFiles(const QStringList& paths)
{
    // Refused once for the whole run, not once for every file.
    if (m_session.isOpen() && m_session.isReadOnly()) {
        m_session.prompts().showError(m_session.dbFile() + " is read only.");
        return false;
    }
    int count = 0;
    for (const QString& path : paths)
        if (ImportFile(path))
            ++count;
    if (count > 1)
        m_session.prompts().showInfo("Imported files: " + QString::number(count) + " of "
                                     + QString::number(paths.size()));
    if (count >= 1)
        m_session.setModified(true);
    return count > 0;
}

namespace {

using Reader = bool (Importer::*)(const QString&);

// "1 card", "2 cards".
QString cardsText(qsizetype count)
{
    return QString::number(count) + (count == 1 ? " card" : " cards");
}

// Whether the whole of a stored body reads, its pictures too.
bool readableBody(const QByteArray& cardB)
{
    try {
        CardDocument::decode(cardB);
        return true;
    } catch (const DocumentError&) {
        return false;
    }
}

// The part of a message about a file that is damaged part of the way.
QString keptText(qsizetype count)
{
    return cardsText(count) + " kept; the rest of the file could not be read.";
}

// The reader of a file, chosen by its extension in lower case.
Reader readerFor(const QString& path)
{
    static const QHash<QString, Reader> readers{
        {"crd", &Importer::Import_crd},       {"vcf", &Importer::Import_vcf},
        {"txt", &Importer::Import_txt},       {"csv", &Importer::Import_csv},
        {"qvmdb", &Importer::Import_qvmdb},   {"qvmdbs", &Importer::Import_qvmdbs},
        {"qvm", &Importer::Import_qvm},       {"qvmx", &Importer::Import_qvmx},
        {"xml", &Importer::Import_xml},
    };
    return readers.value(QFileInfo(path).suffix().toLower(), nullptr);
}

}  // namespace

bool Importer::hasReader(const QString& path)
{
    return readerFor(path) != nullptr;
}

bool Importer::ImportFile(const QString& path)
{
    const Reader reader = readerFor(path);
    if (!reader || !m_session.isOpen())
        return false;
    if (m_session.isReadOnly()) {
        m_session.prompts().showError(m_session.dbFile() + " is read only.");
        return false;
    }

    bool result = false;
    QString error;
    {
        ActivityGuard importing(m_session.activity(), Activity::Import);
        emit m_session.busyChanged(true);
        m_session.storeSelectedCards();
        // Every choice of the dialog lasts for one file.
        m_dialog = Prompts::DuplicateDialog();
        m_emptyTitles = 0;
        m_indexValid = false;
        m_groupsValid = false;
        m_membershipsValid = false;
        try {
            // Cards written before a failure stay: the transaction commits
            // also when the reader throws.
            Transaction tx(m_session.db(), Transaction::Kind::Write);
            result = (this->*reader)(path);
            tx.commit();
        } catch (const DbError& e) {
            error = e.text();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        m_session.prompts().progressClose();
        m_viewTitles.clear();
        m_fileTitles.clear();
        m_fileUids.clear();
        m_cardTitles.clear();
        m_viewUids.clear();
        m_groupUids.clear();
        m_memberships.clear();
        m_indexValid = false;
        m_groupsValid = false;
        m_membershipsValid = false;
    }
    // The list is rebuilt once, after the run, and starts at its first card.
    m_session.refreshCardList();
    if (m_session.cardCount() > 0) {
        m_session.goToRow(0);
        m_session.selectCurrentRow(true);
    }
    m_session.checkBookmarks();
    emit m_session.busyChanged(false);
    if (!error.isEmpty())
        m_session.prompts().showError(error);
    if (m_emptyTitles > 0)
        m_session.prompts().showWarning(path + ": " + cardsText(m_emptyTitles) + " with empty title not added.");
    return error.isEmpty() && result;
}

// ------------------------------------------------------------------ readers

bool Importer::Import_crd(const QString& path)
{
    QFile file(path);
    const bool rrg = file.open(QIODevice::ReadOnly) && file.read(3) == "RRG";
    file.close();
    const CrdResult crd = readCrdFile(path);
    Prompts& prompts = m_session.prompts();
    const int n = int(crd.cards.size());
    prompts.progressOpen("Importing file", rrg ? n : n - 1, 1);
    for (int i = 0; i < n; ++i) {
        // Windows 3.1 files are added as they are; Windows 3.0 cards meet the
        // duplicate rule with the current time as their modified value.
        if (rrg)
            addCard(crd.cards[i].title, crd.cards[i].plainText);
        else
            importCard(crd.cards[i]);
        prompts.progressSetPosition(i);
    }
    prompts.progressClose();
    if (!crd.ok)
        prompts.showError(crd.error);
    return crd.ok;
}

bool Importer::Import_vcf(const QString& path)
{
    const VCardResult vcf = readVCardFile(path);
    if (!vcf.ok)
        throw DbError(vcf.error);
    Prompts& prompts = m_session.prompts();
    prompts.progressOpen("importing file lines", int(vcf.cards.size()), 1);
    for (const ImportedCard& card : vcf.cards) {
        importCard(card);
        prompts.progressStep();
    }
    prompts.progressClose();
    if (vcf.truncated)
        prompts.showError("File \"" + path + "\" ends inside a contact.\r\n" + keptText(vcf.cards.size()));
    // A vCard import never counts as an imported file.
    return false;
}

bool Importer::Import_txt(const QString& path)
{
    DelimitedText text;
    QString error;
    if (!text.load(path, &error))
        throw DbError(error);
    text.SetDefaults();
    Prompts& prompts = m_session.prompts();
    // The wizard opens with the file's guesses; Cancel imports nothing.
    if (!prompts.importTextWizard(text))
        return false;
    const int records = text.recordCount();
    prompts.progressOpen("Importing file", records - 1, 1);
    for (int i = 0; i < records; ++i) {
        prompts.progressSetPosition(i, false);
        QString title;
        QString body;
        if (text.GetCard(i, title, body))
            importCard(title, body, QString());
    }
    prompts.progressClose();
    // A text import never counts as an imported file.
    return false;
}

bool Importer::Import_qvmdb(const QString& path)
{
    // Duplicates are looked for in the whole file.
    if (!m_session.groupUid().isEmpty())
        m_session.selectAllTab();

    // The open file merged into itself is read through its own connection:
    // a second one would wait for the lock of the run's own writes.
    const bool itself = QFileInfo(path).canonicalFilePath() == QFileInfo(m_session.dbFile()).canonicalFilePath();
    Database source;
    if (!itself) {
        Database::OpenOptions options;
        options.create = false;
        options.readOnly = true;
        source.open(path, options, m_session.protection().keyFor(path));
    }
    CardFile sourceFile(itself ? m_session.db() : source);
    sourceFile.requireCardFile(false);

    // Groups and memberships are few: they are read whole. The cards are
    // read one at a time, so a big file never sits in memory; cards the run
    // adds to the open file lie above the last row id and are not read again.
    QList<CardFile::Group> sourceGroups;
    if (sourceFile.hasTable("groups"))
        sourceGroups = sourceFile.groups();
    QHash<QString, QString> sourceGroupTitles;  // uid -> stored title
    for (const CardFile::Group& g : sourceGroups)
        sourceGroupTitles.insert(g.uid, g.title);
    QMultiHash<QString, QString> sourceMembers;  // card uid -> group uid
    if (sourceFile.hasTable("groupscards"))
        sourceFile.forEachMembership([&sourceMembers](const QString& groupUid, const QString& cardUid) {
            sourceMembers.insert(cardUid, groupUid);
        });
    const qint64 lastRowid = sourceFile.lastRowid();

    Prompts& prompts = m_session.prompts();
    prompts.progressOpen("Importing cards", int(sourceFile.cardCount()), 1);
    for (const CardFile::Group& g : sourceGroups)
        groupUidByTitle(shownText(g.title), true);

    bool any = false;
    CardRow sourceRow;
    for (qint64 after = 0; sourceFile.readRowAfter(after, lastRowid, sourceRow); after = sourceRow.rowid) {
        bool duplicate = false;
        CardRow row;
        if (m_session.AndroidSynchMode()) {
            if (!takePhoneCard(sourceRow, row))
                continue;
        } else {
            QString title = shownText(sourceRow.title);
            if (!resolveDuplicateTitle(title, sourceRow.modified, duplicate))
                continue;
            ensureIndex();
            row = sourceRow;
            row.rowid = 0;
            row.title = title;
            // A uid the open file has already is replaced; the memberships
            // below follow the card to its new uid.
            if (m_fileUids.contains(row.uid))
                row.uid.clear();
        }
        any = true;
        if (row.cardB.isEmpty())
            UpdateCardBfromCardT(row.cardT, row.cardB);
        // The file's uids are known: a copied row's uid is new to it (the
        // synchronised card keeps its row id and needs no look-up either).
        const bool isNew = row.rowid == 0;
        if (!m_session.storeCard(row, isNew))
            continue;
        m_cardsAdded += isNew ? 1 : 0;
        noteWritten(row.uid, row.title, m_indexGroup.isEmpty());
        if (duplicate)
            afterDuplicate(row.uid);
        placeInGroup(m_session.stored_gUID(), row.uid);
        const QList<QString> memberOf = sourceMembers.values(sourceRow.uid);
        for (const QString& guid : memberOf) {
            const auto it = sourceGroupTitles.constFind(guid);
            if (it != sourceGroupTitles.constEnd())
                placeInGroup(groupUidByTitle(shownText(*it), false), row.uid);
        }
        if (m_session.AndroidSynchMode())
            placeInGroup(groupUidByTitle("from Android", true), row.uid);
        prompts.progressStep();
    }
    prompts.progressClose();
    source.close();
    return any;
}

bool Importer::Import_qvmx(const QString& path)
{
    return importV4(path, [&path](QString* error) -> std::unique_ptr<QIODevice> {
        auto file = std::make_unique<QFile>(path);
        if (file->open(QIODevice::ReadOnly))
            return file;
        *error = QStringLiteral("Can not read file \"%1\":\r\n%2").arg(path, file->errorString());
        return nullptr;
    });
}

bool Importer::importV4(const QString& path, const std::function<std::unique_ptr<QIODevice>(QString*)>& open)
{
    // The document is read as a stream, twice: the first pass proves it
    // whole and counts it, so a file that does not load writes nothing and
    // the groups are known before the first card; the second imports it.
    // Memory holds one card at a time besides the uids and titles.
    auto readAll = [&path, &open](V4CardReader& reader) {
        QString error;
        const std::unique_ptr<QIODevice> device = open(&error);
        if (!device)
            throw DbError(error);
        if (!reader.read(*device, &error))
            throw DbError(reader.deviceFailed()
                              ? QStringLiteral("Can not read file \"%1\":\r\n%2").arg(path, error)
                              : QStringLiteral("File \"%1\" is not a valid card file:\r\n%2").arg(path, error));
    };
    V4CardReader counting;
    readAll(counting);
    const qint64 cardCount = counting.cardCount();
    const qint64 groupCount = counting.groupCount();

    // Without groups nothing refers to the file's uids, so every card gets a
    // new one; with groups the uids are kept so the memberships find them.
    const bool keepUids = groupCount > 0;
    // File uid -> uid given instead, for cards whose uid the open file has.
    QHash<QString, QString> renewed;
    // Groups wait for the last card, as their members may come after them.
    struct Group {
        QString title;
        QStringList members;
    };
    std::vector<Group> groups;

    Prompts& prompts = m_session.prompts();
    prompts.progressOpen("Importing cards", int(qMin<qint64>(cardCount, INT_MAX)) - 1, 1);
    V4CardReader importing;
    importing.onCard = [&](const TCard& card) {
        QString title = card.title();
        bool duplicate = false;
        if (!resolveDuplicateTitle(title, card.modifiedAt(), duplicate))
            return;
        ensureIndex();
        CardRow row = cardRowFromV4(card);
        row.title = title;
        shrinkPictures(row.cardB);
        if (!keepUids || m_fileUids.contains(row.uid))
            row.uid.clear();
        if (!m_session.storeCard(row, true))
            return;
        ++m_cardsAdded;
        if (keepUids && row.uid != card.uid())
            renewed.insert(card.uid(), row.uid);
        noteWritten(row.uid, row.title, m_indexGroup.isEmpty() || m_indexGroup == m_session.stored_gUID());
        placeInGroup(m_session.stored_gUID(), row.uid);
        if (duplicate)
            afterDuplicate(row.uid);
        prompts.progressStep();
    };
    importing.onGroup = [&groups](const tCardGroup& group) {
        if (!group.title().trimmed().isEmpty())
            groups.push_back({group.title(), group.members()});
    };
    readAll(importing);

    for (const Group& group : groups) {
        const QString groupUid = groupUidByTitle(group.title, true);
        for (const QString& member : group.members)
            placeInGroup(groupUid, renewed.value(member, member));
    }
    m_dialog.doTheSame = false;
    prompts.progressClose();
    return cardCount > 0 || groupCount > 0;
}

bool Importer::Import_qvm(const QString& path)
{
    Prompts& prompts = m_session.prompts();
    const QString name = getDisplayName(path, getDataFolder(m_session.options()));
    switch (detectQvmKind(path)) {
    case QvmKind::Missing:
        prompts.showError("file " + name + " not found");
        return false;
    case QvmKind::Foreign:
        prompts.showError("file " + name + " is not " + "Brevann" + " file");
        return false;
    case QvmKind::Version4:
        return Import_qvm_v4(path);
    default:
        return Import_qvm_v1_3(path);
    }
}

bool Importer::Import_qvm_v1_3(const QString& path)
{
    Prompts& prompts = m_session.prompts();
    LegacyQvmReader::Hooks hooks;
    hooks.password = [&prompts] { return prompts.password("Password Dialog", "Enter password:"); };
    hooks.notice = [&prompts](const QString& text) { prompts.showPlain(text); };
    hooks.progressOpen = [&prompts](const QString& caption, int maximum) {
        prompts.progressOpen(caption, maximum, 1);
    };
    hooks.progressPosition = [&prompts](int position) { prompts.progressSetPosition(position, false); };
    hooks.progressClose = [&prompts] { prompts.progressClose(); };
    hooks.now = [this] { return m_session.now(); };
    // The reader's temporary folder goes with it, also when a write throws.
    LegacyQvmReader reader(hooks);
    if (!reader.load(path)) {
        prompts.showError(reader.error());
        return false;
    }
    qsizetype kept = 0;
    for (const TCrd& record : reader.cards()) {
        QByteArray body;
        // A damaged heap ends the run; the cards written so far stay.
        if (!reader.readBody(record, body))
            throw DbError(reader.error() + "\r\n" + keptText(kept));
        ++kept;
        // Every record becomes a card of its own, whatever its title; the
        // old colours and uids have no place in the new file.
        ImportedCard card;
        card.title = record.ID;
        card.created = dayCountToTimestamp(record.CreatedAt);
        card.modified = dayCountToTimestamp(record.LastOpenAt);
        card.phoneNr = record.PhoneNr;
        setLegacyBody(body, card);
        writeSimpleCard(card, false);
    }
    return true;
}

bool Importer::Import_qvm_v4(const QString& path)
{
    QvmV4Archive archive;
    QString error;
    if (!archive.open(path, &error))
        throw DbError(error);
    return importV4(path, [&archive](QString* error) { return archive.entry(error); });
}

bool Importer::Import_xml(const QString& path)
{
    // The whole file is read first: one that does not load writes nothing.
    std::vector<CardRow> rows;
    QString error;
    if (!readCardsXml(path, rows, kCardsXmlMaxBytes, &error))
        throw DbError(error);
    Prompts& prompts = m_session.prompts();
    prompts.progressOpen("Importing cards", int(rows.size()), 1);
    CardFile& file = m_session.file();
    QStringList damaged;
    for (CardRow& row : rows) {
        // The rows are the file's own cards (exported, maybe repaired), not
        // cards of another file: no duplicate rule, the uid decides.
        row.rowid = 0;
        if (!acceptTitle(row.title))
            continue;
        const bool isNew = row.uid.trimmed().isEmpty() || !file.cardExists(row.uid);
        // A body that does not read is stored as it is, for a repair, and
        // named; the window would show such a card empty.
        if (!row.cardB.isEmpty() && !readableBody(row.cardB))
            damaged << shownText(row.title);
        if (!m_session.storeCard(row))
            continue;
        // New cards are placed as every import places them; a card that was
        // updated keeps its memberships.
        if (isNew) {
            ++m_cardsAdded;
            placeInGroup(m_session.stored_gUID(), row.uid);
        }
        prompts.progressStep();
    }
    prompts.progressClose();
    if (!damaged.isEmpty())
        prompts.showWarning("The body of these cards could not be read; they were imported as they are:\r\n"
                            + damaged.join("\r\n"));
    return true;
}

// ------------------------------------------------------------------ writing

bool Importer::importCard(const QString& title, const QString& body, const QString& modified)
{
    ImportedCard card;
    card.title = title;
    card.plainText = body;
    card.modified = modified;
    return importCard(card);
}

bool Importer::importCard(const ImportedCard& card)
{
    ImportedCard incoming = card;
    if (incoming.modified.isEmpty())
        incoming.modified = m_session.nowStamp();
    bool duplicate = false;
    if (!resolveDuplicateTitle(incoming.title, incoming.modified, duplicate))
        return false;
    const QString uid = writeSimpleCard(incoming, true);
    if (duplicate && !uid.isEmpty())
        afterDuplicate(uid);
    return true;
}

bool Importer::addCard(const QString& title, const QString& body)
{
    ImportedCard card;
    card.title = title;
    card.plainText = body;
    return !writeSimpleCard(card, true).isEmpty();
}

void Importer::shrinkPictures(QByteArray& cardB)
{
    // Pictures that come with a file are treated as pictures put into a card
    // by hand; cards merged from another card file keep theirs.
    compressPictures(cardB, Maintenance::pictureOptionsOf(m_session.options()));
}

QString Importer::writeSimpleCard(const ImportedCard& card, bool joinShownGroup)
{
    CardRow row;
    row.title = card.title;
    if (!acceptTitle(row.title))
        return {};
    ensureIndex();
    if (!card.cardB.isEmpty()) {
        row.cardB = card.cardB;
        shrinkPictures(row.cardB);
    } else if (!card.plainText.isEmpty())
        row.cardB = CardDocument::encodePlainText(card.plainText);
    row.created = card.created;
    row.modified = card.modified;
    row.phoneNr = card.phoneNr;
    row.location = card.location;
    if (!m_session.storeCard(row))
        return {};
    ++m_cardsAdded;
    const QString shown = m_session.groupUid();
    noteWritten(row.uid, row.title,
                m_indexGroup.isEmpty() || m_indexGroup == m_session.stored_gUID()
                    || (joinShownGroup && m_indexGroup == shown));
    placeInGroup(m_session.stored_gUID(), row.uid);
    if (joinShownGroup)
        placeInGroup(shown, row.uid);
    return row.uid;
}

bool Importer::acceptTitle(QString& title)
{
    // A control character from a file would show as nothing in the list and
    // cut the title short wherever it meets a C string.
    title = blankControls(title);
    // The window refuses a card without a title; an import does too.
    if (!trimBlanksAndControls(title).isEmpty())
        return true;
    ++m_emptyTitles;
    return false;
}

void Importer::afterDuplicate(const QString& cardUid)
{
    if (!m_dialog.addsToGroup())
        return;
    const QString groupUid = groupUidByTitle(m_dialog.addToGroupTitle, true);
    if (groupUid.isEmpty())
        return;
    placeInGroup(groupUid, cardUid);
    if (groupUid == m_indexGroup && !m_viewUids.contains(cardUid))
        noteWritten(cardUid, m_cardTitles.value(cardUid), true);
}

void Importer::placeInGroup(const QString& groupUid, const QString& cardUid)
{
    if (groupUid.isEmpty() || cardUid.isEmpty())
        return;
    // The pairs are read once per run: in a file without the indexes,
    // asking the file for every card would scan the table each time.
    if (!m_membershipsValid) {
        m_memberships = m_session.file().memberships();
        m_membershipsValid = true;
    }
    if (m_memberships.contains(cardUid, groupUid))
        return;
    m_session.file().insertMembership(groupUid, cardUid);
    m_memberships.insert(cardUid, groupUid);
}

QString Importer::groupUidByTitle(const QString& givenTitle, bool create)
{
    // Group titles from files follow the rule for card titles.
    const QString title = blankControls(givenTitle);
    if (!m_groupsValid) {
        m_groupUids.clear();
        for (const CardFile::Group& g : m_session.file().groups())
            if (!m_groupUids.contains(g.title))
                m_groupUids.insert(g.title, g.uid);
        m_groupsValid = true;
    }
    const QString key = guardTitle(title);
    auto it = m_groupUids.constFind(key);
    if (it != m_groupUids.constEnd())
        return *it;
    if (!create || !m_session.AddNewGroup(title, QString(), false))
        return {};
    CardFile::Group group;
    if (!m_session.file().readGroupByTitle(title, group))
        return {};
    m_groupUids.insert(group.title, group.uid);
    return group.uid;
}

void Importer::deleteExisting(const QString& uid)
{
    m_session.file().deleteCard(uid);
    --m_cardsAdded;
    m_session.setModified(true);
    m_memberships.remove(uid);
    const QString title = m_cardTitles.take(uid);
    m_fileUids.remove(uid);
    m_viewUids.remove(uid);
    if (--m_fileTitles[title] <= 0)
        m_fileTitles.remove(title);
    auto it = m_viewTitles.find(title);
    if (it != m_viewTitles.end()) {
        it->removeAll(uid);
        if (it->isEmpty())
            m_viewTitles.erase(it);
    }
}

// ------------------------------------------------------------ duplicate rule

void Importer::ensureIndex()
{
    if (m_indexValid && m_indexGroup == m_session.groupUid())
        return;
    m_indexGroup = m_session.groupUid();
    m_viewTitles.clear();
    m_fileTitles.clear();
    m_fileUids.clear();
    m_cardTitles.clear();
    m_viewUids.clear();
    CardFile& file = m_session.file();
    file.forEachListRow(
        [this](const CardListRow& r) {
            const QString uid = r.uid.toString();
            const QString title = r.title.toString();
            m_fileUids.insert(uid);
            m_cardTitles.insert(uid, title);
            ++m_fileTitles[title];
            if (m_indexGroup.isEmpty()) {
                m_viewUids.insert(uid);
                m_viewTitles[title].append(uid);
            }
        },
        false);
    if (!m_indexGroup.isEmpty())
        file.forEachListRow(
            [this](const CardListRow& r) {
                const QString uid = r.uid.toString();
                if (!m_viewUids.contains(uid)) {
                    m_viewUids.insert(uid);
                    m_viewTitles[r.title.toString()].append(uid);
                }
            },
            false, m_indexGroup);
    m_indexValid = true;
}

void Importer::noteWritten(const QString& uid, const QString& storedTitle, bool inView)
{
    if (!m_fileUids.contains(uid)) {
        m_fileUids.insert(uid);
        m_cardTitles.insert(uid, storedTitle);
        ++m_fileTitles[storedTitle];
    }
    if (inView && !m_viewUids.contains(uid)) {
        m_viewUids.insert(uid);
        m_viewTitles[storedTitle].append(uid);
    }
}

QString Importer::starredTitle(const QString& title) const
{
    QString proposal = title + QLatin1Char('*');
    while (m_fileTitles.value(guardTitle(proposal)) > 0)
        proposal += QLatin1Char('*');
    return proposal;
}

bool Importer::resolveDuplicateTitle(QString& title, const QString& modified, bool& duplicate)
{
    duplicate = false;
    if (!acceptTitle(title))
        return false;
    ensureIndex();
    const auto found = m_viewTitles.constFind(guardTitle(title));
    if (found == m_viewTitles.constEnd() || found->isEmpty())
        return true;
    duplicate = true;
    const QString existingUid = found->first();

    m_dialog.title = title;
    m_dialog.renameTo = starredTitle(title);
    if (!m_dialog.doTheSame)
        m_session.prompts().resolveDuplicate(m_dialog);

    if (m_dialog.rename) {
        title = m_dialog.renameTo;
        return true;
    }
    switch (m_dialog.choice) {
    case Prompts::DuplicateDialog::KeepMostRecent: {
        CardRow existing;
        if (!m_session.file().readCardByUid(existingUid, existing))
            return true;
        // Stored time stamps have a fixed width, so text order is time
        // order; an empty incoming value is never newer.
        if (!(modified > existing.modified))
            return false;
        deleteExisting(existingUid);
        return true;
    }
    case Prompts::DuplicateDialog::Overwrite:
        deleteExisting(existingUid);
        return true;
    case Prompts::DuplicateDialog::AddAsNewCard:
        return true;
    default:
        return false;
    }
}

}  // namespace brevann
