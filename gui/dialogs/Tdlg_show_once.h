#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace brevann {

// The show-once notice: a text over a footer with an information picture,
// the "Don't show this again" box and OK. The object name is the notice
// name, so the stored choice of the box is keyed by it.
class Tdlg_show_once : public QDialog {
    Q_OBJECT
public:
    explicit Tdlg_show_once(QWidget* parent = nullptr);

    void setText(const QString& text);

    QLabel* contentsLabel() const { return m_contents; }
    QWidget* footer() const { return m_footer; }
    QCheckBox* showOnceBox() const { return m_showOnce; }
    QPushButton* okButton() const { return m_ok; }

    // The footer, the wrapped text and this margin make up the height.
    static constexpr int footerHeight = 85;
    static constexpr int extraHeight = 60;

    void setVisible(bool visible) override;

private:
    // Gives the dialog the height of its wrapped text; done before each
    // showing so the dialog is centred with its final size.
    void fitToText();

    QLabel* m_contents;
    QWidget* m_footer;
    QLabel* m_picture;
    QCheckBox* m_showOnce;
    QPushButton* m_ok;
};

}  // namespace brevann
