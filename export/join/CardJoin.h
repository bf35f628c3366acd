#pragma once

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "export/ExportJob.h"
#include "export/join/JoinOptions.h"

class QTextDocument;

namespace brevann {

class CardFile;
struct CardPicture;
class DocumentWriter;
class PreparedPart;

// Joins cards into rich text: per card its header (the title as the header
// above the card shows it) and, unless titles only, its body with every
// format, list, table and picture it has; with page breaks, a page break
// after each card. Cards no longer in the file are left out; a card whose
// body cannot be read keeps its header and its title goes to damaged().
class CardJoin {
public:
    // An empty header maker gives a plain bold title.
    CardJoin(CardFile& file, const JoinOptions& options, HeaderMaker header = {});

    // Every card as one part to the writer, which must have begun. The
    // number of cards given to it. progress (may be empty) is told each
    // card's index before it is read.
    int feed(const std::vector<ExportCard>& cards, DocumentWriter& writer,
             const std::function<void(int)>& progress = {});

    // Every card into one document, which is cleared first: for printing
    // and its preview. The number of cards joined.
    int joinInto(const std::vector<ExportCard>& cards, QTextDocument& joined,
                 const std::function<void(int)>& progress = {});

    const QStringList& damaged() const { return m_damaged; }

    // The header of a card without a template: its title, bold, 14 points.
    static void plainHeader(QTextDocument& header, const QString& shownTitle);

    struct HeaderLook;

private:
    using PartTaker = std::function<void(const QTextDocument& part, const QList<CardPicture>& pictures,
                                         std::unique_ptr<PreparedPart> prepared)>;

    // Every card laid out (on the thread pool, where writer, if given,
    // prepares each part too) and given to take in list order; the number
    // of cards taken.
    int layOutInOrder(const std::vector<ExportCard>& cards, const std::function<void(int)>& progress,
                      const DocumentWriter* writer, const PartTaker& take);

    // The card's shown title and stored body; false when the card is gone.
    bool readCard(const ExportCard& card, QByteArray& cardB, QString& title);

    CardFile& m_file;
    JoinOptions m_options;
    HeaderMaker m_header;
    QStringList m_damaged;
};

// The cards of the job joined and given to writer, which writes into a
// file beside the target that replaces it only when complete. Throws FileError (DbError for the card file).
int writeJoinedDocument(const ExportJob& job, DocumentWriter& writer);

// The document export: the cards of the job joined as its join options say
// and written by the writer of the target's format, through a file beside
// the target that replaces it only when complete. Throws FileError (DbError for the card file).
int Export_document(const ExportJob& job);

}  // namespace brevann
