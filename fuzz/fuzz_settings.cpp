// The settings files: the user settings file read into the options, fonts and
// default style, and written back; the header style templates read, written
// and read again.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "export/header/HeaderStyles.h"
#include "fuzz/FuzzSupport.h"
#include "settings/DefaultStyle.h"
#include "settings/IniFile.h"
#include "settings/Options.h"
#include "settings/StoredFont.h"

using namespace brevann;

namespace {

QTemporaryDir* folder = nullptr;

IniFile::Pairs withoutKey(IniFile::Pairs pairs, const QString& key)
{
    pairs.removeIf([&](const auto& pair) { return pair.first.compare(key, Qt::CaseInsensitive) == 0; });
    return pairs;
}

void checkHeaderStyles(const QByteArray& bytes)
{
    // What was read is what a write keeps: the text written reads back the same.
    const HeaderStyles read = HeaderStyles::fromText(bytes);
    if (read.count() < 1)
        std::abort();
    const HeaderStyles again = HeaderStyles::fromText(read.toText());
    if (!(again == read))
        std::abort();
}

void checkIniFile(const QByteArray& bytes)
{
    const QString path = folder->filePath(QStringLiteral("user.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(bytes);
    file.close();

    IniFile ini(path);
    Options options;
    options.load(ini);
    StoredFont font;
    font.load(ini, QStringLiteral("Options"), QStringLiteral("Font"));
    DefaultStyle style;
    style.load(ini);

    // Writing one key keeps every other key of its section, and reads back.
    const QString section = QStringLiteral("Options");
    const QString key = QStringLiteral("FuzzKey");
    const QString value = QStringLiteral("a value = with \"quotes\" and ;");
    const IniFile::Pairs before = withoutKey(ini.readSection(section), key);
    try {
        ini.writeString(section, key, value);
    } catch (const SettingsError&) {
        return;
    }
    if (ini.readString(section, key) != IniFile::cleanValue(value))
        std::abort();
    if (withoutKey(ini.readSection(section), key) != before)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication();
    folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/fuzz-settings-XXXXXX"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    checkHeaderStyles(bytes);
    checkIniFile(bytes);
    return 0;
}
