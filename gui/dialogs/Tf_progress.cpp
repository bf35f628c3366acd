/*
 * Creates and at once shows a small tool window with a text-less progress bar. The window is
 * parented to the top-level window of mainWindow and does not take focus when it appears.
 * setPosition moves the bar and can replace the caption, widening the window when the new caption
 * needs more room.
 */
#include "gui/dialogs/Tf_progress.h"

#include <QProgressBar>
#include <QVBoxLayout>

#include "gui/dialogs/DialogLooks.h"

namespace brevann {

Tf_progress::Tf_progress(QWidget* mainWindow, const QString& caption, int maximum)
    : QWidget(mainWindow ? mainWindow->window() : nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("f_progress"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(caption);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("pb"));
    m_bar->setTextVisible(false);
    // A maximum of 0 or less gives the range 0..0, which QProgressBar draws as a busy indicator.
    m_bar->setRange(0, qMax(maximum, 0));
    m_bar->setValue(0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    setMinimumWidth(360);
    fixToContents(*this);

    if (mainWindow) {
        const QRect frame = mainWindow->window()->frameGeometry();
        // Centres the window on the main window's frame; for example, a frame centred at (500,
        // 400) and a window of 360 by 60 give (320, 370).
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    // Paints at once, so the window is drawn before control goes back to a caller whose long run
    // may not return to the event loop.
    repaint();
}

void Tf_progress::setPosition(int value, const QString& caption)
{
    m_bar->setValue(value);
    // A step without a number leaves the caption as it was.
    if (!caption.isNull()) {
        setWindowTitle(caption);
        // The width only ever grows; a shorter caption keeps the current width.
        if (captionRoom(*this) > width())
            setFixedWidth(captionRoom(*this));
    }
}

}  // namespace brevann
