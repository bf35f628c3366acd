#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "gui/editor/FormatPainter.h"
#include "gui/editor/ZoomControl.h"

class QTemporaryDir;
class QPoint;

namespace brevann {

class CardEditor;
class CardFileSession;
class Prompts;

// The tools around the card editor: links (click, hint, detection while
// typing), zoom, the format painter and style copying, embedded files. It
// watches the editor's events rather than living inside it, so the editor
// itself stays about showing and storing the card.
class EditorTools : public QObject {
    Q_OBJECT

public:
    EditorTools(CardEditor& editor, CardFileSession& session, Prompts& prompts);
    ~EditorTools() override;

    // --- links
    // What a click on a link with this target does (`dbrvJump`).
    void followLink(const QString& target);
    // Links every address in the card (`ac_scanHyperlinksExecute`).
    void scanHyperlinks();

    // --- zoom
    ZoomControl& zoom() { return m_zoom; }
    void zoomBy(int deltaPpi);
    void zoomReset();

    // --- styles
    void copyTextStyle();
    void pasteTextStyle();
    // "Copy style": the notice first, then the copy.
    void copyStyleWithNotice();
    void setFormatPainter(bool on);
    bool formatPainterOn() const { return m_painterOn; }
    // The painter's cursor while it is on and the card may change, the
    // editor's own otherwise; asked again whenever the lock state changes.
    void updatePainterCursor();

    // --- inserted content
    // Inserts the text at the caret; false (and a message) on a locked card.
    bool insertText(const QString& text);
    // Embeds the file at the caret as an attachment ("Object...").
    bool insertAttachment(const QString& path);
    // Writes the attachment to a private temporary folder and opens it with
    // the desktop's handler; a message when that is not possible.
    void openAttachment(const QString& name);

signals:
    void zoomChanged(const QString& statusText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool refuseIfLocked();
    QString anchorAt(const QPoint& viewportPos) const;
    QString attachmentAt(const QPoint& viewportPos) const;
    void onSelectionChanged();

    CardEditor& m_editor;
    CardFileSession& m_session;
    Prompts& m_prompts;
    ZoomControl m_zoom;
    FormatPainter m_painter;
    bool m_painterOn = false;
    bool m_pressedOnLink = false;
    bool m_painting = false;
    std::unique_ptr<QTemporaryDir> m_openedFiles;
};

}  // namespace brevann
