/*
 * Reads and writes the page setup in the PageSetup section of the user settings file, as four
 * margin keys in millimetres and one header key, and expands the header's "&p" for each page.
 * load() starts from the struct's defaults and replaces a value only where the file gives a usable
 * one. save() writes all five keys together in one section.
 */
#include "export/print/PageSetup.h"

#include "settings/UserSettings.h"

namespace brevann {

namespace {

const QString kSection = QStringLiteral("PageSetup");
const QString kHeaderKey = QStringLiteral("Header");
// The order is left, top, right, bottom, which is the order of the QMarginsF constructor in load()
// and of the margins array in save().
const char* const kMarginKeys[] = {"MarginLeft", "MarginTop", "MarginRight", "MarginBottom"};

// Text that is not a number, or a number outside 0 to kMaxMarginMm, falls back to
// kDefaultMarginMm: "-5" or "150" gives 20, while "12.5" stays 12.5.
qreal readMargin(const IniFile& ini, const char* key)
{
    bool ok = false;
    const qreal value = ini.readString(kSection, QString::fromLatin1(key)).toDouble(&ok);
    return ok && value >= 0 && value <= PageSetup::kMaxMarginMm ? value : PageSetup::kDefaultMarginMm;
}

}  // namespace

QString PageSetup::headerFor(int pageNumber) const
{
    QString text = header;
    // Every occurrence is replaced, so "&p / &p" on page 3 becomes "3 / 3".
    return text.replace(QStringLiteral("&p"), QString::number(pageNumber));
}

PageSetup PageSetup::load()
{
    const IniFile ini = userIni();
    PageSetup setup;
    setup.marginsMm = QMarginsF(readMargin(ini, kMarginKeys[0]), readMargin(ini, kMarginKeys[1]),
                                readMargin(ini, kMarginKeys[2]), readMargin(ini, kMarginKeys[3]));
    // An empty header is a choice (no header); only a missing key gives the default.
    if (ini.valueExists(kSection, kHeaderKey))
        setup.header = ini.readString(kSection, kHeaderKey);
    return setup;
}

void PageSetup::save() const
{
    const qreal margins[] = {marginsMm.left(), marginsMm.top(), marginsMm.right(), marginsMm.bottom()};
    IniFile::Pairs pairs;
    for (int i = 0; i < 4; ++i)
        pairs << qMakePair(QString::fromLatin1(kMarginKeys[i]), QString::number(margins[i]));
    pairs << qMakePair(kHeaderKey, header);
    userIni().writeSection(kSection, pairs);
}

}  // namespace brevann
