#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "session/CardView.h"
#include "store/CardRow.h"

namespace brevann {

struct SessionContext;

// The cards in view: the shown group, the title filter and the sort, the
// current card with its full row, the selection and the selection kept
// aside while many cards change.
class CardViewState {
public:
    explicit CardViewState(SessionContext& ctx) : m_ctx(ctx) { }

    const CardView& view() const { return m_view; }
    int cardCount() const { return m_view.count(); }
    QString rowUid(int row) const { return m_view.rowUid(row); }

    QString groupUid() const { return m_groupUid; }
    // Changes the shown group without reading the list again.
    void setGroupUid(const QString& groupUid) { m_groupUid = groupUid; }
    void showGroup(const QString& groupUid);
    void loadView();
    void refreshCardList();
    // A card was stored, added (it joins the view: the "all" tab, or the
    // shown group it was just put in) or deleted: the list follows in place
    // and is never read again, then shows the current card as a rebuild does.
    void cardStored(const CardRow& row);
    void cardAdded(const CardRow& row);
    void cardsDeleted(const QSet<QString>& uids);
    // Forgets every card: the file is closed.
    void clear();

    QString filterText() const { return m_filterText; }
    void setFilterText(const QString& text);
    void applyTitleFilter();
    void clearFilter();
    void SetSort(const QString& field);
    // Sets the sort without reading the list: the caller reads it next.
    void presetSort(const QString& field, bool descending) { m_view.setSort(field, descending); }
    void setSortingFromOptions();

    // ----------------------------------------------------- the current card
    int currentRow() const { return m_currentRow; }
    QString currentUid() const { return m_currentRow >= 0 ? m_current.uid : QString(); }
    const CardRow* currentCard() const { return m_currentRow >= 0 ? &m_current : nullptr; }
    // The row the card commands change; valid while currentRow() >= 0.
    CardRow& current() { return m_current; }
    // No card is current any more (the list is read again afterwards).
    void forgetCurrent();
    bool hasPendingEdit() const { return m_pendingEdit; }
    void setPendingEdit(bool pending) { m_pendingEdit = pending; }
    // A locked current card may be edited until another card is shown.
    bool temporaryUnlocked() const { return m_temporaryUnlocked; }
    void setTemporaryUnlocked(bool unlocked) { m_temporaryUnlocked = unlocked; }

    bool goToRow(int row);
    // goToRow with the row then alone selected: a command moved to it, as
    // against the user extending the selection in the list.
    bool selectRow(int row);
    bool locateCardByUid(const QString& uid);
    bool goToCardInView(const QString& uid, bool clearSelection);
    bool goToCardByUid(const QString& uid);
    bool goToCardByTitle(const QString& title);
    // Makes the last used card current when the options ask for it.
    bool GoToStartupCard();

    // ------------------------------------------------------------ selection
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    void selectCurrentRow(bool clearSelection);
    QStringList selectedUids() const;  // in list order
    int selectedCount() const { return int(m_selected.size()); }
    void selectAllcards();

    QString stored_UID() const { return m_storedUid; }
    QString stored_gUID() const { return m_storedGroupUid; }
    QStringList stored_selCards() const { return m_storedSelection; }
    void storeSelectedCards();
    void restoreSelectedCards();

private:
    void loadCurrent();
    // The list was read or filtered again: the first row, or the row of the
    // card that was current, becomes current and alone selected.
    void showRowAfterRefill(int row);
    // The list changed under the current card: its row (or the nearest one
    // when it left) becomes current and alone selected.
    void showCurrentAfterChange(const QString& uid, int oldRow);

    SessionContext& m_ctx;
    CardView m_view;
    QString m_groupUid;
    QString m_filterText;
    int m_currentRow = -1;
    CardRow m_current;
    bool m_pendingEdit = false;
    bool m_temporaryUnlocked = false;
    QSet<QString> m_selected;
    QString m_storedUid;
    QString m_storedGroupUid;
    QStringList m_storedSelection;
};

}  // namespace brevann
