/*
 * Shows the card file's ten bookmarks in a fixed ten-row grid. Column 0 holds each row's bookmark
 * number, and column 1 holds the title of its card when that card is in the session's view. The
 * session's bookmark, list and file signals refill the titles. User clicks and cursor moves go to
 * the bookmark through the session. m_refreshing marks the page's own cursor and cell changes so
 * that rowChosen ignores them, and the context menu sets or clears the bookmark under the cursor.
 */
#include "gui/taskpanel/BookmarksPage.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

#include "session/CardFileSession.h"

namespace brevann {

namespace {

// This is also the modulus that maps rows to the numbers 1 to 9 and then 0.
constexpr int kRows = 10;

void setCellText(QTableWidget* grid, int row, int column, const QString& text, Qt::Alignment align)
{
    // An item is created on first use with the given alignment; later calls change only its text
    // and keep that alignment.
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(align | Qt::AlignVCenter);
        grid->setItem(row, column, item);
    }
    if (item->text() != text)
        item->setText(text);
}

}  // namespace

BookmarksPage::BookmarksPage(CardFileSession& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("pg_bookmarks"));
    setWindowTitle(QStringLiteral("Bookmarks"));

    m_grid = new QTableWidget(kRows, 2, this);
    m_grid->setObjectName(QStringLiteral("dbg_bookmarks"));
    // The number column is headed for the reader, not after its database column.
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Title")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    // The number column is fixed to the width of the "Nr" header plus padding; the title column
    // takes the rest.
    m_grid->setColumnWidth(0, m_grid->fontMetrics().horizontalAdvance(QStringLiteral("Nr")) + 24);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int row = 0; row < kRows; ++row)
        setCellText(m_grid, row, 0, QString::number(numberOfRow(row)), Qt::AlignCenter);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("pm_bookmarks"));
    m_setCurrent = m_menu->addAction(QStringLiteral("Set current card"), this, [this] {
        const int n = cursorNumber();
        if (n >= 0)
            m_session.setBookmark(n);
    });
    m_delete = m_menu->addAction(QStringLiteral("Delete"), this, [this] {
        const int n = cursorNumber();
        if (n >= 0)
            m_session.clearBookmark(n);
    });

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->addWidget(m_grid, 1);

    // A click goes to the row's bookmark even when the row is already current, which
    // currentCellChanged would not report.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { rowChosen(row); });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        // A mouse press moves the cursor too; the click (or, for the right
        // button, the context menu) decides what follows.
        if (row != previousRow && QGuiApplication::mouseButtons() == Qt::NoButton)
            rowChosen(row);
    });
    connect(m_grid, &QWidget::customContextMenuRequested, this, &BookmarksPage::showMenu);

    // A file opens with the cursor on the first row.
    connect(&m_session, &CardFileSession::fileOpened, this, &BookmarksPage::resetCursor);
    connect(&m_session, &CardFileSession::bookmarksChanged, this, &BookmarksPage::refresh);
    // The titles are looked up among the cards in view.
    connect(&m_session, &CardFileSession::listRebuilt, this, &BookmarksPage::refresh);
    connect(&m_session, &CardFileSession::fileChanged, this, &BookmarksPage::refresh);

    // The titles are filled before the cursor is placed; both run under m_refreshing, so building
    // the page goes to no card.
    refresh();
    resetCursor();
}

void BookmarksPage::resetCursor()
{
    // Set here, the cursor is never placed by the view itself (as it does
    // on the first focus), which would count as the user's move.
    m_refreshing = true;
    m_grid->setCurrentCell(0, 1);
    m_refreshing = false;
}

int BookmarksPage::numberOfRow(int row)
{
    // Example: row 0 gives (0+1)%10 = 1 and row 9 gives 10%10 = 0; rows outside 0..9 give -1.
    return row < 0 || row >= kRows ? -1 : (row + 1) % kRows;
}

int BookmarksPage::rowOfNumber(int number)
{
    // This is the inverse: number 1 gives (1+9)%10 = 0 and number 0 gives 9%10 = 9.
    return number < 0 || number >= kRows ? -1 : (number + kRows - 1) % kRows;
}

void BookmarksPage::refresh()
{
    // There are ten empty titles; rows with no bookmark, or whose card is not in view, stay empty.
    QStringList titles(kRows);
    const CardView& view = m_session.view();
    for (const CardFile::Bookmark& bookmark : m_session.bookmarks()) {
        const int row = rowOfNumber(bookmark.acNr);
        const int at = bookmark.uid.isEmpty() ? -1 : view.rowOfUid(bookmark.uid);
        if (row >= 0 && at >= 0)
            titles[row] = view.displayTitle(at);
    }
    m_refreshing = true;
    for (int row = 0; row < kRows; ++row)
        setCellText(m_grid, row, 1, titles[row], Qt::AlignLeft);
    m_refreshing = false;
}

int BookmarksPage::cursorNumber() const
{
    return numberOfRow(m_grid->currentRow());
}

void BookmarksPage::rowChosen(int row)
{
    const int n = numberOfRow(row);
    // Only the user's moves go anywhere, never the session's own.
    if (m_refreshing || n < 0 || m_session.state_current() != Activity::Idle || !m_session.isOpen())
        return;
    m_session.goToBookmark(n);
}

void BookmarksPage::showMenu(const QPoint& at)
{
    const QModelIndex index = m_grid->indexAt(at);
    // Right-clicking another row first moves the cursor there quietly, so the menu acts on that
    // row without going to its card.
    if (index.isValid() && index.row() != m_grid->currentRow()) {
        m_refreshing = true;
        m_grid->setCurrentCell(index.row(), index.column());
        m_refreshing = false;
    }
    // Both actions need an open, writable file and a cursor on a row; a click on empty space keeps
    // the previous row.
    const bool writable = m_session.isOpen() && !m_session.isReadOnly();
    const bool onRow = cursorNumber() >= 0;
    m_setCurrent->setEnabled(writable && onRow);
    m_delete->setEnabled(writable && onRow);
    // at is in viewport coordinates, as a scroll area reports it, so the viewport maps it to the
    // screen.
    m_menu->popup(m_grid->viewport()->mapToGlobal(at));
}

}  // namespace brevann
