// The settings files: the user settings file read into the options, fonts and
// default style, and written back; the header style templates read, written
// and read again.
#include <QFile>

#include <cstdio>
#include <cstdlib>

#include "export/header/HeaderStyles.h"
#include "fuzz/FuzzSupport.h"
#include "settings/DefaultStyle.h"
#include "settings/IniFile.h"
#include "settings/Options.h"
#include "settings/StoredFont.h"

using namespace brevann;

namespace {

IniFile::Pairs withoutKey(IniFile::Pairs pairs, const QString& key)
{
    pairs.removeIf([&](const auto& pair) { return pair.first.compare(key, Qt::CaseInsensitive) == 0; });
    return pairs;
}

void checkHeaderStyles(const QByteArray& bytes)
{
    // What a write keeps reads back the same: the text written from what was
    // read reads into templates that write that text again, and those read
    // back equal. (A write may tidy what it read once: a line break inside a
    // value becomes a blank.)
    const HeaderStyles read = HeaderStyles::fromText(bytes);
    if (read.count() < 1)
        std::abort();
    const QByteArray written = read.toText();
    const HeaderStyles again = HeaderStyles::fromText(written);
    const QByteArray rewritten = again.toText();
    if (rewritten != written || !(HeaderStyles::fromText(rewritten) == again)) {
        std::fputs("header styles changed by a second write:\n", stderr);
        std::fwrite(written.constData(), 1, size_t(written.size()), stderr);
        std::fputs("\n--- written again:\n", stderr);
        std::fwrite(rewritten.constData(), 1, size_t(rewritten.size()), stderr);
        std::abort();
    }
}

void checkIniFile(const QByteArray& bytes)
{
    const QString path = fuzzWorkFile(QStringLiteral("user.ini"));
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
    if (ini.readString(section, key) != IniFile::cleanValue(value)) {
        std::fprintf(stderr, "the key written reads back as \"%s\"\n", qPrintable(ini.readString(section, key)));
        std::abort();
    }
    const IniFile::Pairs after = withoutKey(ini.readSection(section), key);
    if (after != before) {
        for (const auto& [k, v] : before)
            std::fprintf(stderr, "before: [%s] = [%s]\n", qPrintable(k), qPrintable(v));
        for (const auto& [k, v] : after)
            std::fprintf(stderr, "after: [%s] = [%s]\n", qPrintable(k), qPrintable(v));
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    checkHeaderStyles(bytes);
    checkIniFile(bytes);
    return 0;
}
