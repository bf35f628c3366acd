#include "session/ImportReaders.h"

#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <climits>
#include <vector>

#include "document/CardDocument.h"
#include "document/CardRender.h"
#include "formats/v4/V4CardFile.h"
#include "formats/v4/V4CardReader.h"
#include "import/crd/CrdReader.h"
#include "import/legacy/LegacyQvmReader.h"
#include "import/legacy/LegacyText.h"
#include "import/legacy/LegacyTime.h"
#include "import/legacy/QvmV4Archive.h"
#include "import/text/DelimitedText.h"
#include "import/v4/V4Conversion.h"
#include "import/vcard/VCardReader.h"
#include "import/xmldata/CardsXmlReader.h"
#include "services/FileError.h"
#include "services/TextHelpers.h"
#include "services/TimeStamps.h"
#include "session/AndroidSync.h"
#include "session/CardFileSession.h"
#include "session/MergeTarget.h"
#include "store/Folders.h"
#include "store/StoredText.h"

namespace brevann {

QString cardsText(qsizetype count)
{
    return QString::number(count) + (count == 1 ? " card" : " cards");
}

namespace {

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

}  // namespace

ImportReaders::ImportReaders(CardFileSession& session, MergeTarget& target) : m_session(session), m_target(target)
{
}

bool ImportReaders::read(ImportKind kind, const QString& path)
{
    switch (kind) {
    case ImportKind::Cardfile:
        return Import_crd(path);
    case ImportKind::VCard:
        return Import_vcf(path);
    case ImportKind::DelimitedText:
        return Import_txt(path);
    case ImportKind::CardFile:
        return Import_qvmdb(path);
    case ImportKind::Version4Xml:
        return Import_qvmx(path);
    case ImportKind::OldVersions:
        return Import_qvm(path);
    case ImportKind::XmlDataset:
        return Import_xml(path);
    }
    return false;
}

bool ImportReaders::Import_crd(const QString& path)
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
            m_target.addCard(crd.cards[i].title, crd.cards[i].plainText);
        else
            m_target.importCard(crd.cards[i]);
        prompts.progressSetPosition(i);
    }
    prompts.progressClose();
    if (!crd.ok)
        prompts.showError(crd.error);
    return crd.ok;
}

bool ImportReaders::Import_vcf(const QString& path)
{
    const VCardResult vcf = readVCardFile(path);
    if (!vcf.ok)
        throw FileError(vcf.error);
    Prompts& prompts = m_session.prompts();
    prompts.progressOpen("importing file lines", int(vcf.cards.size()), 1);
    for (const ImportedCard& card : vcf.cards) {
        m_target.importCard(card);
        prompts.progressStep();
    }
    prompts.progressClose();
    if (vcf.truncated)
        prompts.showError("File \"" + path + "\" ends inside a contact.\r\n" + keptText(vcf.cards.size()));
    // A vCard import never counts as an imported file.
    return false;
}

bool ImportReaders::Import_txt(const QString& path)
{
    DelimitedText text;
    QString error;
    if (!text.load(path, &error))
        throw FileError(error);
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
            m_target.importCard(title, body, QString());
    }
    prompts.progressClose();
    // A text import never counts as an imported file.
    return false;
}

bool ImportReaders::Import_qvmdb(const QString& path)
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
        m_target.groupUidByTitle(shownText(g.title), true);

    bool any = false;
    CardRow sourceRow;
    for (qint64 after = 0; sourceFile.readRowAfter(after, lastRowid, sourceRow); after = sourceRow.rowid) {
        bool duplicate = false;
        CardRow row;
        if (m_session.AndroidSynchMode()) {
            if (!AndroidSync(m_session).takePhoneCard(m_target, sourceRow, row))
                continue;
        } else {
            QString title = shownText(sourceRow.title);
            if (!m_target.resolveDuplicateTitle(title, sourceRow.modified, duplicate))
                continue;
            row = sourceRow;
            row.rowid = 0;
            row.title = title;
            // A uid the open file has already is replaced; the memberships
            // below follow the card to its new uid.
            if (m_target.fileHasUid(row.uid))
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
        if (isNew)
            m_target.countAdded();
        m_target.noteWritten(row.uid, row.title, m_target.indexGroup().isEmpty());
        if (duplicate)
            m_target.afterDuplicate(row.uid);
        m_target.placeInGroup(m_session.stored_gUID(), row.uid);
        const QList<QString> memberOf = sourceMembers.values(sourceRow.uid);
        for (const QString& guid : memberOf) {
            const auto it = sourceGroupTitles.constFind(guid);
            if (it != sourceGroupTitles.constEnd())
                m_target.placeInGroup(m_target.groupUidByTitle(shownText(*it), false), row.uid);
        }
        if (m_session.AndroidSynchMode())
            m_target.placeInGroup(m_target.groupUidByTitle("from Android", true), row.uid);
        prompts.progressStep();
    }
    prompts.progressClose();
    source.close();
    return any;
}

bool ImportReaders::Import_qvmx(const QString& path)
{
    return importV4(path, [&path](QString* error) -> std::unique_ptr<QIODevice> {
        auto file = std::make_unique<QFile>(path);
        if (file->open(QIODevice::ReadOnly))
            return file;
        *error = QStringLiteral("Can not read file \"%1\":\r\n%2").arg(path, file->errorString());
        return nullptr;
    });
}

bool ImportReaders::importV4(const QString& path, const std::function<std::unique_ptr<QIODevice>(QString*)>& open)
{
    // The document is read as a stream, twice: the first pass proves it
    // whole and counts it, so a file that does not load writes nothing and
    // the groups are known before the first card; the second imports it.
    // Memory holds one card at a time besides the uids and titles.
    auto readAll = [&path, &open](V4CardReader& reader) {
        QString error;
        const std::unique_ptr<QIODevice> device = open(&error);
        if (!device)
            throw FileError(error);
        if (!reader.read(*device, &error))
            throw FileError(reader.deviceFailed()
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
        if (!m_target.resolveDuplicateTitle(title, card.modifiedAt(), duplicate))
            return;
        CardRow row = cardRowFromV4(card);
        row.title = title;
        m_target.shrinkPictures(row.cardB);
        if (!keepUids || m_target.fileHasUid(row.uid))
            row.uid.clear();
        if (!m_session.storeCard(row, true))
            return;
        m_target.countAdded();
        if (keepUids && row.uid != card.uid())
            renewed.insert(card.uid(), row.uid);
        m_target.noteWritten(row.uid, row.title,
                             m_target.indexGroup().isEmpty() || m_target.indexGroup() == m_session.stored_gUID());
        m_target.placeInGroup(m_session.stored_gUID(), row.uid);
        if (duplicate)
            m_target.afterDuplicate(row.uid);
        prompts.progressStep();
    };
    importing.onGroup = [&groups](const tCardGroup& group) {
        if (!group.title().trimmed().isEmpty())
            groups.push_back({group.title(), group.members()});
    };
    readAll(importing);

    for (const Group& group : groups) {
        const QString groupUid = m_target.groupUidByTitle(group.title, true);
        for (const QString& member : group.members)
            m_target.placeInGroup(groupUid, renewed.value(member, member));
    }
    m_target.forgetSameForAll();
    prompts.progressClose();
    return cardCount > 0 || groupCount > 0;
}

bool ImportReaders::Import_qvm(const QString& path)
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

bool ImportReaders::Import_qvm_v1_3(const QString& path)
{
    Prompts& prompts = m_session.prompts();
    LegacyQvmReader::Hooks hooks;
    hooks.password = [&prompts] { return prompts.password("Password Dialog", "Enter password:"); };
    hooks.notice = [&prompts](const QString& text) { prompts.showPlain(text); };
    hooks.progressOpen = [&prompts](const QString& caption, int maximum) { prompts.progressOpen(caption, maximum, 1); };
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
            throw FileError(reader.error() + "\r\n" + keptText(kept));
        ++kept;
        // Every record becomes a card of its own, whatever its title; the
        // old colours and uids have no place in the new file.
        ImportedCard card;
        card.title = record.ID;
        card.created = dayCountToTimestamp(record.CreatedAt);
        card.modified = dayCountToTimestamp(record.LastOpenAt);
        card.phoneNr = record.PhoneNr;
        setLegacyBody(body, card);
        m_target.writeSimpleCard(card, false);
    }
    return true;
}

bool ImportReaders::Import_qvm_v4(const QString& path)
{
    QvmV4Archive archive;
    QString error;
    if (!archive.open(path, &error))
        throw FileError(error);
    return importV4(path, [&archive](QString* error) { return archive.entry(error); });
}

bool ImportReaders::Import_xml(const QString& path)
{
    // The whole file is read first: one that does not load writes nothing.
    std::vector<CardRow> rows;
    QString error;
    if (!readCardsXml(path, rows, kCardsXmlMaxBytes, &error))
        throw FileError(error);
    Prompts& prompts = m_session.prompts();
    prompts.progressOpen("Importing cards", int(rows.size()), 1);
    CardFile& file = m_session.file();
    QStringList damaged;
    for (CardRow& row : rows) {
        // The rows are the file's own cards (exported, maybe repaired), not
        // cards of another file: no duplicate rule, the uid decides.
        row.rowid = 0;
        if (!m_target.acceptTitle(row.title))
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
            m_target.countAdded();
            m_target.placeInGroup(m_session.stored_gUID(), row.uid);
        }
        prompts.progressStep();
    }
    prompts.progressClose();
    if (!damaged.isEmpty())
        prompts.showWarning("The body of these cards could not be read; they were imported as they are:\r\n"
                            + damaged.join("\r\n"));
    return true;
}

}  // namespace brevann
