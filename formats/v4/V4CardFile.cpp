#include "formats/v4/V4CardFile.h"

#include <QFile>

#include "formats/v4/V4CardBody.h"
#include "services/FileError.h"
#include "services/FileHelpers.h"
#include "services/TextHelpers.h"
#include "services/TimeStamps.h"

namespace brevann {

namespace {

const QString gtMark = QStringLiteral("{[gt]}");

// A GUID without braces behind a one-letter kind prefix ("c" card, "g" group).
QString freshUid(QChar kind)
{
    const QString guid = newGuid();
    return kind + guid.mid(1, guid.size() - 2);
}

}  // namespace

namespace v4attr {

QString storedText(const QString& value)
{
    QString s = value;
    return s.replace(u'>', gtMark);
}

QString restoredText(const QString& stored)
{
    QString s = stored;
    return s.replace(gtMark, QStringLiteral(">"));
}

void setByRule(V4XmlElement& e, const QString& name, const QString& value, const QString& defaultValue)
{
    const QString stored = storedText(value);
    if (e.hasAttribute(name)) {
        if (value != defaultValue)
            e.setAttribute(name, stored);
        else
            e.removeAttribute(name);
    } else if (stored != defaultValue) {
        e.setAttribute(name, stored);
    }
}

QString read(const V4XmlElement& e, const QString& name)
{
    return restoredText(e.attribute(name));
}

}  // namespace v4attr

// ---- TCard

TCard::TCard(V4XmlElement* parentTag) : fXMLtag(parentTag->appendChild(QStringLiteral("card")))
{
    setUID(freshUid(u'c'));
    setCreatedAt(nowTimestamp());
    setModifiedAt(fCreatedAt);
}

TCard::TCard(V4XmlElement* tag, FromElement) : fXMLtag(tag)
{
    // Fields are filled directly, so reading never writes to the element.
    fUID = v4attr::read(*tag, QStringLiteral("UID"));
    fCreatedAt = v4attr::read(*tag, QStringLiteral("created"));
    fModifiedAt = v4attr::read(*tag, QStringLiteral("modified"));
    fTitle = v4attr::read(*tag, QStringLiteral("title"));
    fPhoneNr = v4attr::read(*tag, QStringLiteral("phone"));
    bool ok = false;
    const int icon = v4attr::read(*tag, QStringLiteral("iconID")).toInt(&ok);
    fIconID = ok ? icon : -1;
    fLocked = v4attr::read(*tag, QStringLiteral("locked")) == QLatin1String("Y");
}

std::unique_ptr<TCard> TCard::fromElement(V4XmlElement* tag)
{
    return std::unique_ptr<TCard>(new TCard(tag, FromElement{}));
}

void TCard::setUID(const QString& value)
{
    fUID = value;
    v4attr::setByRule(*fXMLtag, QStringLiteral("UID"), value, QString());
}

void TCard::setTitle(const QString& value)
{
    fTitle = value;
    v4attr::setByRule(*fXMLtag, QStringLiteral("title"), value, QString());
}

void TCard::setCreatedAt(const QString& value)
{
    fCreatedAt = value;
    v4attr::setByRule(*fXMLtag, QStringLiteral("created"), value, QString());
}

void TCard::setModifiedAt(const QString& value)
{
    fModifiedAt = value;
    v4attr::setByRule(*fXMLtag, QStringLiteral("modified"), value, QString());
}

void TCard::setPhoneNr(const QString& value)
{
    fPhoneNr = value;
    v4attr::setByRule(*fXMLtag, QStringLiteral("phone"), value, QString());
}

void TCard::setIconID(int value)
{
    fIconID = value;
    v4attr::setByRule(*fXMLtag, QStringLiteral("iconID"), QString::number(value), QStringLiteral("-1"));
}

void TCard::setLocked(bool value)
{
    fLocked = value;
    v4attr::setByRule(*fXMLtag, QStringLiteral("locked"), value ? QStringLiteral("Y") : QStringLiteral("N"),
                      QStringLiteral("N"));
}

CardDocument TCard::body(int* color) const
{
    return readV4CardBody(*fXMLtag, color);
}

void TCard::setBody(const CardDocument& document, int color)
{
    writeV4CardBody(*fXMLtag, document, color);
}

// ---- TCards

TCard* TCards::card(int index) const
{
    return index >= 0 && index < fList.size() ? fList[index].second : nullptr;
}

TCard* TCards::cardByUid(const QString& uid) const
{
    // The card's own uid: a setter may have changed it since it was added.
    for (const auto& entry : fList) {
        if (entry.second->uid().compare(uid, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return nullptr;
}

TCard* TCards::addNew()
{
    return add(std::make_unique<TCard>(XMLtag));
}

TCard* TCards::add(std::unique_ptr<TCard> card)
{
    TCard* c = card.get();
    m_owned.push_back(std::move(card));
    fList.append({c->uid(), c});
    return c;
}

// ---- tCardGroup

tCardGroup::tCardGroup(V4XmlElement* parentTag, const QString& title)
    : fUID(freshUid(u'g')), fTitle(title), fXMLtag(parentTag->appendChild(QStringLiteral("group")))
{
    v4attr::setByRule(*fXMLtag, QStringLiteral("title"), title, QString());
}

tCardGroup::tCardGroup(V4XmlElement* tag) : fXMLtag(tag)
{
    fUID = tag->attribute(QStringLiteral("UID"));
    fTitle = v4attr::read(*tag, QStringLiteral("title"));
    fDescription = v4attr::read(*tag, QStringLiteral("description"));
    for (const auto& member : tag->children()) {
        if (member->hasAttribute(QStringLiteral("UID")))
            fMembers.append(member->attribute(QStringLiteral("UID")));
    }
}

std::unique_ptr<tCardGroup> tCardGroup::fromElement(V4XmlElement* tag)
{
    return std::unique_ptr<tCardGroup>(new tCardGroup(tag));
}

void tCardGroup::addMember(const QString& uid)
{
    if (fMembers.contains(uid))
        return;
    fMembers.append(uid);
    fXMLtag->appendChild(QStringLiteral("card"))->setAttribute(QStringLiteral("UID"), uid);
}

// ---- tCardGroups

tCardGroup* tCardGroups::group(int index) const
{
    return index >= 0 && index < fList.size() ? fList[index].second : nullptr;
}

tCardGroup* tCardGroups::addNewGroup(const QString& title)
{
    return add(std::make_unique<tCardGroup>(XMLtag, title));
}

tCardGroup* tCardGroups::add(std::unique_ptr<tCardGroup> group)
{
    tCardGroup* g = group.get();
    m_owned.push_back(std::move(group));
    fList.append({g->uid(), g});
    return g;
}

// ---- tCardFile

tCardFile::tCardFile()
{
    bindTags();
}

void tCardFile::bindTags()
{
    // The collections point into the tree, so they go before it changes.
    m_cardList.reset();
    m_groupList.reset();
    m_root = m_tree.element(QStringLiteral("brevann"));
    if (!m_root) {
        m_root = m_tree.appendElement(QStringLiteral("brevann"));
        m_root->setAttribute(QStringLiteral("version"), QStringLiteral("4"));
        m_root->setAttribute(QStringLiteral("subversion"), QStringLiteral("02"));
    }
    m_cards = m_root->child(QStringLiteral("cards"));
    if (!m_cards)
        m_cards = m_root->appendChild(QStringLiteral("cards"));
    m_groups = m_root->child(QStringLiteral("groups"));
    if (!m_groups)
        m_groups = m_root->appendChild(QStringLiteral("groups"));
    m_cardList = std::make_unique<TCards>(m_cards);
    m_groupList = std::make_unique<tCardGroups>(m_groups);
}

void tCardFile::loadCardsAndGroups()
{
    for (const auto& e : m_cards->children())
        m_cardList->add(TCard::fromElement(e.get()));
    for (const auto& e : m_groups->children())
        m_groupList->add(tCardGroup::fromElement(e.get()));
}

bool tCardFile::loadFromBytes(const QByteArray& bytes, QString* error)
{
    m_cardList.reset();
    m_groupList.reset();
    const bool ok = m_tree.parse(bytes, error);
    bindTags();
    if (ok)
        loadCardsAndGroups();
    return ok;
}

bool tCardFile::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Can not read file \"%1\":\r\n%2").arg(path, file.errorString());
        loadFromBytes(QByteArray(), nullptr);
        return false;
    }
    QString reason;
    if (!loadFromBytes(file.readAll(), &reason)) {
        if (error)
            *error = QStringLiteral("File \"%1\" is not a valid card file:\r\n%2").arg(path, reason);
        return false;
    }
    return true;
}

QByteArray tCardFile::toBytes() const
{
    // Removing first puts subversion last, after version, as readers expect.
    m_root->removeAttribute(QStringLiteral("subversion"));
    m_root->setAttribute(QStringLiteral("subversion"), QStringLiteral("02"));
    return m_tree.toBytes();
}

bool tCardFile::save(const QString& path, QString* error) const
{
    QString reason;
    if (writeFileReplacing(path, toBytes(), &reason))
        return true;
    if (error)
        *error = FileError::writeFailedText(path, reason);
    return false;
}

}  // namespace brevann
