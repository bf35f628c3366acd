#include "export/rtf/RtfText.h"

namespace brevann {

void appendRtfText(QByteArray& out, QStringView text)
{
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        switch (unit) {
        case u'\\':
            out += "\\\\";
            continue;
        case u'{':
            out += "\\{";
            continue;
        case u'}':
            out += "\\}";
            continue;
        case u'\t':
            out += "\\tab ";
            continue;
        case 0x2028:
            out += "\\line ";
            continue;
        case 0xFFFC:
            continue;
        default:
            break;
        }
        if (unit < 0x20)
            continue;
        if (unit < 0x80) {
            out += char(unit);
            continue;
        }
        // RTF's parameter is a signed 16-bit number; surrogate pairs go as
        // their two halves, which is how readers expect them.
        out += "\\u";
        out += QByteArray::number(int(qint16(unit)));
        out += '?';
    }
}

}  // namespace brevann
