#include "session/CardsXmlExport.h"

#include "import/xmldata/CardsXml.h"
#include "session/CardFileSession.h"
#include "session/Prompts.h"
#include "store/DbError.h"

namespace brevann {

int Export_xml(CardFileSession& session, const QString& path)
{
    session.postPendingEdit();
    // The uids are taken first: reading the rows must not meet a list that
    // changes under it.
    const CardView& view = session.view();
    std::vector<std::pair<qint64, QString>> cards;
    cards.reserve(size_t(view.count()));
    for (int i = 0; i < view.count(); ++i)
        cards.emplace_back(view.at(i).rowid, view.at(i).uid);

    Prompts& prompts = session.prompts();
    struct ProgressGuard {
        Prompts& prompts;
        ~ProgressGuard() { prompts.progressClose(); }
    } guard{prompts};
    prompts.progressOpen("Exporting cards", int(cards.size()), 1);

    CardFile& file = session.file();
    size_t next = 0;
    int written = 0;
    QString error;
    // Rows are read one at a time, so the bodies of a large view are never
    // all in memory.
    const bool ok = writeCardsXml(
        path,
        [&](CardRow& row) {
            while (next < cards.size()) {
                const auto& [rowid, uid] = cards[next];
                prompts.progressSetPosition(int(next));
                ++next;
                if (file.readCard(rowid, uid, row)) {
                    ++written;
                    return true;
                }
            }
            return false;
        },
        &error);
    if (!ok)
        throw DbError(error);
    return written;
}

}  // namespace brevann
