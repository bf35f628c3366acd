#include "formats/v4/V4CardReader.h"

#include <QIODevice>

#include "formats/v4/V4CardFile.h"
#include "formats/v4/V4XmlElement.h"
#include "formats/v4/V4XmlParser.h"

namespace brevann {

namespace {

bool named(const QString& name, const char* expected)
{
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool V4CardReader::read(QIODevice& device, QString* error)
{
    m_cards = 0;
    m_groups = 0;
    m_deviceFailed = false;
    V4XmlParser parser(&device);
    bool cardsSeen = false;
    bool groupsSeen = false;
    // Each child of a list element on its own, read whole only when wanted.
    auto readList = [&parser](qint64& count, auto&& take) {
        while (parser.nextChild()) {
            ++count;
            take();
        }
    };
    while (parser.nextChild()) {
        if (!named(parser.name(), "brevann")) {
            parser.skip();
            continue;
        }
        while (parser.nextChild()) {
            const QString name = parser.name();
            if (!cardsSeen && named(name, "cards")) {
                cardsSeen = true;
                readList(m_cards, [&] {
                    if (!onCard)
                        return parser.skip();
                    V4XmlElement tag(parser.name());
                    parser.readInto(tag);
                    if (!parser.failed())
                        onCard(*TCard::fromElement(&tag));
                });
            } else if (!groupsSeen && named(name, "groups")) {
                groupsSeen = true;
                readList(m_groups, [&] {
                    if (!onGroup)
                        return parser.skip();
                    V4XmlElement tag(parser.name());
                    parser.readInto(tag);
                    if (!parser.failed())
                        onGroup(*tCardGroup::fromElement(&tag));
                });
            } else {
                parser.skip();
            }
        }
    }
    if (!parser.failed())
        return true;
    // A device that gave up is no fault of the document.
    m_deviceFailed = parser.endedEarly() && !device.atEnd();
    if (error)
        *error = m_deviceFailed ? device.errorString() : parser.errorText();
    return false;
}

}  // namespace brevann
