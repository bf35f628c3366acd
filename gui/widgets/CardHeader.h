#pragma once

#include <QTextDocument>
#include <QWidget>

#include "export/header/HeaderStyles.h"

class QToolButton;

namespace brevann {

// The header above the card editor ("rv_header"): the card title as one
// read-only paragraph in the look of a header style template, and the
// temporary-unlock button at its right end. Its height always equals the
// height of the laid-out title (plus the template's bottom border), so it is
// fitted again whenever the text, the template or the width changes.
class CardHeader : public QWidget {
    Q_OBJECT

public:
    explicit CardHeader(QWidget* parent = nullptr);

    // The stored title; it is shown without its number guard.
    void setTitle(const QString& storedTitle);
    QString shownTitle() const { return shownTitle_; }

    // The template list is not owned; nullptr shows the default template.
    void setTemplates(const HeaderStyles* templates);
    const HeaderStyles* templates() const { return templates_; }
    // A number that is not among the templates becomes 0 (and
    // styleNumberAdjusted is emitted).
    void setStyleNumber(int number);
    int styleNumber() const { return styleNumber_; }
    const HeaderStyle& style() const;

    void setTitleDirection(Qt::LayoutDirection direction);
    Qt::LayoutDirection titleDirection() const { return direction_; }

    void setUnlockVisible(bool visible);
    bool isUnlockVisible() const { return unlockVisible_; }
    QToolButton* unlockButton() const { return unlock_; }

    // Builds the title paragraph again from the title, the template (checking
    // its number) and the direction, and refits the height. Call it after the
    // template list changed.
    void updateHeader();
    // Sets the fixed height from the current width.
    void adjustHeaderHeight();

    // The laid-out title paragraph; its height plus the border is the
    // header's height.
    const QTextDocument* document() const { return &document_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The height of the band for a text width: the document height plus the
    // bottom border.
    static int bandHeight(QTextDocument& document, const HeaderStyle& style, qreal textWidth);
    // Draws the band (background, text, border) into rect; the document must
    // be laid out for textRect's width.
    static void paintBand(QPainter& painter, const QRect& rect, const QRect& textRect, const QTextDocument& document,
                          const HeaderStyle& style, const QPalette& palette);

signals:
    void renameRequested();
    void unlockClicked();
    void styleNumberAdjusted(int number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int textWidthFor(int width) const;
    int unlockAreaWidth() const;
    void placeUnlockButton();
    void styleUnlockButton();

    QTextDocument document_;
    QString shownTitle_;
    const HeaderStyles* templates_ = nullptr;
    int styleNumber_ = 0;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    bool unlockVisible_ = false;
    QToolButton* unlock_ = nullptr;
    QColor unlockIconColor_;
};

}  // namespace brevann
