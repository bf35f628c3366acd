#pragma once

#include <QDialog>

#include "session/TextFinder.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace brevann {

// The find dialog, or with replacing the replace dialog: non-modal, the
// text to find, "Match case" and "Whole word"; the search always runs down
// the card and the list, so no direction is offered. The buttons only
// signal: the searching itself is FindReplace's.
class FindReplaceDialog : public QDialog {
    Q_OBJECT

public:
    FindReplaceDialog(bool replacing, QWidget* parent = nullptr);

    bool isReplacing() const { return m_replacing; }
    QString findText() const;
    QString replaceText() const;
    FindOptions options() const;

    QLineEdit* findEdit() const { return m_find; }
    QLineEdit* replaceEdit() const { return m_replace; }
    QCheckBox* matchCaseBox() const { return m_matchCase; }
    QCheckBox* wholeWordBox() const { return m_wholeWord; }
    QPushButton* findNextButton() const { return m_findNext; }
    QPushButton* replaceButton() const { return m_replaceOne; }
    QPushButton* replaceAllButton() const { return m_replaceAll; }

signals:
    void findNextClicked();
    void replaceClicked();
    void replaceAllClicked();
    // Shown or hidden: the window's Paste follows.
    void visibilityChanged(bool visible);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateButtons();

    bool m_replacing;
    QLineEdit* m_find;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWord;
    QPushButton* m_findNext;
    QPushButton* m_replaceOne = nullptr;
    QPushButton* m_replaceAll = nullptr;
};

}  // namespace brevann
