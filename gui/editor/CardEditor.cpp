/*
 * Rich-text editor for the current card of a CardFileSession. showCard decodes the card's stored
 * body into the document with undo and change handling switched off. After that, changes made by
 * the user reach onContentsChanged, which puts the session into editing. The session calls back
 * through the registered flusher into writeInto, which encodes the document into a row. Keys,
 * paste, drop and edit() all ask refuseIfLocked before changing anything. Pictures pass through
 * applyPictureRule and become named resources of the document. m_loading silences the change
 * handling whenever the editor itself alters the document.
 */
#include "gui/editor/CardEditor.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "document/CardDocument.h"
#include "document/CardTextDocument.h"
#include "document/PictureRule.h"
#include "gui/editor/EditorTools.h"
#include "gui/editor/TableEditing.h"
#include "gui/editor/TableGridLines.h"
#include "gui/editor/TextFormatting.h"
#include "session/CardFileSession.h"
#include "session/Maintenance.h"
#include "session/Prompts.h"

namespace brevann {

namespace {

// Keys that change the document when the editor takes them.
bool isEditingKey(QKeyEvent* event)
{
    // Standard sequences are matched first, so each platform's own bindings for these actions
    // count as editing.
    static const QKeySequence::StandardKey editing[] = {QKeySequence::Paste,
                                                        QKeySequence::Cut,
                                                        QKeySequence::Undo,
                                                        QKeySequence::Redo,
                                                        QKeySequence::Delete,
                                                        QKeySequence::DeleteStartOfWord,
                                                        QKeySequence::DeleteEndOfWord,
                                                        QKeySequence::DeleteEndOfLine,
                                                        QKeySequence::DeleteCompleteLine,
                                                        QKeySequence::Backspace,
                                                        QKeySequence::InsertParagraphSeparator,
                                                        QKeySequence::InsertLineSeparator};
    for (auto key : editing)
        if (event->matches(key))
            return true;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // These keys count as editing only without Ctrl; bindings such as Ctrl+Backspace have
        // already been caught by the list above if the platform maps them.
        return !(event->modifiers() & Qt::ControlModifier);
    default:
        break;
    }
    const QString text = event->text();
    // Printable text typed without Ctrl, Alt or Meta counts as editing; for example, Shift+A gives
    // "A" and counts, while Ctrl+A does not.
    return !text.isEmpty() && text.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// By content, or by a picture extension: a damaged picture file must reach
// the picture rule and its message, not become a line of text.
bool isPictureFile(const QString& path)
{
    // imageFormat(path) judges the file by its content; the suffix check catches files whose
    // content cannot be read as a picture.
    return !QImageReader::imageFormat(path).isEmpty()
        || QImageReader::supportedImageFormats().contains(QFileInfo(path).suffix().toLower().toLatin1());
}

}  // namespace

CardEditor::CardEditor(CardFileSession& session, Prompts& prompts, QWidget* parent)
    : QTextEdit(parent), m_session(session), m_prompts(prompts)
{
    setObjectName("dbrv");
    // A card shows only its own pictures (see CardTextDocument).
    setDocument(new CardTextDocument(this));
    setAcceptRichText(true);
    setAutoFormatting(QTextEdit::AutoNone);
    // Each change to the document is sent to onContentsChanged, which filters out changes made
    // while loading.
    connect(document(), &QTextDocument::contentsChanged, this, &CardEditor::onContentsChanged);
    // The session calls this with a row whenever it needs the editor's pending text in that row.
    m_session.setEditFlusher([this](CardRow& row) { writeInto(row); });
    m_tools = new EditorTools(*this, session, prompts);
}

void CardEditor::showCard()
{
    // Silences onContentsChanged while the document is replaced.
    m_loading = true;
    const CardRow* card = m_session.currentCard();
    QTextDocument* doc = document();
    // Undo is off during loading, so the previous card's text can't be undone back into this card.
    doc->setUndoRedoEnabled(false);
    // A missing card or an empty body both give an empty document.
    if (!card || card->cardB.isEmpty()) {
        doc->clear();
    } else {
        try {
            CardDocument::decode(card->cardB).toTextDocument(*doc);
        } catch (const DocumentError& e) {
            // A body that fails to decode shows as empty, with the error message. Because the
            // document is then marked unmodified and the row's body is not null, writeInto leaves
            // that body as it is until the user edits.
            doc->clear();
            m_prompts.showError(e.text());
        }
    }
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
    moveCursor(QTextCursor::Start);
    m_loading = false;
    // Read-only state and the painter's cursor follow whether the freshly shown card can be
    // edited.
    updateEditable();
}

void CardEditor::updateEditable()
{
    const bool editable = m_session.CanEditCard();
    setReadOnly(!editable);
    // A locked card can still be read, selected and copied.
    setTextInteractionFlags(editable ? Qt::TextEditorInteraction
                                     : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The painter's cursor only while painting is possible.
    m_tools->updatePainterCursor();
}

void CardEditor::setGridLines(bool on)
{
    m_gridLines = on;
    viewport()->update();
}

void CardEditor::paintEvent(QPaintEvent* event)
{
    QTextEdit::paintEvent(event);
    if (!m_gridLines)
        return;
    QPainter painter(viewport());
    // Grid lines are drawn in document coordinates, so the painter is shifted back by the scroll
    // offsets.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    TableGridLines::paint(painter, *document());
}

void CardEditor::setCardColor(const QColor& color)
{
    QPalette p = palette();
    // An invalid colour restores the application's base colour.
    p.setColor(QPalette::Base, color.isValid() ? color : QApplication::palette().color(QPalette::Base));
    setPalette(p);
}

void CardEditor::writeInto(CardRow& row) const
{
    // An unmodified document is skipped, except when the row's body is still null.
    if (!document()->isModified() && !row.cardB.isNull())
        return;
    const CardDocument card = CardDocument::fromTextDocument(*document());
    // A card nobody wrote into keeps its empty (NULL) body.
    if (card.plainText.isEmpty() && card.pictures.isEmpty() && row.cardB.isNull())
        return;
    // Reached when the document was modified, or when the body was null and the document now has
    // text or pictures.
    row.cardB = card.encode();
}

void CardEditor::onContentsChanged()
{
    // Ignored while loading, while the session is busy with something else, and when there is no
    // current card.
    if (m_loading || m_session.state_current() != Activity::Idle || !m_session.currentCard())
        return;
    if (document()->isModified())
        m_session.editCurrentCard();
}

bool CardEditor::refuseIfLocked()
{
    if (m_session.CanEditCard())
        return false;
    // The message appears only when there is a card and the file is not read-only; both cases are
    // still refused.
    if (m_session.currentCard() && !m_session.isReadOnly())
        m_prompts.showError("Card locked");
    return true;
}

bool CardEditor::edit(const std::function<void(QTextCursor&)>& change)
{
    if (refuseIfLocked())
        return false;
    QTextCursor cursor = textCursor();
    // The edit block makes the whole change a single undo step.
    cursor.beginEditBlock();
    change(cursor);
    cursor.endEditBlock();
    setTextCursor(cursor);
    return true;
}

void CardEditor::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    emit focusEntered();
}

void CardEditor::insertMarker(CardRow& row, const QString& name)
{
    // The insertion is hidden from onContentsChanged; the document is then marked modified and
    // written straight into the given row.
    m_loading = true;
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    QTextCharFormat format = cursor.charFormat();
    format.setAnchor(true);
    format.setAnchorNames({name});
    // A word joiner carries the name: invisible, and kept by the document.
    cursor.insertText(QString(QChar(0x2060)), format);
    m_loading = false;
    document()->setModified(true);
    writeInto(row);
}

bool CardEditor::event(QEvent* event)
{
    // On X11 Qt's text editing takes Ctrl+K (delete to the end of the line)
    // and Ctrl+U (delete the line); here they are the hyperlink and
    // underline commands, so the editor lets them pass to the window.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only plain Ctrl+K and Ctrl+U are passed on; Ctrl+Shift+K still goes to the editor.
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_K || key->key() == Qt::Key_U)) {
            event->ignore();
            return false;
        }
    }
    return QTextEdit::event(event);
}

void CardEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F6) {
        emit focusFilterRequested();
        return;
    }
    // Left at the very start, with no selection, hands focus to the list instead of doing nothing.
    if (event->key() == Qt::Key_Left && event->modifiers() == Qt::NoModifier && !textCursor().hasSelection()
        && textCursor().atStart()) {
        emit focusListRequested();
        return;
    }
    // On a locked card, an editing key is consumed after the refusal, so nothing changes;
    // navigation keys still pass.
    if (isEditingKey(event) && refuseIfLocked()) {
        event->accept();
        return;
    }
    // Tab moves between the cells of a table (and adds a row at its end).
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && !(event->modifiers() & ~Qt::ShiftModifier)
        && textCursor().currentTable()) {
        QTextCursor cursor = textCursor();
        // Tab moves forward; Shift+Tab and Backtab move back.
        TableEditing::moveToCell(cursor, event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        setTextCursor(cursor);
        return;
    }
    // If the key added exactly one block, it split a paragraph, and dropCopiedPageBreak is applied
    // at the cursor in the new block.
    const int blocks = document()->blockCount();
    QTextEdit::keyPressEvent(event);
    if (document()->blockCount() == blocks + 1) {
        QTextCursor cursor = textCursor();
        TextFormatting::dropCopiedPageBreak(cursor);
    }
}

bool CardEditor::canInsertFromMimeData(const QMimeData* source) const
{
    // Accepting these lets picture files and images be dropped, even when QTextEdit would refuse
    // them.
    if (source->hasImage())
        return true;
    if (source->hasUrls())
        for (const QUrl& url : source->urls())
            if (url.isLocalFile() && isPictureFile(url.toLocalFile()))
                return true;
    return QTextEdit::canInsertFromMimeData(source);
}

void CardEditor::insertFromMimeData(const QMimeData* source)
{
    if (refuseIfLocked())
        return;
    // Set once any URL points at a local picture file, whether or not that file could be read.
    bool tried = false;
    if (source->hasUrls()) {
        for (const QUrl& url : source->urls()) {
            if (!url.isLocalFile() || !isPictureFile(url.toLocalFile()))
                continue;
            tried = true;
            QFile file(url.toLocalFile());
            if (!file.open(QIODevice::ReadOnly)) {
                m_prompts.showError(QStringLiteral("The picture %1 could not be read: %2")
                                        .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
                continue;
            }
            // The file suffix is passed as the format hint.
            insertPicture(file.readAll(), QFileInfo(file).suffix());
        }
        // A picture that failed has had its message; it never falls back to
        // being inserted as its file name.
        if (tried)
            return;
    }
    // An image that also carries HTML is left to QTextEdit, so the rich content is inserted
    // instead of a bare picture.
    if (source->hasImage() && !source->hasHtml()) {
        insertPicture(qvariant_cast<QImage>(source->imageData()));
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

void CardEditor::dropEvent(QDropEvent* event)
{
    // The drop is refused before QTextEdit sees it; refuseIfLocked then shows the message where it
    // applies.
    if (!m_session.CanEditCard()) {
        event->ignore();
        refuseIfLocked();
        return;
    }
    QTextEdit::dropEvent(event);
}

bool CardEditor::insertPicture(const QByteArray& bytes, const QString& formatHint)
{
    try {
        const CardPicture picture =
            applyPictureRule(bytes, formatHint, Maintenance::pictureOptionsOf(m_session.options()));
        // The picture is added as a resource before its name is inserted, so the image can be
        // resolved when it is drawn.
        CardDocument::addPicture(*document(), picture);
        textCursor().insertImage(picture.name);
        return true;
    } catch (const DocumentError& e) {
        m_prompts.showError(e.text());
        return false;
    }
}

void CardEditor::insertPicture(const QImage& image)
{
    // A null image is ignored without a message.
    if (image.isNull())
        return;
    try {
        const CardPicture picture = applyPictureRule(image, Maintenance::pictureOptionsOf(m_session.options()));
        CardDocument::addPicture(*document(), picture);
        textCursor().insertImage(picture.name);
    } catch (const DocumentError& e) {
        m_prompts.showError(e.text());
    }
}

}  // namespace brevann
