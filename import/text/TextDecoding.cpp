/*
 * Turns the bytes of a text file into a QString. A byte-order mark picks UTF-8 or UTF-16 and is
 * dropped. Without one, a strict UTF-8 decode is tried, and bytes that fail it are read in a
 * Windows code page. windowsCodePageFor derives that code page's name from a locale, and
 * decodeCodePage hands the name to QStringDecoder, falling back to decodeWindows1252, so some text
 * always comes back.
 */
#include "import/text/TextDecoding.h"

#include <QStringDecoder>

#include "services/TextHelpers.h"

namespace brevann {

namespace {

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // Stateless keeps nothing between calls, so this one decode covers every byte given.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

}  // namespace

QByteArray windowsCodePageFor(const QLocale& locale)
{
    // Every language written in Cyrillic (Serbian and Uzbek among them, when
    // so written) had the one Cyrillic code page.
    if (locale.script() == QLocale::CyrillicScript)
        return "windows-1251";
    // The script is tested first, so a Cyrillic Serbian or Uzbek locale has already returned and
    // only a Latin-script one reaches these cases.
    switch (locale.language()) {
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Polish:
    case QLocale::Hungarian:
    case QLocale::Slovenian:
    case QLocale::Croatian:
    case QLocale::Serbian:
    case QLocale::Bosnian:
    case QLocale::Romanian:
    case QLocale::Albanian:
        return "windows-1250";
    case QLocale::Greek:
        return "windows-1253";
    case QLocale::Turkish:
    case QLocale::Azerbaijani:
    case QLocale::Uzbek:
        return "windows-1254";
    case QLocale::Hebrew:
    case QLocale::Yiddish:
        return "windows-1255";
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
        return "windows-1256";
    case QLocale::Estonian:
    case QLocale::Latvian:
    case QLocale::Lithuanian:
        return "windows-1257";
    case QLocale::Vietnamese:
        return "windows-1258";
    case QLocale::Thai:
        return "windows-874";
    case QLocale::Japanese:
        return "Shift_JIS";
    case QLocale::Korean:
        return "windows-949";
    case QLocale::Chinese:
        // A Traditional Han script selects Big5; any other Chinese script, or none given, selects
        // GBK.
        return locale.script() == QLocale::TraditionalHanScript ? "Big5" : "GBK";
    default:
        return "windows-1252";
    }
}

QString decodeCodePage(QByteArrayView bytes, const QByteArray& codePage)
{
    // windows-1252 is never looked up in QStringDecoder, and neither it nor a name the decoder
    // reports as invalid gets past this block; both go to decodeWindows1252.
    if (codePage.compare("windows-1252", Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(codePage.constData(), QStringConverter::Flag::Stateless);
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return decodeWindows1252(bytes);
}

QString decodeTextBytes(const QByteArray& bytes, const QByteArray& codePage)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, view.sliced(3));
    if (view.startsWith("\xFF\xFE"))
        return decodeWith(QStringConverter::Utf16LE, view.sliced(2));
    if (view.startsWith("\xFE\xFF"))
        return decodeWith(QStringConverter::Utf16BE, view.sliced(2));

    // hasError covers the whole buffer, so one bad byte anywhere sends the text to the code page.
    // A lone 0xE9 followed by a plain letter is invalid UTF-8 and is re-read there, while pure
    // ASCII is valid and returns at once.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    // Not UTF-8: most likely a file saved by a Windows program of the user's language.
    return decodeCodePage(view, codePage);
}

}  // namespace brevann
