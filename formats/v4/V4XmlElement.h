#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

namespace brevann {

// One element of a version 4 card file tree. Attributes keep their order,
// because the file layout is fixed; names are looked up without regard to
// letter case, as older writers did not agree on it. An element holds either
// children or text: the file layout has no room for mixed content.
class V4XmlElement {
public:
    using Attribute = QPair<QString, QString>;

    explicit V4XmlElement(const QString& name, V4XmlElement* parent = nullptr);

    const QString& name() const { return m_name; }
    V4XmlElement* parent() const { return m_parent; }

    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    const QList<Attribute>& attributes() const { return m_attributes; }
    bool hasAttribute(const QString& name) const;
    // The raw value, or a null string when absent.
    QString attribute(const QString& name) const;
    // Replaces the value in place when present, else appends the attribute.
    void setAttribute(const QString& name, const QString& value);
    void removeAttribute(const QString& name);

    const std::vector<std::unique_ptr<V4XmlElement>>& children() const { return m_children; }
    V4XmlElement* appendChild(const QString& name);
    // The first child of that name, or nullptr.
    V4XmlElement* child(const QString& name) const;
    void removeChild(const V4XmlElement* child);
    void clearChildren() { m_children.clear(); }

private:
    qsizetype attributeIndex(const QString& name) const;

    QString m_name;
    V4XmlElement* m_parent;
    QString m_text;
    QList<Attribute> m_attributes;
    std::vector<std::unique_ptr<V4XmlElement>> m_children;
};

}  // namespace brevann
