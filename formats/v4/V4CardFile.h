#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

#include "document/CardDocument.h"
#include "formats/v4/V4XmlTree.h"

namespace brevann {

// The object model of a version 4 card file (.qvmx): a `brevann` root with a
// `cards` element (one `card` per card, its body inside) and a `groups`
// element (one `group` per group, one member `card UID=...` per member).
// Every card and group object is bound to its element; setters write through
// to the element's attributes, so the tree is always what will be written.
// The classes are small and only make sense together, hence one header.

// Card attributes: a value equal to its default is left out of the file, a
// missing attribute reads as its default; every ">" in a value is stored as
// "{[gt]}" and turned back on reading.
namespace v4attr {
QString storedText(const QString& value);
QString restoredText(const QString& stored);
// Sets or removes attribute name of e so that it reads back as value.
void setByRule(V4XmlElement& e, const QString& name, const QString& value, const QString& defaultValue);
// The value with "{[gt]}" restored; empty when absent.
QString read(const V4XmlElement& e, const QString& name);
}  // namespace v4attr

class TCard {
public:
    // A new card: appends a `card` element to parentTag with a fresh "c" uid,
    // created = now and modified = created; no icon, not locked.
    explicit TCard(V4XmlElement* parentTag);
    // A card read from an existing element, which it then stays bound to.
    static std::unique_ptr<TCard> fromElement(V4XmlElement* tag);

    TCard(const TCard&) = delete;
    TCard& operator=(const TCard&) = delete;

    const QString& uid() const { return fUID; }
    const QString& title() const { return fTitle; }
    const QString& createdAt() const { return fCreatedAt; }
    const QString& modifiedAt() const { return fModifiedAt; }
    const QString& phoneNr() const { return fPhoneNr; }
    int iconID() const { return fIconID; }
    bool locked() const { return fLocked; }

    void setUID(const QString& value);
    void setTitle(const QString& value);
    void setCreatedAt(const QString& value);
    void setModifiedAt(const QString& value);
    void setPhoneNr(const QString& value);
    void setIconID(int value);
    void setLocked(bool value);

    // The body inside the card element (see V4CardBody.h); color is the
    // Windows colour of the card's background, -1 for none.
    CardDocument body(int* color = nullptr) const;
    void setBody(const CardDocument& document, int color);

    V4XmlElement* XMLtag() const { return fXMLtag; }
    V4XmlElement* ParentXMLtag() const { return fXMLtag->parent(); }

    // Free for callers; the file never sees them. Bit 0 marks for selection.
    unsigned CardOptions = 0;
    QString sTag;

private:
    struct FromElement { };
    TCard(V4XmlElement* tag, FromElement);

    QString fUID;
    QString fTitle;
    QString fCreatedAt;
    QString fModifiedAt;
    QString fPhoneNr;
    V4XmlElement* fXMLtag;
    int fIconID = -1;
    bool fLocked = false;
};

class TCards {
public:
    explicit TCards(V4XmlElement* tag) : XMLtag(tag) { }

    int count() const { return int(fList.size()); }
    // nullptr for an index out of range.
    TCard* card(int index) const;
    // The first card whose uid matches without regard to letter case.
    TCard* cardByUid(const QString& uid) const;
    // Creates a new card (see TCard) in the cards element and adds it.
    TCard* addNew();
    // Takes a card bound to a child of the cards element.
    TCard* add(std::unique_ptr<TCard> card);

    V4XmlElement* const XMLtag;

private:
    QList<QPair<QString, TCard*>> fList;
    std::vector<std::unique_ptr<TCard>> m_owned;
};

class tCardGroup {
public:
    // A new group: a `group` element with the title; the fresh "g" uid stays
    // in the object, group elements are written without one.
    tCardGroup(V4XmlElement* parentTag, const QString& title);
    // A group read from its element: uid, title, description and members.
    static std::unique_ptr<tCardGroup> fromElement(V4XmlElement* tag);

    tCardGroup(const tCardGroup&) = delete;
    tCardGroup& operator=(const tCardGroup&) = delete;

    const QString& uid() const { return fUID; }
    const QString& title() const { return fTitle; }
    const QString& description() const { return fDescription; }
    const QStringList& members() const { return fMembers; }

    // Adds uid (written as is) unless it is already a member.
    void addMember(const QString& uid);
    void addCard(const TCard& card) { addMember(card.uid()); }

    V4XmlElement* XMLtag() const { return fXMLtag; }
    V4XmlElement* ParentXMLtag() const { return fXMLtag->parent(); }

private:
    explicit tCardGroup(V4XmlElement* tag);

    QStringList fMembers;
    QString fUID;
    QString fTitle;
    QString fDescription;
    V4XmlElement* fXMLtag;
};

class tCardGroups {
public:
    explicit tCardGroups(V4XmlElement* tag) : XMLtag(tag) { }

    int count() const { return int(fList.size()); }
    // nullptr for an index out of range.
    tCardGroup* group(int index) const;
    tCardGroup* addNewGroup(const QString& title);
    tCardGroup* add(std::unique_ptr<tCardGroup> group);

    V4XmlElement* const XMLtag;

private:
    QList<QPair<QString, tCardGroup*>> fList;
    std::vector<std::unique_ptr<tCardGroup>> m_owned;
};

class tCardFile {
public:
    // An empty file: root `brevann` (version "4", subversion "02") with empty
    // `cards` and `groups`.
    tCardFile();
    tCardFile(const tCardFile&) = delete;
    tCardFile& operator=(const tCardFile&) = delete;

    // Replace the model with the file's content. A document whose root is
    // not `brevann` loads as an empty model (with a fresh root). On failure
    // returns false with a readable error and leaves an empty model.
    bool load(const QString& path, QString* error);
    bool loadFromBytes(const QByteArray& bytes, QString* error);

    // The document in the file layout, with the root's subversion set to
    // "02" (as its last attribute) first.
    QByteArray toBytes() const;
    // Writes beside the file and renames into place.
    bool save(const QString& path, QString* error) const;

    const V4XmlTree& XMLTree() const { return m_tree; }
    V4XmlElement* XMLRoot() const { return m_root; }
    V4XmlElement* XMLCards() const { return m_cards; }
    V4XmlElement* XMLGroups() const { return m_groups; }

    TCards& Cards() { return *m_cardList; }
    const TCards& Cards() const { return *m_cardList; }
    tCardGroups& Groups() { return *m_groupList; }
    const tCardGroups& Groups() const { return *m_groupList; }

private:
    void bindTags();
    void loadCardsAndGroups();

    V4XmlTree m_tree;
    V4XmlElement* m_root = nullptr;
    V4XmlElement* m_cards = nullptr;
    V4XmlElement* m_groups = nullptr;
    std::unique_ptr<TCards> m_cardList;
    std::unique_ptr<tCardGroups> m_groupList;
};

}  // namespace brevann
