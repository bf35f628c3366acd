/*
 * Builds a page that lists every card icon in a wrapping icon grid, numbered from 1, and turns the
 * user's choice into setIconRequested signals. A double click or the set button sends the chosen
 * row, and the reset button sends -1. A check box mirrors a bound QAction's checked and enabled
 * state. Clicking the box triggers the action only when the two states differ, then reads the
 * action back so the box shows the command's real state.
 */
#include "gui/taskpanel/CardIconsPage.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/CardIcons.h"

namespace brevann {

CardIconsPage::CardIconsPage(QWidget* parent)
    : QWidget(parent),
      lv_cardIcons(new QListWidget(this)),
      b_setIcon(new QPushButton(QStringLiteral("Set  icon"), this)),
      b_resetIcon(new QPushButton(QStringLiteral("Reset  icon"), this)),
      chb_showCardIcons(new QCheckBox(QStringLiteral("Show card Icons"), this))
{
    setObjectName(QStringLiteral("pg_cardIcons"));
    setWindowTitle(QStringLiteral("Card icons"));
    lv_cardIcons->setObjectName(QStringLiteral("lv_cardIcons"));
    b_setIcon->setObjectName(QStringLiteral("b_setIcon"));
    b_resetIcon->setObjectName(QStringLiteral("b_resetIcon"));
    chb_showCardIcons->setObjectName(QStringLiteral("chb_showCardIcons"));

    lv_cardIcons->setViewMode(QListView::IconMode);
    lv_cardIcons->setMovement(QListView::Static);
    lv_cardIcons->setResizeMode(QListView::Adjust);
    lv_cardIcons->setWrapping(true);
    lv_cardIcons->setUniformItemSizes(true);
    lv_cardIcons->setSelectionMode(QAbstractItemView::SingleSelection);
    lv_cardIcons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv_cardIcons->setIconSize(QSize(16, 16));
    // Wide enough for "316" under the icon, with air between the columns.
    const QFontMetrics metrics = lv_cardIcons->fontMetrics();
    // The cell is at least 34 px wide, or the width of "0000" plus 8 px if that is wider, and tall
    // enough for the 16 px icon, one text line and 8 px. For example, if "0000" is 30 px wide the
    // cell is max(34, 38) = 38 px wide.
    lv_cardIcons->setGridSize(
        QSize(qMax(34, metrics.horizontalAdvance(QStringLiteral("0000")) + 8), 16 + metrics.height() + 8));
    for (int i = 0; i < cardIconCount(); ++i) {
        // Row i shows cardIcon(i) labelled i + 1, so row 0 reads "1"; the row index, not the
        // label, is the number sent with setIconRequested.
        auto* item = new QListWidgetItem(cardIcon(i), QString::number(i + 1));
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        lv_cardIcons->addItem(item);
    }

    // Nothing is selected yet; the selection handler below enables the button once a row is
    // selected.
    b_setIcon->setEnabled(false);
    connect(lv_cardIcons, &QListWidget::itemSelectionChanged, this,
            [this] { b_setIcon->setEnabled(!lv_cardIcons->selectedItems().isEmpty()); });
    connect(lv_cardIcons, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit setIconRequested(lv_cardIcons->row(item)); });
    connect(b_setIcon, &QPushButton::clicked, this, &CardIconsPage::requestChosenIcon);
    // -1 asks for the icon to be removed.
    connect(b_resetIcon, &QPushButton::clicked, this, [this] { emit setIconRequested(-1); });
    // clicked fires only for the user's clicks, not for setChecked in showActionState, so syncing
    // the box cannot feed back into the action.
    connect(chb_showCardIcons, &QCheckBox::clicked, this, &CardIconsPage::checkBoxClicked);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(b_setIcon);
    buttons->addWidget(b_resetIcon);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lv_cardIcons, 1);
    layout->addLayout(buttons);
    layout->addWidget(chb_showCardIcons);
}

void CardIconsPage::setListBackground(const QColor& colour)
{
    QPalette palette = lv_cardIcons->palette();
    palette.setColor(QPalette::Base, colour);
    // Keep the numbers readable on a dark card list.
    palette.setColor(QPalette::Text, colour.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black));
    lv_cardIcons->setPalette(palette);
}

void CardIconsPage::setShowIconsAction(QAction* action)
{
    // Drops every connection from the previous action to this page, so a command that is no longer
    // bound stops moving the box; the QPointer reads null if that action has been destroyed.
    if (showIconsAction)
        disconnect(showIconsAction, nullptr, this, nullptr);
    showIconsAction = action;
    if (action) {
        connect(action, &QAction::changed, this, &CardIconsPage::showActionState);
        connect(action, &QAction::toggled, this, &CardIconsPage::showActionState);
    }
    // Syncs the box at once; with nullptr it returns early and the box keeps its last state.
    showActionState();
}

void CardIconsPage::requestChosenIcon()
{
    // SingleSelection allows at most one selected item, so the first is the chosen one.
    const QList<QListWidgetItem*> chosen = lv_cardIcons->selectedItems();
    if (!chosen.isEmpty())
        emit setIconRequested(lv_cardIcons->row(chosen.first()));
}

void CardIconsPage::showActionState()
{
    if (!showIconsAction)
        return;
    chb_showCardIcons->setChecked(showIconsAction->isChecked());
    chb_showCardIcons->setEnabled(showIconsAction->isEnabled());
}

void CardIconsPage::checkBoxClicked(bool checked)
{
    // trigger toggles the checkable action, whose toggled signal re-syncs the box; the comparison
    // keeps a click that already matches the action from toggling it back.
    if (showIconsAction && showIconsAction->isChecked() != checked)
        showIconsAction->trigger();
    // A disabled or unbindable command leaves the box as the command is.
    showActionState();
}

}  // namespace brevann
