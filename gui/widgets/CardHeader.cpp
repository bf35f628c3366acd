/*
 * Shows a card title as a read-only QTextDocument laid out in the look of a header style template,
 * with an optional unlock button at the trailing end of the band. Each setter stores its value and
 * calls updateHeader, which has HeaderDocument fill the document, recolours the button, refits the
 * fixed height and repositions the button before repainting; resizes only refit and reposition.
 * The text width is the widget width less the room the visible button takes, and that one width
 * drives the height, the painting and heightForWidth. bandHeight and paintBand are static and take
 * the document, style and palette as arguments instead of reading the widget.
 */
#include "gui/widgets/CardHeader.h"

#include <QAbstractTextDocumentLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolButton>

#include <cmath>
#include <memory>

#include "document/ColorConvert.h"
#include "document/HeaderDocument.h"
#include "store/StoredText.h"

namespace brevann {

namespace {

// The space between the title and the unlock button.
constexpr int kUnlockGap = 4;

// A closed padlock in the given colour: no style on Linux ships one, and a
// theme icon may be missing.
QIcon lockIcon(const QColor& color)
{
    // A theme icon wins whenever the platform has one; only then is the colour ignored.
    const QIcon themed = QIcon::fromTheme(QStringLiteral("object-locked"));
    if (!themed.isNull())
        return themed;
    QIcon icon;
    // Three sizes so QIcon can pick a sharp pixmap instead of scaling one.
    for (int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The drawing uses a 16-unit grid; at size 24, s is 1.5 and the shackle pen is 2.4 pixels
        // wide.
        const qreal s = size / 16.0;
        QPen pen(color, 1.6 * s);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPainterPath shackle;
        shackle.moveTo(5 * s, 7.5 * s);
        shackle.lineTo(5 * s, 5 * s);
        shackle.arcTo(QRectF(5 * s, 2 * s, 6 * s, 6 * s), 180, -180);
        shackle.lineTo(11 * s, 7.5 * s);
        p.drawPath(shackle);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(3 * s, 7 * s, 10 * s, 8 * s), 1.5 * s, 1.5 * s);
        // The keyhole, cut out so the icon reads on any background.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.drawEllipse(QPointF(8 * s, 10.3 * s), 1.2 * s, 1.2 * s);
        p.drawRect(QRectF(7.5 * s, 10.5 * s, 1 * s, 2.5 * s));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A single default-constructed style that lives for the whole program, so style() can return a
// reference in both of its cases.
const HeaderStyle& defaultStyle()
{
    static const HeaderStyle style;
    return style;
}

}  // namespace

CardHeader::CardHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rv_header"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The document is filled by HeaderDocument::prepare, never edited through it, so no undo
    // history is kept.
    document_.setUndoRedoEnabled(false);

    unlock_ = new QToolButton(this);
    unlock_->setObjectName(QStringLiteral("b_tempunlock"));
    unlock_->setText(QStringLiteral("Unlock"));
    unlock_->setToolTip(QStringLiteral("Edit this locked card until another card is shown"));
    unlock_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    unlock_->setAutoRaise(true);
    unlock_->setCursor(Qt::PointingHandCursor);
    // Hidden until setUnlockVisible(true); unlockAreaWidth and placeUnlockButton go by
    // unlockVisible_, not by the button's own visibility.
    unlock_->hide();
    connect(unlock_, &QToolButton::clicked, this, &CardHeader::unlockClicked);

    // Builds the document and fixes the height once, so the header has its size before it is first
    // shown.
    updateHeader();
}

void CardHeader::setTitle(const QString& storedTitle)
{
    shownTitle_ = shownText(storedTitle);
    updateHeader();
}

void CardHeader::setTemplates(const HeaderStyles* templates)
{
    templates_ = templates;
    updateHeader();
}

void CardHeader::setStyleNumber(int number)
{
    styleNumber_ = number;
    updateHeader();
}

const HeaderStyle& CardHeader::style() const
{
    // An unknown number falls back to the default style here as well, although updateHeader
    // normally resets it to 0 first.
    if (templates_ && templates_->isValidNumber(styleNumber_))
        return templates_->at(styleNumber_);
    return defaultStyle();
}

void CardHeader::setTitleDirection(Qt::LayoutDirection direction)
{
    direction_ = direction;
    updateHeader();
}

void CardHeader::setUnlockVisible(bool visible)
{
    unlockVisible_ = visible;
    unlock_->setVisible(visible);
    // The button takes room from the title, which may wrap differently now.
    adjustHeaderHeight();
    placeUnlockButton();
    update();
}

void CardHeader::updateHeader()
{
    // Without a template list only number 0, the default, counts as known; for example
    // setStyleNumber(3) with no templates becomes 0 and emits styleNumberAdjusted(0). This check
    // also runs after setTemplates, so a number the new list lacks is reset.
    const bool known = templates_ ? templates_->isValidNumber(styleNumber_) : styleNumber_ == 0;
    if (!known) {
        styleNumber_ = 0;
        emit styleNumberAdjusted(0);
    }
    // The document comes first because the button colours and the height below all read it or the
    // style it was built from.
    HeaderDocument::prepare(document_, shownTitle_, style(), direction_, palette());
    styleUnlockButton();
    // The height is fitted before the button is placed, since the button is centred in that
    // height.
    adjustHeaderHeight();
    placeUnlockButton();
    update();
}

void CardHeader::adjustHeaderHeight()
{
    // bandHeight sets the document's text width as it measures, so this also re-wraps the shown
    // title.
    const int h = bandHeight(document_, style(), textWidthFor(width()));
    // setFixedHeight tells the layout itself when the height changes.
    if (h != height() || minimumHeight() != h || maximumHeight() != h)
        setFixedHeight(h);
}

QSize CardHeader::sizeHint() const
{
    // 200 stands in as width before the widget has been laid out.
    const int w = qMax(width(), 200);
    return {w, heightForWidth(w)};
}

QSize CardHeader::minimumSizeHint() const
{
    // The button area, padding on both sides and at least 20 pixels left for the text.
    return {unlockAreaWidth() + 2 * style().padding + 20, heightForWidth(width())};
}

int CardHeader::heightForWidth(int width) const
{
    // At the current width the shown document is already laid out for this width, so it is
    // measured in place.
    if (width == this->width())
        return bandHeight(const_cast<QTextDocument&>(document_), style(), textWidthFor(width));
    // Another width: measure on a copy so the shown layout stays as it is.
    std::unique_ptr<QTextDocument> copy(document_.clone());
    return bandHeight(*copy, style(), textWidthFor(width));
}

int CardHeader::bandHeight(QTextDocument& document, const HeaderStyle& style, qreal textWidth)
{
    // Never below 1, which keeps the document wrapping at a real width.
    document.setTextWidth(qMax<qreal>(textWidth, 1));
    const int border = style.hasBorder() ? style.borderWidth : 0;
    // Rounded up so a fractional line is not cut: 23.4 with a 2 pixel border gives 26.
    return static_cast<int>(std::ceil(document.size().height())) + border;
}

void CardHeader::paintBand(QPainter& painter, const QRect& rect, const QRect& textRect, const QTextDocument& document,
                           const HeaderStyle& style, const QPalette& palette)
{
    painter.save();
    // The whole band is filled first; the border then covers its bottom rows, e.g. rect height 26
    // and border 2 paints rows 24 and 25.
    painter.fillRect(rect, HeaderDocument::background(style, palette));
    if (style.hasBorder()) {
        const QColor border = colorFromWindows(style.borderColor);
        painter.fillRect(QRect(rect.left(), rect.bottom() - style.borderWidth + 1, rect.width(), style.borderWidth),
                         border);
    }
    // Clipped so text taller than the band cannot spill; the translation puts the document's
    // origin at the text rectangle.
    painter.setClipRect(rect);
    painter.translate(textRect.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette;
    // The layout draws with the Text role, so the template's text colour goes there.
    context.palette.setColor(QPalette::Text, HeaderDocument::textColor(style, palette));
    context.clip = QRectF(0, 0, textRect.width(), textRect.height());
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

void CardHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The text keeps to the leading side; visualRect mirrors it to the right end when the widget
    // runs right to left, leaving the button area on the left.
    const int textWidth = textWidthFor(width());
    QRect textRect(0, 0, textWidth, height());
    textRect = QStyle::visualRect(layoutDirection(), rect(), textRect);
    paintBand(painter, rect(), textRect, document_, style(), palette());
}

void CardHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width can change the wrapping and so the height.
    adjustHeaderHeight();
    placeUnlockButton();
}

void CardHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Accepted so the double click goes no further than the rename request.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit renameRequested();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void CardHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // System colours of a template follow the palette.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        updateHeader();
    else if (event->type() == QEvent::LayoutDirectionChange)
        placeUnlockButton();
}

int CardHeader::textWidthFor(int width) const
{
    // Example: width 300, button 70 wide, gap 4, padding 6 leaves 300 − 80 = 220 for the text.
    return qMax(1, width - unlockAreaWidth());
}

int CardHeader::unlockAreaWidth() const
{
    if (!unlockVisible_)
        return 0;
    return unlock_->sizeHint().width() + kUnlockGap + style().padding;
}

void CardHeader::placeUnlockButton()
{
    if (!unlockVisible_)
        return;
    const QSize size = unlock_->sizeHint();
    const int border = style().hasBorder() ? style().borderWidth : 0;
    // The button is centred in the band above the border; qMax keeps it at the top when it is
    // taller than the band.
    const int band = height() - border;
    // Inset by the padding from the trailing edge, then mirrored like the text.
    QRect r(width() - size.width() - style().padding, qMax(0, (band - size.height()) / 2), size.width(), size.height());
    unlock_->setGeometry(QStyle::visualRect(layoutDirection(), rect(), r));
}

void CardHeader::styleUnlockButton()
{
    // The button sits on the band, so it takes the band's colours.
    const QPalette base = palette();
    const QColor text = HeaderDocument::textColor(style(), base);
    QPalette p = unlock_->palette();
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Button, HeaderDocument::background(style(), base));
    p.setColor(QPalette::Window, HeaderDocument::background(style(), base));
    unlock_->setPalette(p);
    // The icon is painted again only when the text colour changes; unlockIconColor_ starts
    // invalid, so the first call always sets one.
    if (text != unlockIconColor_) {
        unlockIconColor_ = text;
        unlock_->setIcon(lockIcon(text));
    }
}

}  // namespace brevann
