#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "import/ImportFormats.h"

class QIODevice;

namespace brevann {

class CardFileSession;
class MergeTarget;

// "1 card", "2 cards".
QString cardsText(qsizetype count);

// The readers of an import run, one per kind of file: each reads its file
// with the reader of import/ and hands the cards to the merge target, with
// the questions, notices and progress its format asks for.
class ImportReaders {
public:
    ImportReaders(CardFileSession& session, MergeTarget& target);

    // Reads path as a file of kind; false when it counts as no file imported.
    bool read(ImportKind kind, const QString& path);

    bool Import_crd(const QString& path);
    bool Import_vcf(const QString& path);
    bool Import_txt(const QString& path);
    bool Import_qvmdb(const QString& path);
    bool Import_qvmx(const QString& path);
    // A ".qvm" file: tells the program's old versions apart and hands the
    // file to their reader; warns about a missing or foreign file.
    bool Import_qvm(const QString& path);
    // Versions 1 to 3: every card becomes a new card (no duplicate rule).
    bool Import_qvm_v1_3(const QString& path);
    // A zipped version 4 file: its "qvmfile4.xml" entry is imported as ".qvmx",
    // read straight from the archive.
    bool Import_qvm_v4(const QString& path);
    // Loads a card table written by the XML export and applies its rows: a
    // row whose uid the file has updates that card, any other is added
    // (keeping its uid). False, with nothing written, when it does not load.
    bool Import_xml(const QString& path);

private:
    // A version 4 document, from the devices open() gives (each new one
    // reading from the start; null, with the error, when it cannot open).
    bool importV4(const QString& path, const std::function<std::unique_ptr<QIODevice>(QString*)>& open);

    CardFileSession& m_session;
    MergeTarget& m_target;
};

}  // namespace brevann
