#include "app/cli/CliExport.h"

#include <QFileInfo>

#include "app/cli/CliContext.h"
#include "export/ExportFile.h"
#include "session/ExportRun.h"

namespace brevann {

int CliExport::run(const char* extension)
{
    const QString target = QFileInfo(m_cli.rest()[0]).absoluteFilePath();
    if (m_cli.args().has("from-start"))
        m_cli.options().chb_filterFromStart = true;
    if (!m_cli.open())
        return 1;
    if (!m_cli.showAskedView())
        return m_cli.finish(false);
    const ExportFormat* format = exportFormatFor(QString::fromLatin1(extension));
    if (const std::optional<int> count = ExportRun(m_cli.session()).exportAs(*format, target))
        CliContext::out(QString::number(*count) + " cards exported\n");
    return m_cli.finish(true);
}

}  // namespace brevann
