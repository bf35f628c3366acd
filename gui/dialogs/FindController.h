#pragma once

#include <QObject>

#include "session/FindReplace.h"

class QDialog;

namespace brevann {

class FindReplaceDialog;
class Tf_Main;

// The main window's find and replace dialogs and the search behind them.
// One per window, made on first use; the continuation flags live as long
// as the window.
class FindController : public QObject {
    Q_OBJECT

public:
    static FindController& of(Tf_Main& window);
    // Whether the window has a find or replace dialog on screen (without
    // making the controller).
    static bool dialogShown(const Tf_Main& window);

    void showFind();
    void showReplace();

    FindReplace& findReplace() { return m_find; }
    // Made on first use.
    FindReplaceDialog* findDialog() { return dialog(false); }
    FindReplaceDialog* replaceDialog() { return dialog(true); }

private:
    explicit FindController(Tf_Main& window);
    FindReplaceDialog* dialog(bool replacing);
    void show(FindReplaceDialog* dialog);
    void onVisibilityChanged(bool visible);

    Tf_Main& m_window;
    FindReplace m_find;
    FindReplaceDialog* m_findDialog = nullptr;
    FindReplaceDialog* m_replaceDialog = nullptr;
};

}  // namespace brevann
