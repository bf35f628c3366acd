#include "session/ExportRun.h"

#include "export/ExportFile.h"
#include "services/FileHelpers.h"
#include "session/AndroidSync.h"
#include "session/CardFileSession.h"
#include "session/Prompts.h"
#include "store/DbError.h"

namespace brevann {

namespace {

// Closes the progress window also when the writer throws.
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

std::optional<int> ExportRun::exportFile(const QString& target)
{
    // The phone's copy is the whole file, not the cards in view.
    if (fileExtension(target) == QLatin1String(".qvmdbs")) {
        if (!AndroidSync(m_session).Export_qvmdbs(target))
            return std::nullopt;
        return int(m_session.file().cardCount());
    }
    const ExportFormat* format = exportFormatFor(fileExtension(target));
    if (!format) {
        m_session.prompts().showError(kExportNotSupportedText);
        return std::nullopt;
    }
    return exportAs(*format, target);
}

std::optional<int> ExportRun::exportAs(const ExportFormat& format, const QString& target)
{
    // Stored while idle, so the list shows a changed title before the run.
    m_session.postPendingEdit();
    Prompts& prompts = m_session.prompts();
    std::optional<int> written;
    QString error;
    {
        ActivityGuard exporting(m_session.activity(), Activity::Export);
        emit m_session.busyChanged(true);
        try {
            // The cards are taken first: reading the rows must not meet a
            // list that changes under it.
            const CardView& view = m_session.view();
            ExportJob job{m_session.file(), target, {}, {}};
            job.cards.reserve(size_t(view.count()));
            for (int i = 0; i < view.count(); ++i)
                job.cards.push_back({view.at(i).rowid, view.at(i).uid});
            job.progress = [&prompts](int index) { prompts.progressSetPosition(index); };
            ProgressGuard guard(prompts);
            prompts.progressOpen("Exporting cards", int(job.cards.size()), 1);
            written = format.write(job);
        } catch (const DbError& e) {
            error = e.text();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        emit m_session.busyChanged(false);
    }
    if (!error.isEmpty())
        prompts.showError(error);
    return written;
}

}  // namespace brevann
