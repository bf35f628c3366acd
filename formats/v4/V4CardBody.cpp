#include "formats/v4/V4CardBody.h"

#include <QTextDocument>

#include "document/CardTextDocument.h"

namespace brevann {

namespace {

const QString documentTag = QStringLiteral("document");
const QString htmlTag = QStringLiteral("html");
const QString pictureTag = QStringLiteral("picture");
const QString backgroundAttr = QStringLiteral("background");

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

void writeV4CardBody(V4XmlElement& cardTag, const CardDocument& document, int color)
{
    cardTag.clearChildren();
    cardTag.setText(QString());
    V4XmlElement* doc = cardTag.appendChild(documentTag);
    if (color != -1)
        doc->setAttribute(backgroundAttr, QString::number(color));
    doc->appendChild(htmlTag)->setText(document.html);
    for (const CardPicture& picture : document.pictures) {
        V4XmlElement* p = doc->appendChild(pictureTag);
        p->setAttribute(QStringLiteral("name"), picture.name);
        if (!picture.format.isEmpty())
            p->setAttribute(QStringLiteral("format"), picture.format);
        p->setText(QString::fromLatin1(picture.bytes.toBase64()));
    }
}

CardDocument readV4CardBody(const V4XmlElement& cardTag, int* color)
{
    CardDocument result;
    if (color)
        *color = -1;
    const V4XmlElement* doc = cardTag.child(documentTag);
    if (!doc)
        return result;
    if (color) {
        bool ok = false;
        const int value = doc->attribute(backgroundAttr).trimmed().toInt(&ok);
        *color = ok ? value : -1;
    }
    for (const auto& child : doc->children()) {
        if (sameName(child->name(), htmlTag)) {
            result.html = child->text();
        } else if (sameName(child->name(), pictureTag)) {
            const QString name = child->attribute(QStringLiteral("name"));
            const auto decoded =
                QByteArray::fromBase64Encoding(child->text().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (name.isEmpty() || !decoded)
                continue;
            result.pictures.append({name, child->attribute(QStringLiteral("format")), *decoded});
        }
    }
    if (!result.html.isEmpty()) {
        CardTextDocument text;
        text.setHtml(result.html);
        result.plainText = text.toPlainText();
    }
    return result;
}

}  // namespace brevann
