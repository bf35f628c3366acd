#pragma once

#include <QString>

namespace brevann {

// What a file to import holds, which picks its reader: a Windows Cardfile,
// vCards, delimited text, a card file of ours (or the phone's copy of one),
// a version 4 XML file, an older ".qvm" of versions 1 to 4, or the XML
// dataset of our own export.
enum class ImportKind { Cardfile, VCard, DelimitedText, CardFile, Version4Xml, OldVersions, XmlDataset };

// One import format: the extension that picks it (without the dot, in
// lower case) and what the file holds.
struct ImportFormat {
    const char* extension;
    ImportKind kind;
};

// The format of a file by its extension in any letter case (unlike the
// export side, "CARDS.CRD" is a Cardfile); nullptr when none reads it.
const ImportFormat* importFormatFor(const QString& path);

}  // namespace brevann
