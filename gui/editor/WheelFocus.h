#pragma once

#include <QObject>

class QWidget;

namespace brevann {

// Turning the mouse wheel over another control of the window while the
// editor has the focus gives that control the focus first, so the wheel and
// the keys that follow act on the same control. Wheel events go to the
// control under the pointer, not to the editor: only the application sees
// them all, so this filter watches the application.
class WheelFocus : public QObject {
    Q_OBJECT

public:
    explicit WheelFocus(QWidget& editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* under);

    QWidget& m_editor;
};

}  // namespace brevann
