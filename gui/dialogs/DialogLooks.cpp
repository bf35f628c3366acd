#include "gui/dialogs/DialogLooks.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTreeView>
#include <QVariant>

namespace brevann {

namespace {

// The columns of the file dialog's detail view.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;
constexpr int kFileDialogWidth = 760;

}  // namespace

int captionRoom(const QWidget& window)
{
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    // Window managers draw the icon and three buttons about a line high each,
    // with some padding; eight lines covers the common themes.
    return metrics.horizontalAdvance(window.windowTitle()) + 8 * metrics.height();
}

void fitCaption(QMessageBox& box)
{
    // The box fixes its own size when shown, from its layout's minimum: a
    // spacer as wide as the caption needs takes part in that.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(captionRoom(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                  1, grid->columnCount());
}

namespace {

void fixNow(QWidget& window)
{
    window.ensurePolished();
    QLayout* layout = window.layout();
    if (layout) {
        // A layout that sets the window's limits itself would undo the fixed size.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        layout->activate();
    }
    const int width = qMax(qMax(window.sizeHint().width(), window.minimumWidth()), captionRoom(window));
    int height = window.sizeHint().height();
    if (layout && layout->hasHeightForWidth())
        height = layout->totalHeightForWidth(width);
    window.setFixedSize(width, qMax(height, window.minimumHeight()));
}

// Some dialogs build their layout only when shown: the size is fixed again
// then, before the window manager sees the window.
class FixOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            fixNow(*static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

void fixToContents(QWidget& window)
{
    fixNow(window);
    static const char watched[] = "brevannFixedOnShow";
    if (window.property(watched).toBool())
        return;
    window.setProperty(watched, true);
    window.installEventFilter(new FixOnShow(&window));
}

void fitFileDialog(QFileDialog& dialog)
{
    dialog.resize(qMax(dialog.sizeHint().width(), kFileDialogWidth), dialog.sizeHint().height());
    // Only Qt's own dialog has a detail view to arrange; a platform dialog
    // looks after itself.
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!details)
        return;
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = kSizeColumn; column <= kDateColumn; ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

}  // namespace brevann
