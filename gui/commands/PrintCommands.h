#pragma once

#include "export/print/PageSetup.h"

class QPrinter;
class QTextDocument;
class QWidget;

namespace brevann {

class Prompts;

// Printing, the print preview and the page setup of the window. Every
// printed page goes through the one print layout, with the page setup loaded
// from the settings file when the window starts.
class PrintCommands {
public:
    PrintCommands(QWidget& window, Prompts& prompts);

    // The system's print dialog, then the document on the chosen printer.
    void printJoined(const QTextDocument& document);
    // The preview window over the document; printing from it uses the same layout.
    void previewJoined(const QTextDocument& document);
    // Edits the margins and the header; OK keeps them in the settings file.
    void pageSetup();

    const PageSetup& setup() const { return m_setup; }

private:
    void paint(const QTextDocument& document, QPrinter& printer);

    QWidget& m_window;
    Prompts& m_prompts;
    PageSetup m_setup;
};

}  // namespace brevann
