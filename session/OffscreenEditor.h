#pragma once

#include <QObject>
#include <QTextCursor>
#include <QTextDocument>

#include "document/CardTextDocument.h"
#include "session/FindReplace.h"

namespace brevann {

class CardFileSession;

// The card editor without a window: a document that follows the session's
// current card, makes the card pending when it changes and gives its body
// back when the session stores it. Searching and replacing run on it
// where no window is (the benchmarks, the tests).
class OffscreenEditor : public QObject {
    Q_OBJECT

public:
    explicit OffscreenEditor(CardFileSession& session, QObject* parent = nullptr);
    // The session no longer asks this editor for the document.
    ~OffscreenEditor() override;

    QTextDocument& document() { return m_document; }
    QTextCursor& caret() { return m_caret; }
    // The editor as FindReplace sees it.
    FindReplace::Editor findTarget();
    // Types text at the caret as a user would: refused on a card that may
    // not change.
    bool type(const QString& text);

private:
    void showCard();
    void onContentsChanged();

    CardFileSession& m_session;
    CardTextDocument m_document;
    QTextCursor m_caret{&m_document};
    bool m_loading = false;
};

}  // namespace brevann
