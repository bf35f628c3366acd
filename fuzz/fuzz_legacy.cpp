// Card files of versions 1 to 3 (.qvm). The first byte chooses what the rest
// is: the file itself (a version 1 text, or any archive), the text inside a
// version 2 archive, or the index of a version 3 archive whose heap holds a
// few sample bodies followed by the same bytes. Every body is then read and
// turned into a card body as the import does.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <zip.h>

#include "fuzz/FuzzSupport.h"
#include "import/legacy/LegacyQvmReader.h"
#include "import/legacy/LegacyText.h"
#include "import/legacy/LegacyTime.h"

using namespace brevann;

namespace {

QTemporaryDir* folder = nullptr;

const QByteArray kHeap =
    "plain body\r\nsecond line\r\n{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 rich \\b bold\\b0\\par}";

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An archive of the given entries, stored as libzip writes it.
bool writeZip(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries)
{
    QFile::remove(path);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& entry : entries) {
        zip_source_t* source =
            zip_source_buffer(archive, entry.second.constData(), zip_uint64_t(entry.second.size()), 0);
        if (!source || zip_file_add(archive, entry.first.constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication();
    folder = new QTemporaryDir(QDir::tempPath() + "/brevann-fuzz-legacy-XXXXXX");
    // libFuzzer ends the process through exit(): the folder goes then.
    std::atexit([] { delete folder; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest = fuzzBytes(data + 1, size - 1);
    const QString path = folder->filePath("cards.qvm");
    bool written = false;
    switch (data[0] % 3) {
    case 0:
        written = writeFile(path, rest);
        break;
    case 1:
        written = writeZip(path, {{"cards.TMP", rest}});
        break;
    default:
        written = writeZip(path, {{"cards.~i", rest}, {"cards.~h", kHeap + rest}});
        break;
    }
    if (!written)
        return 0;

    LegacyQvmReader::Hooks hooks;
    hooks.now = [] { return QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7)); };
    {
        LegacyQvmReader reader(hooks);
        if (reader.load(path)) {
            volatile qsizetype sink = 0;
            for (const TCrd& record : reader.cards()) {
                QByteArray body;
                if (!reader.readBody(record, body))
                    break;
                ImportedCard card;
                card.title = record.ID;
                card.created = dayCountToTimestamp(record.CreatedAt);
                card.modified = dayCountToTimestamp(record.LastOpenAt);
                setLegacyBody(body, card);
                sink = sink + card.cardB.size() + card.plainText.size() + card.created.size();
            }
        }
    }
    // The reader leaves a copy of the old file beside it.
    for (const QString& name : QDir(folder->path()).entryList(QDir::Files))
        QFile::remove(folder->filePath(name));
    return 0;
}
