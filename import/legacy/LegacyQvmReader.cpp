#include "import/legacy/LegacyQvmReader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <climits>
#include <limits>

#include "import/legacy/LegacyText.h"
#include "import/legacy/LegacyTime.h"
#include "services/FileError.h"
#include "services/PrivateTempFolder.h"
#include "services/TextHelpers.h"
#include "services/ZipArchive.h"

namespace brevann {

namespace {

// The name inside the private folder; nothing from an archive decides it.
const QString kHeapName = QStringLiteral("heap");

// The tag at the start of line and the value after it; false when the
// line does not start with the tag (case-sensitive).
bool tagged(QByteArrayView line, const char* tag, QString& value)
{
    if (!line.startsWith(tag))
        return false;
    value = decodeWindows1252(line.sliced(qstrlen(tag)));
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

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

LegacyQvmReader::LegacyQvmReader(Hooks hooks) : m_hooks(std::move(hooks))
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
    m_heap.reset();
    m_heapBytes.clear();
    m_heapFile.clear();
    m_temp.reset();
    m_kind = classifyQvmFile(path);
    if (m_kind.Version == 0) {
        m_error = path + " not found.";
        return false;
    }
    // The copy keeps the old file as it was before this program touched it.
    const QString backup = versionBackupName(path, m_kind.Version);
    QFile::remove(backup);
    QFile::copy(path, backup);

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
    QByteArray text;
    bool unpacked = false;
    bool isProtected = false;
    bool cancelled = false;
    const bool isArchive = firstLineOf(path).startsWith("PK");
    if (isArchive) {
        ZipArchive zip;
        if (zip.open(path)) {
            zip.setPassword(std::nullopt);
            if (zip.count() > 0 && entryExtension(zip.name(0)) == QLatin1String(".~QV")) {
                isProtected = true;
                const std::optional<QByteArray> password = askPassword();
                cancelled = !password;
                zip.setPassword(password);
            }
            // Only an archive of one text is read through; otherwise the
            // archive itself is read, and fails the signature test below.
            int extracted = 0;
            for (qint64 i = 0; i < zip.count() && extracted < 2; ++i) {
                if (zip.isFolder(i))
                    continue;
                QByteArray bytes;
                QString error;
                switch (zip.read(i, bytes, &error)) {
                case ZipArchive::Unpacked::Ok:
                    if (++extracted == 1)
                        text = std::move(bytes);
                    break;
                case ZipArchive::Unpacked::TooLarge:
                    m_error = path + ": " + error;
                    return false;
                case ZipArchive::Unpacked::Failed:
                    break;
                }
            }
            unpacked = extracted == 1;
        }
    }
    // The archive's own bytes never carry the signature.
    if (!unpacked)
        text = isArchive ? QByteArray() : readWhole(path);

    LegacyLines lines(text);
    QByteArrayView line;
    if (!lines.next(line) || !line.contains(kQvmV1Signature)) {
        // A protected text that does not read as one was opened with the
        // wrong password: a wrong one may pass the archive's quick check.
        if (cancelled)
            m_error = path + " is protected by a password, and none was given.";
        else if (isProtected)
            m_error = "Invalid password for " + path + ".";
        else
            m_error = path + " is not Brevann file.";
        return false;
    }

    // The body lines of each card go straight to the working heap, one
    // after the other; the record learns where its body lies when the next
    // title (or the end) closes it. Nothing holds the lines themselves.
    std::optional<TCrd> card;
    qint64 start = 0;
    bool hasBody = false;
    const auto closeCard = [&]() -> bool {
        if (!card)
            return true;
        if (!hasBody)
            m_heapBytes += "\r\n";
        if (m_heapBytes.size() > std::numeric_limits<qint32>::max()) {
            m_error = path + ": the text is too large for a card file of this version.";
            return false;
        }
        card->ADR = qint32(start);
        card->SIZ = qint32(m_heapBytes.size() - start);
        m_cards.add(*card);
        card.reset();
        return true;
    };
    QString value;
    while (lines.next(line)) {
        if (tagged(line, "<TITLE>", value)) {
            if (!closeCard())
                return false;
            card.emplace();
            card->ID = value;
            // Unlike an index record, a text card has no time until its tags give one.
            card->CreatedAt = 0.0;
            start = m_heapBytes.size();
            hasBody = false;
        } else if (!card) {
            continue;  // nothing before the first title (the card count) belongs to a card
        } else if (tagged(line, "<COLOR>", value)) {
            card->Color = colorFromText(value);
        } else if (line.startsWith("<CARDS>")) {
            continue;
        } else if (tagged(line, "<CREATED>", value)) {
            card->CreatedAt = dayCountFromText(value);
        } else if (tagged(line, "<LAST OPEN>", value)) {
            card->LastOpenAt = dayCountFromText(value);
        } else if (tagged(line, "<PHONE>", value)) {
            card->PhoneNr = value;
        } else {
            m_heapBytes += line;
            m_heapBytes += "\r\n";
            hasBody = true;
        }
    }
    if (!closeCard())
        return false;
    openHeap();
    return true;
}

bool LegacyQvmReader::readVersion3()
{
    const QString& path = m_kind.FileName;
    QByteArray index;
    bool indexRead = false;
    {
        ZipArchive zip;
        if (zip.open(path)) {
            zip.setPassword(m_kind.IsProtected ? askPassword() : std::nullopt);
            QString error;
            if (!m_kind.IndexFile.isEmpty()) {
                const ZipArchive::Unpacked result = zip.read(zip.find(m_kind.IndexFile), index, &error);
                if (result == ZipArchive::Unpacked::TooLarge) {
                    m_error = path + ": " + error;
                    return false;
                }
                indexRead = result == ZipArchive::Unpacked::Ok;
            }
            if (!m_kind.HeapFile.isEmpty() && !unpackHeap(zip, zip.find(m_kind.HeapFile)))
                return false;
        }
    }
    if (!indexRead) {
        m_error = QStringLiteral("Index not found.\rIf file was protected, probably, you entered wrong password");
        return false;
    }

    LegacyLines lines(index);
    QByteArrayView line;
    {
        const QByteArrayView marker = "<~BREVANN QVM FILE VERSION~>";
        const QByteArrayView first = LegacyLines(index).next(line) ? line : QByteArrayView();
        const qsizetype at = first.indexOf(marker);
        const int version = at < 0 ? 0 : numberFromText(decodeWindows1252(first.sliced(at + marker.size())));
        if (version != 3 && m_hooks.notice)
            m_hooks.notice(QStringLiteral("incorrect file version"));
    }

    const double now = dayCountFromDateTime(m_hooks.now ? m_hooks.now() : QDateTime::currentDateTime());
    if (m_hooks.progressOpen)
        m_hooks.progressOpen(QStringLiteral("Open version 3 file"),
                             int(qMin<qsizetype>(LegacyLines::count(index), INT_MAX)));
    std::optional<TCrd> record;
    auto finish = [this, &record] {
        // A record without a body is not imported.
        if (record && record->SIZ > 0)
            m_cards.add(*record);
        record.reset();
    };
    QString value;
    for (int i = 0; lines.next(line); ++i) {
        if (m_hooks.progressPosition)
            m_hooks.progressPosition(i);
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
    index.clear();
    if (m_hooks.progressClose)
        m_hooks.progressClose();
    // A missing heap reads as an empty one: the first body then fails.
    openHeap();
    return true;
}

bool LegacyQvmReader::unpackHeap(const ZipArchive& zip, qint64 index)
{
    QString error;
    ZipArchive::Unpacked result;
    // A protected heap stays in memory whatever its size: nothing decrypted
    // may be left on disk by a run that is killed.
    if (m_kind.IsProtected || zip.declaredSize(index) <= m_inMemoryLimit) {
        result = zip.read(index, m_heapBytes, &error);
    } else {
        m_temp = PrivateTempFolder::create();
        if (!m_temp->isValid()) {
            m_error = "Cannot create a temporary folder: " + m_temp->errorString();
            return false;
        }
        QFile out(m_temp->filePath(kHeapName));
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_error = FileError::writeFailedText(out.fileName(), out.errorString());
            return false;
        }
        result = zip.extract(index, out, &error);
        if (result == ZipArchive::Unpacked::Ok && !out.flush())
            result = ZipArchive::Unpacked::Failed;
        out.close();
        if (result == ZipArchive::Unpacked::Ok)
            m_heapFile = out.fileName();
        else
            out.remove();
    }
    if (result == ZipArchive::Unpacked::TooLarge) {
        m_error = m_kind.FileName + ": " + error;
        return false;
    }
    return true;
}

void LegacyQvmReader::openHeap()
{
    if (m_heapFile.isEmpty()) {
        auto buffer = std::make_unique<QBuffer>(&m_heapBytes);
        buffer->open(QIODevice::ReadOnly);
        m_heap = std::move(buffer);
    } else {
        auto file = std::make_unique<QFile>(m_heapFile);
        // A heap that cannot be read back reads as an empty one.
        file->open(QIODevice::ReadOnly);
        m_heap = std::move(file);
    }
}

bool LegacyQvmReader::readBody(const TCrd& card, QByteArray& body)
{
    body.clear();
    if (card.SIZ <= 0)
        return true;
    const qint64 end = qint64(card.ADR) + card.SIZ;
    if (!m_heap || !m_heap->isOpen() || card.ADR < 0 || end > m_heap->size() || !m_heap->seek(card.ADR)
        || (body = m_heap->read(card.SIZ)).size() != card.SIZ) {
        body.clear();
        m_error = m_kind.FileName + ": the text of card \"" + card.ID + "\" lies beyond the end of the file.";
        return false;
    }
    return true;
}

}  // namespace brevann
