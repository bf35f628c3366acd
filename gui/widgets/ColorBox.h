#pragma once

#include <QPushButton>

namespace brevann {

// A button that shows a colour swatch and lets the user pick another colour
// with the standard colour dialog. The value is a Windows colour integer
// (see ColorConvert.h), so system colours and "no colour" survive unchanged
// until the user picks a new one.
class ColorBox : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(int color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit ColorBox(QWidget* parent = nullptr);

    int color() const { return color_; }
    void setColor(int color);

    // The colour as Qt draws it; invalid for "no colour".
    QColor qColor() const;

signals:
    void colorChanged(int color);

private:
    void pick();
    void updateSwatch();

    int color_ = 0;
};

}  // namespace brevann
