#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "document/StyleTemplate.h"
#include "store/CardRow.h"

namespace brevann {

class CardViewState;
struct SessionContext;

// Changes of cards: the pending edit of the current card, storing a row,
// adding, cloning, renaming, locking, deleting, and the bulk changes of
// the selected cards.
class CardCommands {
public:
    CardCommands(SessionContext& ctx, CardViewState& view) : m_ctx(ctx), m_view(view) { }

    bool CanEditCard() const;
    bool IscardLocked() const;
    // The unlock button: the current card may be edited until another card
    // is shown.
    void unlockTemporarily();

    CardRow* editCurrentCard();
    void postPendingEdit();
    void setEditFlusher(std::function<void(CardRow&)> flusher) { m_flusher = std::move(flusher); }
    bool renameCurrentCard(const QString& title);
    bool SetCardLocked(bool lock);
    bool storeCard(CardRow& row, bool newUid);
    bool AddNewCard(const QString& title, const QString& plainText);
    // The text and paragraph style new cards are stored with; without one a
    // new card starts with no body at all.
    void setNewCardStyle(std::optional<StyleTemplate> style) { m_newCardStyle = std::move(style); }
    const std::optional<StyleTemplate>& newCardStyle() const { return m_newCardStyle; }
    bool CloneCurrCard(const QString& newTitle);

    void DeleteSelectedCards();
    // The Delete key asks nothing: in a group it removes the selected cards
    // from the group, on "all" it deletes them.
    void deleteKeyPressed();

    void setCardsColor(int color);
    void removeCardsColor();
    void setCardsIcon(int icon);
    void SetCardsLocked(bool lock);

private:
    // Busy mode, one transaction, the selection kept: change answers whether
    // it changed the card.
    void changeSelectedCards(const std::function<bool(CardRow&)>& change);
    // Reads each of these cards of the view in one transaction, one progress
    // step a card; what visit writes stays, also when a later card fails.
    void forEachCardInView(const QStringList& uids, const std::function<void(int row, CardRow& card)>& visit);

    SessionContext& m_ctx;
    CardViewState& m_view;
    std::function<void(CardRow&)> m_flusher;
    std::optional<StyleTemplate> m_newCardStyle;
};

}  // namespace brevann
