#pragma once

#include <QString>
#include <QTextCursor>
#include <functional>

class QTextDocument;

#include "session/TextFinder.h"

namespace brevann {

class CardFileSession;

// Find and Replace through the cards of the list, starting in the card the
// editor shows. The shown card is searched in the editor as it stands, its
// pending edit included; the cards after it are searched in their stored
// plain text, and only the card found is opened in the editor, so the shown
// card is never reloaded or stored by the search itself (moving to the card
// found stores it, as any move does).
class FindReplace {
public:
    // The shown card's editor: its caret or selection, and how a selection
    // is made there (selected and scrolled into view).
    struct Editor {
        std::function<QTextCursor()> cursor;
        std::function<void(const QTextCursor&)> select;
    };

    static inline const QString kNotFoundInCard = QStringLiteral("Not found in card. Search in other cards?");
    static inline const QString kSearchComplete = QStringLiteral("Search complete. Go to first card?");

    explicit FindReplace(CardFileSession& session) : m_session(session) { }

    void setEditor(Editor editor) { m_editor = std::move(editor); }
    // Called with true before and false after the search through the other
    // cards (the window shows the busy cursor meanwhile).
    void setBusyHook(std::function<void(bool)> busy) { m_busy = std::move(busy); }
    // A search through the other cards shows its progress once it has run
    // this long (Prompts::kProgressAfterMs unless set).
    void setProgressAfterMs(int ms) { m_progressAfterMs = ms; }

    // Whether a miss in the shown card goes on in the other cards without
    // asking; one flag for each dialog, set by the answers to the questions
    // and kept while the program runs.
    bool findFlag() const { return m_findFlag; }
    bool replaceFlag() const { return m_replaceFlag; }

    // The find dialog's Find Next: true when an occurrence is selected.
    bool findNext(const QString& text, FindOptions options) { return searchOn(text, options, m_findFlag); }
    // The replace dialog's Find Next.
    bool replaceFindNext(const QString& text, FindOptions options) { return searchOn(text, options, m_replaceFlag); }
    // Replaces the selection when it is the text (any case), then finds the
    // next occurrence. A locked card refuses with "Card locked".
    bool replaceOne(const QString& text, const QString& replacement, FindOptions options);
    // Replaces every occurrence from the caret on, card by card, until the
    // user declines to start again at the first card; the number replaced.
    int replaceAll(const QString& text, const QString& replacement, FindOptions options);

    // Replaces every occurrence in the document, each search going on after
    // the last replacement; the number replaced.
    static int replaceInDocument(QTextDocument& document, const TextFinder& finder, const QString& replacement);

private:
    bool searchOn(const QString& text, FindOptions options, bool& flag);
    bool findInEditor(const TextFinder& finder);
    // The first list row after the current one whose stored body holds the
    // text; -1 when none.
    int nextRowWithText(const TextFinder& finder);
    // Replaces the selection; false (after "Card locked", once per card in
    // a Replace All) when the card may not change.
    bool replaceSelection(QTextCursor& cursor, const QString& replacement);

    CardFileSession& m_session;
    Editor m_editor;
    std::function<void(bool)> m_busy;
    int m_progressAfterMs = -1;
    bool m_findFlag = false;
    bool m_replaceFlag = false;
    // While a Replace All runs: the locked card already reported, and the count.
    bool m_replacingAll = false;
    QString m_refusedUid;
    int m_replaced = 0;
};

}  // namespace brevann
