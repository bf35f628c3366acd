#pragma once

#include <QFrame>

namespace brevann {

// A plain container frame that remembers the settings a docked panel keeps:
// its docking (align), its background colour and the size it should have.
//
// Docking is only a stored value here: the window that owns the panel reacts
// to alignChanged and places the panel. The preferred size is what the owner
// (a splitter, a layout) should give the panel; sizeHint() returns it.
class Panel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int align READ align WRITE setAlign NOTIFY alignChanged)
    Q_PROPERTY(int color READ color WRITE setColor)

public:
    enum Align { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4, Client = 5, Custom = 6 };

    explicit Panel(QWidget* parent = nullptr);

    int align() const { return align_; }
    // A value outside None..Custom is ignored.
    void setAlign(int align);

    // A Windows colour integer; "no colour" (the default) leaves the
    // background to the parent.
    int color() const { return color_; }
    void setColor(int color);

    // Resizes the panel and keeps the size as its size hint; negative
    // extents count as 0.
    void setPreferredSize(const QSize& size);
    QSize preferredSize() const { return preferred_; }
    QSize sizeHint() const override;

signals:
    void alignChanged(int align);
    void preferredSizeChanged(const QSize& size);

private:
    int align_ = None;
    int color_;
    QSize preferred_;
};

}  // namespace brevann
