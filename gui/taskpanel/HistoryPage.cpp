/*
 * Shows the session's visit history as a one-column table, where row r holds history entry r + 1
 * and the current entry carries currentMarker() in its row header. refresh() fills the table when
 * it is built and again each time the session reports a history, list or file change. It reuses
 * existing items and rewrites only text that differs. Clicks and Enter both go through
 * rowChosen(), which asks the session to move to the entry. m_refreshing makes rowChosen() ignore
 * rows while a refill runs.
 */
#include "gui/taskpanel/HistoryPage.h"

#include <QHash>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "session/CardFileSession.h"

namespace brevann {

namespace {

// The titles of the cards in view among uids, found in one walk of the
// view (the history may be long and the view large).
QHash<QString, QString> titlesInView(const CardView& view, const QStringList& uids)
{
    // Each uid starts as a null string, meaning "not yet found"; uids never met in the view keep
    // it, and the grid shows them as empty text.
    QHash<QString, QString> titles;
    for (const QString& uid : uids)
        titles.insert(uid, QString());
    // Counts distinct uids, since duplicates collapse in the hash; for uids {a, b, a}, left is 2
    // and the walk stops once both are found.
    int left = int(titles.size());
    for (int row = 0; row < view.count() && left > 0; ++row) {
        const auto it = titles.find(view.rowUid(row));
        // The isNull test lets only the first view row with a given uid count, so left cannot drop
        // twice for one uid.
        if (it != titles.end() && it->isNull()) {
            *it = view.displayTitle(row);
            // A null title becomes an empty but non-null string, so the uid stays marked as found.
            if (it->isNull())
                *it = QLatin1String("");
            --left;
        }
    }
    return titles;
}

}  // namespace

HistoryPage::HistoryPage(CardFileSession& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("pg_history"));
    setWindowTitle(QStringLiteral("History"));

    m_grid = new QTableWidget(0, 1, this);
    m_grid->setObjectName(QStringLiteral("dbg_history"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Title")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows get a fixed height of the font height plus 6 pixels.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // The row header is widened to fit the marker plus 10 pixels, so marked and unmarked rows keep
    // one width.
    m_grid->verticalHeader()->setMinimumWidth(m_grid->fontMetrics().horizontalAdvance(currentMarker()) + 10);
    m_grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->verticalHeader()->setHighlightSections(false);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->addWidget(m_grid, 1);

    // Click and activation both lead to rowChosen(); its "already there" test keeps a click that
    // also activates from navigating twice.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { rowChosen(row); });
    connect(m_grid, &QTableWidget::cellActivated, this, [this](int row, int) { rowChosen(row); });

    connect(&m_session, &CardFileSession::historyChanged, this, &HistoryPage::refresh);
    // The titles are looked up among the cards in view.
    connect(&m_session, &CardFileSession::listRebuilt, this, &HistoryPage::refresh);
    connect(&m_session, &CardFileSession::fileChanged, this, &HistoryPage::refresh);

    refresh();
}

QString HistoryPage::currentMarker()
{
    return QStringLiteral("\u25B6");
}

void HistoryPage::refresh()
{
    const History& history = m_session.history();
    const QHash<QString, QString> titles = titlesInView(m_session.view(), history.uids());

    m_refreshing = true;
    // With no open file the grid is emptied, whatever the history still holds.
    const int count = m_session.isOpen() ? history.count() : 0;
    // Rows are changed in place: a click on a row refreshes the grid from
    // inside that row's own signal.
    m_grid->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        // History positions are 1-based: row 0 shows entry 1.
        const QString title = titles.value(history.uidAt(row + 1));
        QTableWidgetItem* item = m_grid->item(row, 0);
        if (!item) {
            item = new QTableWidgetItem;
            m_grid->setItem(row, 0, item);
        }
        // Text is set only when it differs, so unchanged rows are not rewritten on every refresh.
        if (item->text() != title)
            item->setText(title);
        const QString marker = row + 1 == history.current() ? currentMarker() : QString();
        QTableWidgetItem* header = m_grid->verticalHeaderItem(row);
        if (!header) {
            header = new QTableWidgetItem;
            m_grid->setVerticalHeaderItem(row, header);
        }
        if (header->text() != marker)
            header->setText(marker);
    }
    // Converts the 1-based current position to a row; with position 0 or one past the row count,
    // nothing is selected.
    const int current = history.current() - 1;
    if (current >= 0 && current < count) {
        m_grid->setCurrentCell(current, 0);
        m_grid->scrollToItem(m_grid->item(current, 0));
    } else {
        m_grid->clearSelection();
    }
    m_refreshing = false;
}

void HistoryPage::rowChosen(int row)
{
    // Also drops rows chosen during refresh(), which runs inside the click's own signal once the
    // session reports the history change.
    if (m_refreshing || row < 0 || row >= m_session.history().count())
        return;
    const History& history = m_session.history();
    // Already there: nothing to move (a click may also count as activation).
    if (row + 1 == history.current() && history.currentUid() == m_session.currentUid())
        return;
    m_session.goToHistoryEntry(row + 1);
}

}  // namespace brevann
