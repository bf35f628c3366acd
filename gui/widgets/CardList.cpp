#include "gui/widgets/CardList.h"

#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>

#include "gui/widgets/CardListModel.h"
#include "gui/widgets/ListGridLines.h"
#include "session/CardFileSession.h"

namespace brevann {

CardList::CardList(CardFileSession& session, QWidget* parent)
    : QListView(parent), m_session(session), m_model(new CardListModel(session, this))
{
    setObjectName("lv");
    setModel(m_model);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformItemSizes(true);
    // Card icons are small pictograms beside the title.
    setIconSize(QSize(kListIconSize, kListIconSize));
    // All rows laid out at once (cheap with uniform sizes): a row beyond a
    // first batch could not be scrolled to until later batches were done.
    setLayoutMode(QListView::SinglePass);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    // A card made current by a single move shows at once; while a run goes
    // on (the list may be half read) and after selection changes, which
    // come one row at a time, the view catches up once the run is over.
    connect(&m_session, &CardFileSession::currentCardChanged, this, [this] {
        if (m_session.state_current() == Activity::Idle)
            syncFromSession();
        else
            scheduleSync();
    });
    for (auto signal : {&CardFileSession::selectionChanged, &CardFileSession::listRebuilt})
        connect(&m_session, signal, this, &CardList::scheduleSync);
}

bool CardList::gridLines() const
{
    return hasListGridLines(*this);
}

void CardList::setGridLines(bool on)
{
    setListGridLines(*this, on);
}

void CardList::scheduleSync()
{
    if (m_syncScheduled)
        return;
    m_syncScheduled = true;
    QMetaObject::invokeMethod(this, &CardList::runScheduledSync, Qt::QueuedConnection);
}

void CardList::runScheduledSync()
{
    m_syncScheduled = false;
    // A run that opens a dialog lets this in before its list is complete;
    // the view follows when the run is over.
    if (m_session.state_current() != Activity::Idle) {
        QTimer::singleShot(50, this, &CardList::scheduleSync);
        return;
    }
    syncFromSession();
}

QItemSelection CardList::sessionSelection() const
{
    QItemSelection selection;
    const int count = m_model->rowCount();
    const int current = m_session.currentRow();
    // Mostly the current card alone: no walk over a long list.
    if (m_session.GetSelectedCardsCount() == 1 && current >= 0 && current < count && m_session.isRowSelected(current)) {
        selection.select(m_model->index(current), m_model->index(current));
        return selection;
    }
    if (m_session.GetSelectedCardsCount() == 0)
        return selection;
    int start = -1;
    for (int row = 0; row <= count; ++row) {
        const bool selected = row < count && m_session.isRowSelected(row);
        if (selected && start < 0)
            start = row;
        if (!selected && start >= 0) {
            selection.select(m_model->index(start), m_model->index(row - 1));
            start = -1;
        }
    }
    return selection;
}

namespace {

// The rows of a selection as sorted, merged runs, so that two selections
// of the same rows compare equal however their ranges were made.
QList<QPair<int, int>> rowRuns(const QItemSelection& selection)
{
    QList<QPair<int, int>> runs;
    for (const QItemSelectionRange& range : selection)
        runs.append({range.top(), range.bottom()});
    std::sort(runs.begin(), runs.end());
    QList<QPair<int, int>> merged;
    for (const auto& run : runs) {
        if (!merged.isEmpty() && run.first <= merged.last().second + 1)
            merged.last().second = qMax(merged.last().second, run.second);
        else
            merged.append(run);
    }
    return merged;
}

}  // namespace

void CardList::syncFromSession()
{
    const QScopedValueRollback syncing(m_syncing, true);
    const int current = m_session.currentRow();
    const QModelIndex currentIndex =
        current >= 0 && current < m_model->rowCount() ? m_model->index(current) : QModelIndex();
    const QItemSelection wanted = sessionSelection();
    if (currentIndex.isValid() && selectionModel()->currentIndex() != currentIndex)
        selectionModel()->setCurrentIndex(currentIndex, QItemSelectionModel::NoUpdate);
    if (rowRuns(selectionModel()->selection()) != rowRuns(wanted))
        selectionModel()->select(wanted, QItemSelectionModel::ClearAndSelect);
    if (currentIndex.isValid())
        scrollTo(currentIndex);
}

void CardList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    if (m_syncing || m_session.state_current() != Activity::Idle || !current.isValid())
        return;
    m_session.goToRow(current.row());
}

void CardList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QListView::selectionChanged(selected, deselected);
    if (m_syncing || m_session.state_current() != Activity::Idle)
        return;
    for (const QItemSelectionRange& range : deselected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            m_session.setRowSelected(row, false);
    for (const QItemSelectionRange& range : selected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            m_session.setRowSelected(row, true);
}

void CardList::keyPressEvent(QKeyEvent* event)
{
    const bool editing = state() == QAbstractItemView::EditingState;
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!editing && !(mods & Qt::AltModifier)) {
            emit focusEditorRequested();
            return;
        }
        break;
    case Qt::Key_F6:
        emit focusEditorRequested();
        return;
    case Qt::Key_Up:
        if (!editing && mods == Qt::ControlModifier) {
            emit firstRequested();
            return;
        }
        break;
    case Qt::Key_Down:
        if (!editing && mods == Qt::ControlModifier) {
            emit lastRequested();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (!editing) {
            emit deleteRequested();
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void CardList::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList rows = selectedIndexes();
    if (rows.isEmpty())
        return;
    QMimeData* mime = m_model->mimeData(rows);
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // One card or several: the cursor says which.
    const QString label =
        rows.size() == 1 ? m_model->data(rows.first(), Qt::DisplayRole).toString() : tr("%1 cards").arg(rows.size());
    QFontMetrics fm(font());
    QPixmap pixmap(fm.horizontalAdvance(label) + 12, fm.height() + 6);
    pixmap.fill(palette().color(QPalette::Highlight));
    {
        QPainter p(&pixmap);
        p.setPen(palette().color(QPalette::HighlightedText));
        p.drawText(pixmap.rect(), Qt::AlignCenter, label);
    }
    drag->setPixmap(pixmap);
    drag->exec(supportedActions & Qt::CopyAction ? Qt::CopyAction : supportedActions, Qt::CopyAction);
}

}  // namespace brevann
