/*
 * Keeps a text document in step with the session's current card and feeds edits back. A card
 * change reloads the document, and a content change makes the session edit the card. The session's
 * edit flusher writes the document's encoded body into the row it stores. The caret is the cursor
 * that typing and find-and-replace work through.
 */
#include "session/OffscreenEditor.h"

#include "document/CardDocument.h"
#include "session/CardFileSession.h"

namespace brevann {

OffscreenEditor::OffscreenEditor(CardFileSession& session, QObject* parent) : QObject(parent), m_session(session)
{
    connect(&m_session, &CardFileSession::currentCardChanged, this, &OffscreenEditor::showCard);
    connect(&m_document, &QTextDocument::contentsChanged, this, &OffscreenEditor::onContentsChanged);
    // Only a modified document replaces the row's body, so a stored card keeps its bytes when
    // nothing was typed.
    m_session.setEditFlusher([this](CardRow& row) {
        if (m_document.isModified())
            row.cardB = CardDocument::fromTextDocument(m_document).encode();
    });
    showCard();
}

OffscreenEditor::~OffscreenEditor()
{
    // The flusher captures this, so it is removed before the editor goes away.
    m_session.setEditFlusher({});
}

FindReplace::Editor OffscreenEditor::findTarget()
{
    return {.cursor = [this] { return m_caret; }, .select = [this](const QTextCursor& c) { m_caret = c; }};
}

bool OffscreenEditor::type(const QString& text)
{
    if (!m_session.CanEditCard())
        return false;
    m_caret.insertText(text);
    return true;
}

void OffscreenEditor::showCard()
{
    // The flag keeps the clear and the decode below from being taken as user edits.
    m_loading = true;
    const CardRow* card = m_session.currentCard();
    m_document.clear();
    if (card && !card->cardB.isEmpty()) {
        try {
            CardDocument::decode(card->cardB).toTextDocument(m_document);
        } catch (const DocumentError&) {
            // A body that fails to decode shows as an empty document.
            m_document.clear();
        }
    }
    // The document is marked unmodified after loading, so the flusher leaves the body alone until
    // something is typed.
    m_document.setModified(false);
    m_caret = QTextCursor(&m_document);
    m_loading = false;
}

void OffscreenEditor::onContentsChanged()
{
    if (m_loading || m_session.state_current() != Activity::Idle || !m_session.currentCard())
        return;
    if (m_document.isModified())
        m_session.editCurrentCard();
}

}  // namespace brevann
