#pragma once

#include <QDialog>

#include "settings/Options.h"

class QCommandLinkButton;
class QPushButton;
class QTabWidget;

namespace brevann {

class OptionsAdvancedPage;
class OptionsDictionariesPage;
class OptionsFoldersPage;
class OptionsGeneralPage;
class OptionsPicturesPage;
class OptionsViewPage;
class Prompts;

// "Brevann Options": every user option on its pages. The dialog edits a
// copy of the options; options() gives the edited copy and nothing reaches
// the settings file or the window until the caller takes it.
class Tdlg_Options : public QDialog {
    Q_OBJECT
public:
    enum Page { General = 0, Folders = 1, View = 2, Pictures = 3, Dictionaries = 4, Advanced = 5 };

    // prompts asks the Restore Default question; without it the restore
    // goes ahead unasked.
    explicit Tdlg_Options(const Options& options, Prompts* prompts = nullptr, QWidget* parent = nullptr);

    void setOptions(const Options& options);
    Options options() const;

    // The View page at one of its sub-pages.
    void showViewPage(int subPage);
    void showPage(int page);
    int currentPage() const;

    OptionsViewPage* viewPage() const { return m_view; }
    OptionsFoldersPage* foldersPage() const { return m_folders; }
    OptionsDictionariesPage* dictionariesPage() const { return m_dictionaries; }
    OptionsAdvancedPage* advancedPage() const { return m_advanced; }

    // The shipped defaults over the built-in ones, after the user agrees;
    // nothing changes without a shipped defaults file.
    void restoreDefault();

protected:
    // A dialog stored larger than the screen (another screen, another
    // scale) comes back within it; its pages scroll.
    void showEvent(QShowEvent* event) override;

private:
    Prompts* m_prompts;
    Options m_base;  // what the controls do not show is kept as it came
    QTabWidget* m_notebook;
    OptionsGeneralPage* m_general;
    OptionsFoldersPage* m_folders;
    OptionsViewPage* m_view;
    OptionsPicturesPage* m_pictures;
    OptionsDictionariesPage* m_dictionaries;
    OptionsAdvancedPage* m_advanced;
    QCommandLinkButton* m_restore;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace brevann
