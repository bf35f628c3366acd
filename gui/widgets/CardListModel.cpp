/*
 * Presents the session's in-memory card list to Qt views. Each row's title, icon and tooltip are
 * read from m_session.view() when a view asks for them. Only the current card accepts a rename.
 * Dragged rows become newline-separated uids plus their titles as plain text. After the list
 * changes wholesale, rebuilt() makes views forget what they held.
 */
#include "gui/widgets/CardListModel.h"

#include <QIcon>
#include <QMimeData>
#include <QPixmap>

#include "gui/widgets/CardIcons.h"
#include "session/CardFileSession.h"

namespace brevann {

namespace {

// Built once on first use and shared by every row without an icon.
QIcon blankIcon()
{
    static const QIcon blank = [] {
        QPixmap empty(kListIconSize, kListIconSize);
        empty.fill(Qt::transparent);
        return QIcon(empty);
    }();
    return blank;
}

}  // namespace

CardListModel::CardListModel(CardFileSession& session, QObject* parent) : QAbstractListModel(parent), m_session(session)
{
}

int CardListModel::rowCount(const QModelIndex& parent) const
{
    // A list model has no children, so any valid parent has zero rows.
    return parent.isValid() ? 0 : m_session.view().count();
}

QVariant CardListModel::data(const QModelIndex& index, int role) const
{
    // A stale index past the end of a shorter list yields an empty value rather than reading
    // outside the list.
    if (!index.isValid() || index.row() >= m_session.view().count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_session.view().displayTitle(index.row());
    case Qt::DecorationRole: {
        if (!m_showIcons)
            return {};
        // cardIcon returns a null icon for -1 or any number outside the list, and blankIcon stands
        // in for it.
        const QIcon icon = cardIcon(m_session.view().at(index.row()).iconID);
        // A card without an icon keeps the icon's room, so all titles line up.
        return icon.isNull() ? blankIcon() : icon;
    }
    case Qt::ToolTipRole:
        return m_session.view().displayTitle(index.row());
    default:
        return {};
    }
}

Qt::ItemFlags CardListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    // Only the current card is renamed in place, and only when it may be edited.
    if (index.row() == m_session.currentRow() && m_session.CanEditCard())
        f |= Qt::ItemIsEditable;
    return f;
}

bool CardListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || index.row() != m_session.currentRow() || !m_session.CanEditCard())
        return false;
    // An unchanged title returns false without calling the session, so closing the editor
    // untouched renames nothing.
    if (value.toString() == m_session.view().displayTitle(index.row()))
        return false;
    return m_session.renameCurrentCard(value.toString());
}

QStringList CardListModel::mimeTypes() const
{
    return {QString::fromLatin1(kUidMimeType)};
}

QMimeData* CardListModel::mimeData(const QModelIndexList& indexes) const
{
    QStringList uids;
    // Rows outside the list are skipped here and in the titles loop with the same test, so the uid
    // lines and title lines match one for one.
    for (const QModelIndex& index : indexes)
        if (index.isValid() && index.row() < m_session.view().count())
            uids << m_session.view().rowUid(index.row());
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kUidMimeType), uids.join('\n').toUtf8());
    QStringList titles;
    for (const QModelIndex& index : indexes)
        if (index.isValid() && index.row() < m_session.view().count())
            titles << m_session.view().displayTitle(index.row());
    mime->setText(titles.join('\n'));
    return mime;
}

void CardListModel::setShowIcons(bool show)
{
    if (m_showIcons == show)
        return;
    m_showIcons = show;
    // On an empty model index(0) would be invalid, so no signal is sent; with 5 rows, rows 0 to 4
    // are repainted.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
}

void CardListModel::rebuilt()
{
    // Nothing sits between begin and end because the data lives in the session; the reset makes
    // views drop their selection and read rowCount again.
    beginResetModel();
    endResetModel();
}

}  // namespace brevann
