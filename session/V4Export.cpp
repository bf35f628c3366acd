/*
 * Exports chosen cards and every group of the open file to a version 4 card file. Pending editor
 * changes are stored first. Each card is then read by uid and added with its title passed through
 * shownText, and each group is added with the uids of its list rows. The file is saved last, and a
 * save failure is thrown as a DbError. ProgressGuard closes the progress window on every way out,
 * including a throw.
 */
#include "session/V4Export.h"

#include "import/v4/V4CardFile.h"
#include "import/v4/V4Conversion.h"
#include "session/CardFileSession.h"
#include "session/Prompts.h"
#include "store/DbError.h"
#include "store/StoredText.h"

namespace brevann {

namespace {

// Closes the progress window also when the export throws.
class ProgressGuard {
public:
    explicit ProgressGuard(Prompts& prompts) : m_prompts(prompts) {}
    ~ProgressGuard() { m_prompts.progressClose(); }
    ProgressGuard(const ProgressGuard&) = delete;
    ProgressGuard& operator=(const ProgressGuard&) = delete;

private:
    Prompts& m_prompts;
};

}  // namespace

bool Export_qvmx(CardFileSession& session, const QString& target, const QStringList& uids)
{
    // The editor may hold changes of the current card not stored yet.
    session.postPendingEdit();
    CardFile& file = session.file();
    tCardFile out;
    Prompts& prompts = session.prompts();
    ProgressGuard guard(prompts);
    prompts.progressOpen("Exporting cards", int(uids.size()), 1);
    for (int i = 0; i < uids.size(); ++i) {
        prompts.progressSetPosition(i);
        CardRow row;
        // A uid that cannot be read is skipped without notice; the progress position still moves
        // on.
        if (!file.readCardByUid(uids[i], row))
            continue;
        row.title = shownText(row.title);
        addV4Card(out.Cards(), row);
    }
    for (const CardFile::Group& group : file.groups()) {
        QStringList members;
        file.forEachListRow([&members](const CardListRow& r) { members << r.uid.toString(); }, false, group.uid);
        addV4Group(out.Groups(), out.Cards(), shownText(group.title), members);
    }
    QString error;
    if (!out.save(target, &error))
        throw DbError(error);
    return true;
}

}  // namespace brevann
