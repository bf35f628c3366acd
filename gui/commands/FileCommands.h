#pragma once

#include <QString>

class QMainWindow;

namespace brevann {

class CardFileSession;
class GuiPrompts;
class Options;

// The file commands that ask for a file first: open, save as, restore, the
// imports, and starting another window (the sample tutorial).
class FileCommands {
public:
    FileCommands(QMainWindow& window, CardFileSession& session, GuiPrompts& prompts, Options& options);

    void open();
    void saveAs();
    void restore();
    // Imports the files chosen in the data folder (the Android folder for
    // the Android data file); several: more than one may be chosen.
    void importFiles(const QString& filter, bool several, bool android);
    void sampleTutorial();
    void openInNewWindow(const QString& path);

private:
    QMainWindow& m_window;
    CardFileSession& m_session;
    GuiPrompts& m_prompts;
    Options& m_options;
};

}  // namespace brevann
