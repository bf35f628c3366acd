/*
 * Wraps a page in a frameless, resizable scroll area named after it, and shrinks and moves a
 * window into the available geometry of its screen, counting the window frame (or a title bar's
 * height before the window has a frame).
 */
#include "gui/widgets/ScreenFit.h"

#include <QApplication>
#include <QFrame>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace brevann {

QWidget* scrollingPage(QWidget* page)
{
    auto* area = new QScrollArea;
    area->setObjectName(page->objectName() + QStringLiteral("_scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    return area;
}

void fitToScreen(QWidget& window)
{
    // The screen under the window's centre comes first, then the window's own screen, then the
    // primary one; with none, the window is left as it is.
    QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
    if (!screen)
        screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Before the window is shown it has no frame yet: count a title bar.
    QSize frame = window.frameGeometry().size() - window.size();
    if (frame.isEmpty() || frame == QSize(0, 0))
        frame = QSize(0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight));
    // The minimum size wins over the screen, so a window whose minimum is larger than the
    // available area still overflows it.
    const QSize most = (available.size() - frame).expandedTo(window.minimumSize());
    const QSize size = window.size().boundedTo(most);
    if (size != window.size())
        window.resize(size);
    const QSize outer = size + frame;
    const int left =
        std::clamp(window.x(), available.left(), std::max(available.left(), available.right() + 1 - outer.width()));
    const int top =
        std::clamp(window.y(), available.top(), std::max(available.top(), available.bottom() + 1 - outer.height()));
    if (QPoint(left, top) != window.pos())
        window.move(left, top);
}

}  // namespace brevann
