#include "gui/widgets/BalloonHint.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace brevann {

namespace {

// Hint texts carry Windows line breaks and end with blank lines that only
// served as padding; on screen a break is a break and the padding is the
// balloon's margin.
QString displayText(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    while (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    return shown;
}

}  // namespace

BalloonHint::BalloonHint(const QString& title, const QString& text, QWidget* parent)
    : QLabel(parent), m_title(title), m_text(text)
{
    const int size = 16;
    setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size, size));
    setFixedSize(size + 4, size + 4);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::WhatsThisCursor);
    setAccessibleName(title);
    setAccessibleDescription(displayText(text));

    // A tool-tip window owned by the icon, so it goes away with it and never
    // takes the focus from the control the user is working in.
    auto* balloon = new QFrame(this, Qt::ToolTip | Qt::FramelessWindowHint);
    balloon->setObjectName(QStringLiteral("balloon"));
    balloon->setAttribute(Qt::WA_ShowWithoutActivating);
    balloon->setFrameShape(QFrame::Box);
    balloon->setAutoFillBackground(true);
    balloon->setForegroundRole(QPalette::ToolTipText);
    balloon->setBackgroundRole(QPalette::ToolTipBase);
    QPalette p = balloon->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
    balloon->setPalette(p);

    auto* icon = new QLabel(balloon);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    auto* heading = new QLabel(title, balloon);
    heading->setObjectName(QStringLiteral("balloonTitle"));
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* body = new QLabel(displayText(text), balloon);
    body->setObjectName(QStringLiteral("balloonText"));
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    // Each line of the hint on one line where a small screen allows it.
    int longest = 0;
    for (const QString& line : body->text().split(QLatin1Char('\n')))
        longest = qMax(longest, body->fontMetrics().horizontalAdvance(line));
    body->setMinimumWidth(qMin(longest + 2, 480));

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(icon);
    top->addWidget(heading, 1);
    auto* column = new QVBoxLayout(balloon);
    column->setContentsMargins(8, 6, 8, 8);
    column->setSpacing(4);
    column->addLayout(top);
    column->addWidget(body);
    m_balloon = balloon;
}

bool BalloonHint::isBalloonShown() const
{
    return m_balloon->isVisible();
}

void BalloonHint::showBalloon()
{
    m_balloon->adjustSize();
    QPoint at = mapToGlobal(QPoint(width() / 2, height() + 2));
    // Keep the balloon on the screen the icon is on.
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        const QSize size = m_balloon->size();
        if (at.x() + size.width() > area.right())
            at.setX(qMax(area.left(), area.right() - size.width()));
        if (at.y() + size.height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - size.height() - 2);
    }
    m_balloon->move(at);
    m_balloon->show();
}

void BalloonHint::hideBalloon()
{
    m_balloon->hide();
}

void BalloonHint::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    showBalloon();
}

void BalloonHint::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    hideBalloon();
}

void BalloonHint::hideEvent(QHideEvent* event)
{
    // A page switched away under the mouse gets no leave event.
    hideBalloon();
    QLabel::hideEvent(event);
}

}  // namespace brevann
