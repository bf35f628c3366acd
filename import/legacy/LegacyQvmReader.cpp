#include "import/legacy/LegacyQvmReader.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <limits>

#include "import/legacy/LegacyText.h"
#include "import/legacy/LegacyTime.h"
#include "services/ZipArchive.h"
#include "services/TextHelpers.h"

namespace brevann {

namespace {

// Names inside the private folder; nothing from an archive decides them.
const QString kHeapName = QStringLiteral("heap");
const QString kIndexName = QStringLiteral("index");
const QString kTextName = QStringLiteral("text");

// The tag at the start of line and the value after it; false when the
// line does not start with the tag (case-sensitive).
bool tagged(const QByteArray& line, const char* tag, QString& value)
{
    if (!line.startsWith(tag))
        return false;
    value = decodeWindows1252(QByteArrayView(line).sliced(qstrlen(tag)));
    return true;
}

int colorFromText(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : kNoColor;
}

qint32 numberFromText(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Copies one archive entry into a new file of the private folder; a part
// written before a failure is removed.
bool extractTo(const ZipArchive& zip, qint64 index, const QString& target)
{
    QFile out(target);
    if (index < 0 || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool ok = zip.extract(index, out) && out.flush();
    out.close();
    if (!ok)
        out.remove();
    return ok;
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

LegacyQvmReader::LegacyQvmReader(Hooks hooks)
    : m_hooks(std::move(hooks))
{
}

LegacyQvmReader::~LegacyQvmReader() = default;

QString LegacyQvmReader::versionBackupName(const QString& path, int version)
{
    const QString suffix = QFileInfo(path).suffix();
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return base + ".version" + QString::number(version) + ".qvm.bak";
}

bool LegacyQvmReader::load(const QString& path)
{
    m_cards.clear();
    m_error.clear();
    m_heap.close();
    m_kind = classifyQvmFile(path);
    if (m_kind.Version == 0) {
        m_error = path + " not found.";
        return false;
    }
    // The copy keeps the old file as it was before this program touched it.
    const QString backup = versionBackupName(path, m_kind.Version);
    QFile::remove(backup);
    QFile::copy(path, backup);

    m_temp = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/brevann-qvm-XXXXXX");
    if (!m_temp->isValid()) {
        m_error = "Cannot create a temporary folder: " + m_temp->errorString();
        return false;
    }
    return m_kind.Version == 3 ? readVersion3() : readVersion12();
}

std::optional<QByteArray> LegacyQvmReader::askPassword()
{
    const std::optional<QString> password = m_hooks.password ? m_hooks.password() : std::nullopt;
    if (!password)
        return std::nullopt;
    // The old program passed its ANSI text to the zip library.
    return encodeWindows1252(*password);
}

bool LegacyQvmReader::readVersion12()
{
    const QString& path = m_kind.FileName;
    QString textPath = path;
    if (firstLineOf(path).startsWith("PK")) {
        ZipArchive zip;
        if (zip.open(path)) {
            zip.setPassword(std::nullopt);
            if (zip.count() > 0 && entryExtension(zip.name(0)) == QLatin1String(".~QV"))
                zip.setPassword(askPassword());
            int extracted = 0;
            QString last;
            for (qint64 i = 0; i < zip.count(); ++i) {
                if (zip.isFolder(i))
                    continue;
                const QString target = m_temp->filePath(kTextName + QString::number(i));
                if (extractTo(zip, i, target)) {
                    ++extracted;
                    last = target;
                }
            }
            // Only an archive of one text is read through; otherwise the
            // archive itself is read, and fails the signature test below.
            if (extracted == 1)
                textPath = last;
        }
    }

    const QList<QByteArray> lines = splitLegacyLines(readWhole(textPath));
    if (lines.isEmpty() || !lines[0].contains(kQvmV1Signature)) {
        m_error = path + " is not Brevann file.";
        return false;
    }

    // A card as the text gives it; its body lines go to the heap below.
    struct TextCard {
        TCrd record;
        QList<QByteArray> body;
    };
    QList<TextCard> textCards;
    TextCard* card = nullptr;
    qsizetype i = 1;
    if (lines.size() > 1 && lines[1].startsWith("<CARDS>"))
        ++i;  // the card count, not needed
    QString value;
    for (; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (tagged(line, "<TITLE>", value)) {
            textCards.append(TextCard());
            card = &textCards.last();
            card->record.ID = value;
            // Unlike an index record, a text card has no time until its tags give one.
            card->record.CreatedAt = 0.0;
        } else if (!card) {
            continue;  // nothing before the first title belongs to a card
        } else if (tagged(line, "<COLOR>", value)) {
            card->record.Color = colorFromText(value);
        } else if (line.startsWith("<CARDS>")) {
            continue;
        } else if (tagged(line, "<CREATED>", value)) {
            card->record.CreatedAt = dayCountFromText(value);
        } else if (tagged(line, "<LAST OPEN>", value)) {
            card->record.LastOpenAt = dayCountFromText(value);
        } else if (tagged(line, "<PHONE>", value)) {
            card->record.PhoneNr = value;
        } else {
            card->body.append(line);
        }
    }

    // The bodies, one after the other, make the working heap.
    {
        QFile heap(m_temp->filePath(kHeapName));
        if (!heap.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_error = "Cannot write " + heap.fileName() + ": " + heap.errorString();
            return false;
        }
        for (TextCard& c : textCards) {
            if (c.body.isEmpty())
                c.body.append(QByteArray());
            const qint64 at = heap.pos();
            for (const QByteArray& line : c.body)
                heap.write(line + "\r\n");
            const qint64 size = heap.pos() - at;
            if (heap.error() != QFileDevice::NoError || at + size > std::numeric_limits<qint32>::max()) {
                m_error = "Cannot write " + heap.fileName() + ": " + heap.errorString();
                return false;
            }
            c.record.ADR = qint32(at);
            c.record.SIZ = qint32(size);
            m_cards.add(c.record);
        }
        if (!heap.flush()) {
            m_error = "Cannot write " + heap.fileName() + ": " + heap.errorString();
            return false;
        }
    }
    return openHeap();
}

bool LegacyQvmReader::readVersion3()
{
    const QString& path = m_kind.FileName;
    const QString indexPath = m_temp->filePath(kIndexName);
    {
        ZipArchive zip;
        if (zip.open(path)) {
            zip.setPassword(m_kind.IsProtected ? askPassword() : std::nullopt);
            if (!m_kind.IndexFile.isEmpty())
                extractTo(zip, zip.find(m_kind.IndexFile), indexPath);
            if (!m_kind.HeapFile.isEmpty())
                extractTo(zip, zip.find(m_kind.HeapFile), m_temp->filePath(kHeapName));
        }
    }
    if (!QFileInfo::exists(indexPath)) {
        m_error = QStringLiteral("Index not found.\rIf file was protected, probably, you entered wrong password");
        return false;
    }

    const QList<QByteArray> lines = splitLegacyLines(readWhole(indexPath));
    QFile::remove(indexPath);
    {
        const QByteArray marker = "<~BREVANN QVM FILE VERSION~>";
        const QByteArray first = lines.isEmpty() ? QByteArray() : lines[0];
        const qsizetype at = first.indexOf(marker);
        const int version = at < 0 ? 0 : numberFromText(decodeWindows1252(first.mid(at + marker.size())));
        if (version != 3 && m_hooks.notice)
            m_hooks.notice(QStringLiteral("incorrect file version"));
    }

    const double now = dayCountFromDateTime(m_hooks.now ? m_hooks.now() : QDateTime::currentDateTime());
    if (m_hooks.progressOpen)
        m_hooks.progressOpen(QStringLiteral("Open version 3 file"), int(lines.size()));
    std::optional<TCrd> record;
    auto finish = [this, &record] {
        // A record without a body is not imported.
        if (record && record->SIZ > 0)
            m_cards.add(*record);
        record.reset();
    };
    QString value;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (m_hooks.progressPosition)
            m_hooks.progressPosition(int(i));
        const QByteArray& line = lines[i];
        if (tagged(line, "<~TITLE~>", value)) {
            finish();
            record.emplace();
            record->CreatedAt = now;
            record->ID = value;
        } else if (!record) {
            continue;
        } else if (tagged(line, "<~UID~>", value)) {
            record->UID = value;
        } else if (tagged(line, "<~PUID~>", value)) {
            record->PUID = value;
        } else if (tagged(line, "<~ADR~>", value)) {
            record->ADR = numberFromText(value);
        } else if (tagged(line, "<~SIZ~>", value)) {
            record->SIZ = numberFromText(value);
        } else if (tagged(line, "<~COLOR~>", value)) {
            record->Color = colorFromText(value);
        } else if (tagged(line, "<~CREATED~>", value)) {
            record->CreatedAt = dayCountFromText(value);
        } else if (tagged(line, "<~LAST OPEN~>", value)) {
            record->LastOpenAt = dayCountFromText(value);
        } else if (tagged(line, "<~PHONE~>", value)) {
            record->PhoneNr = value;
        }
    }
    finish();
    if (m_hooks.progressClose)
        m_hooks.progressClose();
    // A missing heap reads as an empty one: the first body then fails.
    const QString heapPath = m_temp->filePath(kHeapName);
    if (!QFileInfo::exists(heapPath)) {
        QFile empty(heapPath);
        if (!empty.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_error = "Cannot write " + heapPath + ": " + empty.errorString();
            return false;
        }
    }
    return openHeap();
}

bool LegacyQvmReader::openHeap()
{
    m_heap.setFileName(m_temp->filePath(kHeapName));
    if (!m_heap.open(QIODevice::ReadOnly)) {
        m_error = "Cannot read " + m_heap.fileName() + ": " + m_heap.errorString();
        return false;
    }
    return true;
}

bool LegacyQvmReader::readBody(const TCrd& card, QByteArray& body)
{
    body.clear();
    if (card.SIZ <= 0)
        return true;
    const qint64 end = qint64(card.ADR) + card.SIZ;
    if (!m_heap.isOpen() || card.ADR < 0 || end > m_heap.size() || !m_heap.seek(card.ADR)
        || (body = m_heap.read(card.SIZ)).size() != card.SIZ) {
        body.clear();
        m_error = m_kind.FileName + ": the text of card \"" + card.ID + "\" lies beyond the end of the file.";
        return false;
    }
    return true;
}

}  // namespace brevann
