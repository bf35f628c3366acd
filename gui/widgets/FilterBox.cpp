/*
 * A line edit for the card title filter that turns certain keys into signals instead of editing.
 * Escape and both buttons inside the box ask for a clear, Enter reports itself, Down and F6 ask
 * for the list, and Ctrl+F1 asks for the task panel. Every other key edits normally. Its
 * right-click menu is Qt's standard one plus the checkable from-start action, exposed through
 * fromStartAction().
 */
#include "gui/widgets/FilterBox.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>

namespace brevann {

FilterBox::FilterBox(QWidget* parent) : QLineEdit(parent), m_fromStart(new QAction(tr("Match start of Title"), this))
{
    setObjectName("e_Filter");
    setPlaceholderText(tr("Filter titles"));
    m_fromStart->setObjectName("mi_filter_fromStart");
    m_fromStart->setCheckable(true);
    // The two buttons inside the box: both clear the filter.
    QAction* search = addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::LeadingPosition);
    search->setToolTip(tr("Clear Filter"));
    connect(search, &QAction::triggered, this, &FilterBox::clearRequested);
    QAction* clear = addAction(style()->standardIcon(QStyle::SP_LineEditClearButton), QLineEdit::TrailingPosition);
    clear->setToolTip(tr("Clear Filter"));
    connect(clear, &QAction::triggered, this, &FilterBox::clearRequested);
}

void FilterBox::keyPressEvent(QKeyEvent* event)
{
    // Handled keys return without reaching QLineEdit, so Escape, Enter, Down and F6 never change
    // the text or cursor.
    switch (event->key()) {
    case Qt::Key_Escape:
        emit clearRequested();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit enterPressed();
        return;
    case Qt::Key_Down:
    case Qt::Key_F6:
        emit focusListRequested();
        return;
    case Qt::Key_F1:
        if (event->modifiers() & Qt::ControlModifier) {
            emit taskPanelRequested();
            return;
        }
        // F1 without Ctrl falls through to the normal line-edit handling.
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void FilterBox::contextMenuEvent(QContextMenuEvent* event)
{
    // A fresh menu is built for each right click and deleted once exec returns. m_fromStart is
    // parented to the box, so it outlives the menu.
    QMenu* menu = createStandardContextMenu();
    menu->addSeparator();
    menu->addAction(m_fromStart);
    menu->exec(event->globalPos());
    delete menu;
}

}  // namespace brevann
