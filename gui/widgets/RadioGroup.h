#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace brevann {

// A titled frame of mutually exclusive radio buttons with one selected index
// (-1 = none). clicked(index) is emitted whenever the selection changes,
// whether the user clicked a button or setItemIndex was called; a click on
// the button that is already selected emits nothing.
//
// Note: clicked(int) hides QGroupBox::clicked(bool) (the frame's own check
// box, which a radio group does not use).
class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY clicked)

public:
    explicit RadioGroup(QWidget* parent = nullptr);
    explicit RadioGroup(const QString& title, QWidget* parent = nullptr);

    // Replaces the buttons; the selection becomes -1.
    void setItems(const QStringList& items);
    void addItem(const QString& text);
    QStringList items() const;
    int count() const;
    QRadioButton* button(int index) const;

    int itemIndex() const { return itemIndex_; }
    // An index outside 0..count()-1 selects nothing.
    void setItemIndex(int index);

signals:
    void clicked(int index);

private:
    void select(int index);

    QVBoxLayout* layout_;
    QButtonGroup* group_;
    int itemIndex_ = -1;
};

}  // namespace brevann
