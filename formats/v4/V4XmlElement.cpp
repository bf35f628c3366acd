/*
 * Keeps one element's name, text, ordered attributes and owned children, and every lookup by name
 * scans in order and ignores letter case. Pointers returned by appendChild and child stay valid
 * until removeChild or clearChildren destroys that child.
 */
#include "formats/v4/V4XmlElement.h"

#include <algorithm>

namespace brevann {

V4XmlElement::V4XmlElement(const QString& name, V4XmlElement* parent) : m_name(name), m_parent(parent)
{
}

qsizetype V4XmlElement::attributeIndex(const QString& name) const
{
    // The scan is linear and the first name matching in any letter case wins, so "ID" finds an
    // attribute stored as "id".
    for (qsizetype i = 0; i < m_attributes.size(); ++i) {
        if (m_attributes[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool V4XmlElement::hasAttribute(const QString& name) const
{
    return attributeIndex(name) >= 0;
}

QString V4XmlElement::attribute(const QString& name) const
{
    const qsizetype i = attributeIndex(name);
    return i < 0 ? QString() : m_attributes[i].second;
}

void V4XmlElement::setAttribute(const QString& name, const QString& value)
{
    // A replaced attribute keeps the letter case its name was first stored with.
    const qsizetype i = attributeIndex(name);
    if (i < 0)
        m_attributes.append({name, value});
    else
        m_attributes[i].second = value;
}

void V4XmlElement::removeAttribute(const QString& name)
{
    const qsizetype i = attributeIndex(name);
    if (i >= 0)
        m_attributes.removeAt(i);
}

V4XmlElement* V4XmlElement::appendChild(const QString& name)
{
    m_children.push_back(std::make_unique<V4XmlElement>(name, this));
    return m_children.back().get();
}

V4XmlElement* V4XmlElement::child(const QString& name) const
{
    for (const auto& c : m_children) {
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    }
    return nullptr;
}

void V4XmlElement::removeChild(const V4XmlElement* child)
{
    // Children are matched by address only, and erasing one destroys its whole subtree. A pointer
    // that is not among the children leaves them unchanged.
    auto it = std::find_if(m_children.begin(), m_children.end(), [child](const auto& c) { return c.get() == child; });
    if (it != m_children.end())
        m_children.erase(it);
}

}  // namespace brevann
