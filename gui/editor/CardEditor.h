#pragma once

#include <QTextEdit>
#include <functional>
#include <memory>

namespace brevann {

class CardFileSession;
class EditorTools;
class Prompts;
struct CardRow;

// The card editor `dbrv`: a rich-text editor over the current card's
// document. Every change is first asked of the session (CanEditCard); a
// refused one shows "Card locked" and changes nothing. Edits make the card
// pending; the session stores it when the card is left, the file closed or
// a command asks, and takes the document through the flusher installed here.
class CardEditor : public QTextEdit {
    Q_OBJECT

public:
    CardEditor(CardFileSession& session, Prompts& prompts, QWidget* parent = nullptr);

    // Shows the session's current card (or nothing).
    void showCard();
    // Follows CanEditCard: read-only (selectable, copyable) when false.
    void updateEditable();
    // Background of the card: a QColor, invalid for the default look.
    void setCardColor(const QColor& color);
    // Puts the document into row (the session's flusher).
    void writeInto(CardRow& row) const;
    // Puts an invisible named position marker at the caret (a bookmark's
    // checkpoint) and the document into row.
    void insertMarker(CardRow& row, const QString& name);
    // Dotted outlines for the cells of borderless tables (a view only).
    void setGridLines(bool on);
    bool gridLines() const { return m_gridLines; }
    // Links, zoom, style copying and embedded files.
    EditorTools& tools() { return *m_tools; }

    // Shows "Card locked" and answers true when the card may not change;
    // a command asks before it opens a dialog.
    bool refuseIfLocked();
    // Runs change on the caret as one undo step, unless the card is locked.
    bool edit(const std::function<void(QTextCursor&)>& change);
    // Inserts a picture at the caret through the picture rule (the size and
    // compression the options hold now); a bad one shows why and changes
    // nothing. Pasted and dropped pictures come this way.
    bool insertPicture(const QByteArray& bytes, const QString& formatHint);
    void insertPicture(const QImage& image);

signals:
    void focusEntered();
    void focusFilterRequested();
    void focusListRequested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onContentsChanged();

    CardFileSession& m_session;
    Prompts& m_prompts;
    bool m_loading = false;
    EditorTools* m_tools = nullptr;
    bool m_gridLines = true;
};

}  // namespace brevann
