/*
 * Implements printing, preview and page setup for one window. Both print paths end in paint, which
 * lays the document out through printDocument with the setup held in m_setup. That setup is loaded
 * once in the constructor and replaced only when the page setup dialog is accepted. A print or
 * preview therefore always uses the last accepted margins and header.
 */
#include "gui/commands/PrintCommands.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

#include "export/print/PrintLayout.h"
#include "gui/dialogs/PageSetupDialog.h"
#include "session/Prompts.h"
#include "settings/SettingsError.h"

namespace brevann {

PrintCommands::PrintCommands(QWidget& window, Prompts& prompts)
    : m_window(window), m_prompts(prompts), m_setup(PageSetup::load())
{
}

void PrintCommands::printJoined(const QTextDocument& document)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, &m_window);
    dialog.setObjectName(QStringLiteral("dlg_print"));
    // A cancelled dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    paint(document, printer);
}

void PrintCommands::previewJoined(const QTextDocument& document)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, &m_window);
    preview.setObjectName(QStringLiteral("dlg_printPreview"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [this, &document](QPrinter* target) { paint(document, *target); });
    preview.exec();
}

void PrintCommands::pageSetup()
{
    PageSetupDialog dialog(m_setup, &m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new setup is kept before saving, so if the save fails it still applies for this session
    // and only the error is shown.
    m_setup = dialog.pageSetup();
    try {
        m_setup.save();
    } catch (const SettingsError& error) {
        m_prompts.showError(error.text());
    }
}

void PrintCommands::paint(const QTextDocument& document, QPrinter& printer)
{
    // A zero from printDocument counts as failure. The message names the printer, or the output
    // file when the printer has no name, as when printing to a file.
    if (printDocument(document, printer, m_setup) == 0)
        m_prompts.showError(
            QStringLiteral("Could not print to %1.")
                .arg(printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName()));
}

}  // namespace brevann
