#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace brevann {

class TCard;
class tCardGroup;

// Reads a version 4 document from a device as a stream and hands its cards
// and groups over one at a time, each bound to an element of its own that
// lives only through the call: memory stays bounded by the largest card. It
// finds what tCardFile::load finds: the children of the first `cards` and of
// the first `groups` element of a `brevann` root (any letter case); a
// document of another root has none. A document is read to its end, so a
// fault after the last card still fails the read.
class V4CardReader {
public:
    // Either may be empty: the elements are then only counted.
    std::function<void(const TCard&)> onCard;
    std::function<void(const tCardGroup&)> onGroup;

    // False, with a readable reason, when the document is not well formed or
    // the device stops before its end (deviceFailed(), the reason is then
    // the device's own text). Cards and groups handed over before a fault
    // stay handed over.
    bool read(QIODevice& device, QString* error);

    bool deviceFailed() const { return m_deviceFailed; }
    qint64 cardCount() const { return m_cards; }
    qint64 groupCount() const { return m_groups; }

private:
    qint64 m_cards = 0;
    qint64 m_groups = 0;
    bool m_deviceFailed = false;
};

}  // namespace brevann
