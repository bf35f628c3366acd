/*
 * Holds the ordered list of style templates and moves it to and from a JSON file. loadFrom checks
 * that the file opens and is not too large, then hands the bytes to readJson. readJson checks the
 * envelope and each template through StyleTemplate::fromJson before replacing the list. saveTo
 * writes what toJson produces. The constructor's single default template and readJson's refusal of
 * an empty array keep the list from ever being empty.
 */
#include "document/StyleSheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace brevann {

namespace {

// Must match the "format" member exactly, case included.
const QString kFormat = QStringLiteral("brevann-styles");

// Style sheets are a few kilobytes; anything far larger is no style sheet.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

}  // namespace

// Starts with one default StyleTemplate as style 0.
StyleSheet::StyleSheet() : m_styles{StyleTemplate()}
{
}

QString StyleSheet::extension()
{
    return QStringLiteral(".qvmstyles");
}

bool StyleSheet::remove(int number)
{
    // Refuses style 0 and anything outside 1 to count()-1, so removing can never empty the list.
    if (number <= 0 || number >= count())
        return false;
    m_styles.removeAt(number);
    return true;
}

int StyleSheet::indexOf(const QString& name) const
{
    // Linear scan, so when two names differ only in case, the lower index wins.
    for (int i = 0; i < count(); ++i)
        if (m_styles.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QByteArray StyleSheet::toJson() const
{
    QJsonArray styles;
    for (const StyleTemplate& s : m_styles)
        styles.append(s.toJson());
    const QJsonObject root{{"format", kFormat}, {"version", kVersion}, {"styles", styles}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool StyleSheet::readJson(const QByteArray& text, QString* why)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    // Null for malformed JSON; the parser's error text and byte offset go into the message.
    if (document.isNull()) {
        *why = QStringLiteral("it is not a style sheet (%1 at byte %2)")
                   .arg(parseError.errorString())
                   .arg(parseError.offset);
        return false;
    }
    // object() of a non-object document is empty, so the isObject check below still decides; the
    // format check then catches any other JSON object.
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value("format").toString() != kFormat) {
        *why = QStringLiteral("it is not a style sheet");
        return false;
    }
    const QJsonValue version = root.value("version");
    // A version that is not a number, or is below 1, counts as missing.
    if (!version.isDouble() || version.toInt() < 1) {
        *why = QStringLiteral("its version is missing");
        return false;
    }
    if (version.toInt() > kVersion) {
        *why = QStringLiteral("it was written by a newer version (style sheet version %1)").arg(version.toInt());
        return false;
    }
    const QJsonArray array = root.value("styles").toArray();
    if (array.isEmpty()) {
        *why = QStringLiteral("it holds no styles");
        return false;
    }
    QList<StyleTemplate> styles;
    // The first template that fails stops the read, leaving fromJson's message in *why.
    for (const QJsonValue& v : array) {
        if (!v.isObject()) {
            *why = QStringLiteral("a style is not an object");
            return false;
        }
        const std::optional<StyleTemplate> style = StyleTemplate::fromJson(v.toObject(), why);
        if (!style)
            return false;
        styles.append(*style);
    }
    // Assigned only after every template has parsed, so a failed read keeps the current list.
    m_styles = styles;
    return true;
}

bool StyleSheet::saveTo(const QString& path, QString* error) const
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was; the chain stops at the first failing step.
    if (!file.open(QIODevice::WriteOnly) || file.write(toJson()) < 0 || !file.commit()) {
        *error = QStringLiteral("The style sheet \"%1\" cannot be written: %2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

bool StyleSheet::loadFrom(const QString& path, QString* error)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The style sheet \"%1\" cannot be read: %2").arg(shown, file.errorString());
        return false;
    }
    // Checked before readAll, so an oversized file is never read into memory.
    if (file.size() > kMaxFileSize) {
        *error =
            QStringLiteral("The style sheet \"%1\" cannot be read: it is too large to be a style sheet.").arg(shown);
        return false;
    }
    QString why;
    if (!readJson(file.readAll(), &why)) {
        *error = QStringLiteral("The style sheet \"%1\" cannot be read: %2.").arg(shown, why);
        return false;
    }
    return true;
}

}  // namespace brevann
