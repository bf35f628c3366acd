/*
 * Carries out the editor's side tools from outside CardEditor. It filters the editor's key presses
 * and its viewport's wheel, tooltip and mouse events, and turns them into following links,
 * detecting links while typing, Ctrl+wheel zoom, format painting and opening embedded files. Every
 * change to the card first passes refuseIfLocked, which asks the session whether the card may
 * change. Zoom state lives in a ZoomControl and copied styles in a FormatPainter. Opened
 * attachments go into one private temporary folder, created on first use and kept for this
 * object's life.
 */
#include "gui/editor/EditorTools.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>

#include "document/CardAttachment.h"
#include "gui/editor/CardEditor.h"
#include "gui/editor/LinkTools.h"
#include "gui/editor/WheelFocus.h"
#include "services/DesktopServices.h"
#include "services/PrivateTempFolder.h"
#include "session/CardFileSession.h"
#include "session/Prompts.h"

namespace brevann {

namespace {

const QString kNotImplemented = QStringLiteral("not implemented yet");

// The image name of the character at the cursor's position (the one after
// the caret), or empty.
QString imageNameAfter(const QTextCursor& at)
{
    // Works on a copy so the caller's cursor stays put. At the document's end there is no next
    // character, and the name is empty.
    QTextCursor next(at);
    if (!next.movePosition(QTextCursor::NextCharacter))
        return {};
    // After moving over one character, the cursor's format is that character's format, so an image
    // there yields its name.
    const QTextCharFormat format = next.charFormat();
    return format.isImageFormat() ? format.toImageFormat().name() : QString();
}

}  // namespace

// The zoom control is seeded with the editor's logical vertical DPI.
EditorTools::EditorTools(CardEditor& editor, CardFileSession& session, Prompts& prompts)
    : QObject(&editor), m_editor(editor), m_session(session), m_prompts(prompts), m_zoom(editor.logicalDpiY())
{
    // Both filters are needed: key presses reach the editor itself, while mouse, wheel and tooltip
    // events reach its viewport.
    m_editor.installEventFilter(this);
    m_editor.viewport()->installEventFilter(this);
    m_editor.viewport()->setMouseTracking(true);
    connect(&m_editor, &QTextEdit::selectionChanged, this, &EditorTools::onSelectionChanged);
    new WheelFocus(m_editor);
}

EditorTools::~EditorTools() = default;

bool EditorTools::refuseIfLocked()
{
    // When the card may change, nothing is shown and the caller goes on.
    if (m_session.CanEditCard())
        return false;
    // With no current card or a read-only file the refusal is silent: the answer is still true,
    // but no message appears.
    if (m_session.currentCard() && !m_session.isReadOnly())
        m_prompts.showError(QStringLiteral("Card locked"));
    return true;
}

// ------------------------------------------------------------------ links

void EditorTools::followLink(const QString& target)
{
    // The kind comes from how the target starts, compared ignoring case.
    switch (linkKind(target)) {
    case LinkKind::Web:
    case LinkKind::Mail:
        if (!runDocument(linkAddress(target)))
            m_prompts.showError(
                QStringLiteral("The link %1 could not be opened: no program is set up for it.").arg(target));
        return;
    case LinkKind::File: {
        const QUrl url(target);
        // Only a local file is checked for existence first, so a missing file gets its own
        // message; a non-local file URL goes straight to the desktop.
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
            m_prompts.showError(QStringLiteral("The link leads to the file %1, which does not exist.")
                                    .arg(QDir::toNativeSeparators(url.toLocalFile())));
            return;
        }
        // The target itself is handed over, not linkAddress: a file link already carries its
        // scheme.
        if (!runDocument(target))
            m_prompts.showError(
                QStringLiteral("The link %1 could not be opened: no program is set up for it.").arg(target));
        return;
    }
    case LinkKind::Phone:
    case LinkKind::Map:
        m_prompts.showInfo(kNotImplemented);
        return;
    case LinkKind::Card:
    // A target matching no known start is taken as a card title. For a card link, linkCardTitle
    // takes out "card:", e.g. "card:Notes" leads to the card "Notes".
    case LinkKind::Other: {
        const QString title = linkCardTitle(target);
        if (!m_session.goToCardByTitle(title))
            m_prompts.showError(
                QStringLiteral("The link leads to the card \"%1\", which is not in this file.").arg(title));
        return;
    }
    }
}

void EditorTools::scanHyperlinks()
{
    // An empty card has nothing to link. A locked one refuses with the usual message.
    if (m_editor.document()->isEmpty() || refuseIfLocked())
        return;
    // The override cursor is pushed and popped around the pass. Nothing in between returns early,
    // so the two stay paired.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_editor.setFocus();
    m_editor.moveCursor(QTextCursor::Start);
    // The LinkTools pass links every word followed by a delimiter and each block's last word, all
    // as one undo step.
    brevann::scanHyperlinks(*m_editor.document());
    QApplication::restoreOverrideCursor();
}

QString EditorTools::anchorAt(const QPoint& viewportPos) const
{
    return m_editor.anchorAt(viewportPos);
}

QString EditorTools::attachmentAt(const QPoint& viewportPos) const
{
    // The click lands left or right of the icon's middle: look both ways.
    const QTextCursor at = m_editor.cursorForPosition(viewportPos);
    // The cursor at the click stands between two characters. Checking after at and after before
    // covers the character on either side, the one after the click first.
    QTextCursor before(at);
    before.movePosition(QTextCursor::PreviousCharacter);
    for (const QTextCursor& c : {at, before}) {
        const QString name = imageNameAfter(c);
        // Only image names that CardAttachment accepts as attachment names count, so plain
        // pictures are not taken for files.
        if (CardAttachment::isAttachmentName(name))
            return name;
    }
    return {};
}

// ------------------------------------------------------------------- zoom

void EditorTools::zoomBy(int deltaPpi)
{
    // Each zoom change is applied to the document and reported with its status text; the ruler
    // repaints on zoomChanged.
    m_zoom.zoomBy(deltaPpi);
    m_zoom.applyTo(*m_editor.document());
    emit zoomChanged(m_zoom.statusText());
}

void EditorTools::zoomReset()
{
    m_zoom.reset();
    m_zoom.applyTo(*m_editor.document());
    emit zoomChanged(m_zoom.statusText());
}

// ----------------------------------------------------------------- styles

void EditorTools::copyTextStyle()
{
    // Copying needs no lock check: it only reads the card and changes the painter's stored style.
    m_painter.copyTextStyle(m_editor.textCursor());
}

void EditorTools::pasteTextStyle()
{
    // Nothing happens until a style has been copied. The lock is checked only after that, so an
    // empty painter never shows the lock message.
    if (!m_painter.hasStyle() || refuseIfLocked())
        return;
    QTextCursor cursor = m_editor.textCursor();
    // The cursor is a copy, but its edit changes the editor's document. FormatPainter wraps the
    // change in one edit block.
    m_painter.pasteTextStyle(cursor);
}

void EditorTools::copyStyleWithNotice()
{
    m_prompts.showOnce(QStringLiteral("show_once_copyStyle"), QStringLiteral("Copy card style"),
                       QStringLiteral("Selected text formatting copied. Apply this formatting to other selected "
                                      "text by pressing \"Ctrl+Alt+V\""));
    copyTextStyle();
}

void EditorTools::setFormatPainter(bool on)
{
    // Turning the painter on takes the style at the caret at once, so the next selection is
    // painted with it.
    m_painterOn = on;
    if (on)
        copyTextStyle();
    updatePainterCursor();
}

void EditorTools::updatePainterCursor()
{
    // The painter stays on over a locked card; only its cursor goes.
    m_editor.viewport()->setCursor(m_painterOn && m_session.CanEditCard() ? Qt::CrossCursor : Qt::IBeamCursor);
}

void EditorTools::onSelectionChanged()
{
    // Painting runs only while the painter is on, the session is Idle and the card may change. A
    // selection change during any other activity is left alone.
    if (!m_painterOn || m_session.state_current() != Activity::Idle || !m_session.CanEditCard())
        return;
    // Painting changes the document, and the editor reports that as a
    // selection change of its own.
    if (m_painting || !m_editor.textCursor().hasSelection())
        return;
    // Set and cleared around the paste, so the nested selectionChanged call returns at once.
    m_painting = true;
    pasteTextStyle();
    m_painting = false;
}

// ------------------------------------------------------- inserted content

bool EditorTools::insertText(const QString& text)
{
    if (refuseIfLocked())
        return false;
    // Inserting through the copied cursor changes the shared document at the caret.
    m_editor.textCursor().insertText(text);
    return true;
}

bool EditorTools::insertAttachment(const QString& path)
{
    if (refuseIfLocked())
        return false;
    try {
        // fromFile throws DocumentError for a file it cannot take. The message is then shown and
        // nothing is inserted, because the picture is added only after this call.
        const CardPicture entry = CardAttachment::fromFile(path);
        // The bytes are registered with the document under entry.name before an image naming them
        // is inserted, so the inline object finds its data.
        CardDocument::addPicture(*m_editor.document(), entry);
        QTextImageFormat image;
        image.setName(entry.name);
        // The icon sits on the text baseline like a character.
        image.setVerticalAlignment(QTextCharFormat::AlignBaseline);
        m_editor.textCursor().insertImage(image);
        return true;
    } catch (const DocumentError& e) {
        m_prompts.showError(e.text());
        return false;
    }
}

void EditorTools::openAttachment(const QString& name)
{
    // The pictures are read from the live document, so an attachment inserted since the card was
    // last stored is found too.
    const CardDocument body = CardDocument::fromTextDocument(*m_editor.document());
    const CardPicture* entry = nullptr;
    // Should names repeat, the loop keeps the last entry with the name.
    for (const CardPicture& p : body.pictures)
        if (p.name == name)
            entry = &p;
    const QString fileName = CardAttachment::fileNameOf(name);
    if (!entry || fileName.isEmpty()) {
        m_prompts.showError(QStringLiteral("The embedded file %1 is missing from the card.").arg(fileName));
        return;
    }
    // The private folder is made once, on the first opening. If creation fails, folder stays empty
    // and the write below ends in a message.
    if (!m_openedFiles)
        m_openedFiles = PrivateTempFolder::create();
    // Each opening gets a folder of its own, so a file still open in another
    // program is never overwritten.
    const QString folder = m_openedFiles && m_openedFiles->isValid()
        ? m_openedFiles->filePath(QString::number(QDateTime::currentMSecsSinceEpoch()))
        : QString();
    // Only the last path part of the stored file name is kept, e.g. "a/b.txt" is written as
    // "b.txt".
    const QString path = folder + QLatin1Char('/') + QFileInfo(fileName).fileName();
    QSaveFile file(path);
    // The chain stops at the first failure. QSaveFile writes to a temporary file and only commit()
    // puts it at path, so a partial write leaves nothing there.
    const bool written = !folder.isEmpty() && QDir().mkpath(folder) && file.open(QIODevice::WriteOnly)
        && file.write(entry->bytes) == entry->bytes.size() && file.commit();
    if (!written) {
        m_prompts.showError(
            QStringLiteral("The embedded file %1 could not be written to the temporary folder.").arg(fileName));
        return;
    }
    if (!runDocument(path))
        m_prompts.showError(
            QStringLiteral("The embedded file %1 could not be opened: no program is set up for it.").arg(fileName));
}

// ----------------------------------------------------------------- events

bool EditorTools::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses are taken from the editor; everything else comes from its viewport.
    if (watched == &m_editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped before comparing, so exactly Ctrl and Alt must be held.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == (Qt::ControlModifier | Qt::AltModifier) && key->key() == Qt::Key_C) {
            copyTextStyle();
            // Consumed, so the editor never sees Ctrl+Alt+C.
            return true;
        }
        if (mods == (Qt::ControlModifier | Qt::AltModifier) && key->key() == Qt::Key_V) {
            pasteTextStyle();
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const QString text = key->text();
        const bool delimiter = text.size() == 1 && isLinkDelimiter(text.at(0));
        // On Enter or a delimiter (tab, line end, space, comma, semicolon), the word before the
        // caret is checked for an address before the key is inserted. The event then goes on to
        // the editor, so the key still types.
        if ((enter || delimiter) && m_session.CanEditCard()) {
            QTextCursor cursor = m_editor.textCursor();
            // With a selection the key replaces text, so no word ends at the caret and detection
            // is skipped.
            if (!cursor.hasSelection()) {
                detectUrlAndTerminate(cursor);
                // Set back because detectUrlAndTerminate gave the cursor the plain typing format;
                // the typed key then takes that format instead of the link's.
                m_editor.setTextCursor(cursor);
            }
        }
        return false;
    }
    if (watched != m_editor.viewport())
        return false;
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        // One wheel notch is 120 units, e.g. two notches up give steps 2 and a zoom of 6. Smaller
        // deltas round to 0 and are swallowed without zooming.
        const int steps = wheel->angleDelta().y() / 120;
        if (steps != 0)
            zoomBy(3 * steps);
        // Consumed even when steps is 0, so Ctrl+wheel never scrolls.
        return true;
    }
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        // A link's target wins over an attachment's file name. With neither, any shown tip is
        // hidden.
        QString hint = anchorAt(help->pos());
        if (hint.isEmpty())
            hint = CardAttachment::fileNameOf(attachmentAt(help->pos()));
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, m_editor.viewport());
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a plain left press on a link arms following; a press with modifiers stays an
        // ordinary editor press.
        m_pressedOnLink = mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier
            && !anchorAt(mouse->position().toPoint()).isEmpty();
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QString target = anchorAt(mouse->position().toPoint());
        // A click, not the end of a selection made by dragging.
        if (m_pressedOnLink && mouse->button() == Qt::LeftButton && !target.isEmpty()
            && !m_editor.textCursor().hasSelection()) {
            m_pressedOnLink = false;
            followLink(target);
            // Returning false lets the editor finish its own release handling.
            return false;
        }
        // Cleared on every release, so an old press never follows a later link.
        m_pressedOnLink = false;
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QString name = attachmentAt(mouse->position().toPoint());
        if (name.isEmpty())
            return false;
        // Consumed, so the editor does not also select a word at the attachment.
        openAttachment(name);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace brevann
