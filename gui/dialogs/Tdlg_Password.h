#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brevann {

// Asks for the password of a protected file: a prompt, a masked field and
// OK/Cancel. The field starts empty and focused at every showing, so a
// password never lingers from one question to the next.
class Tdlg_Password : public QDialog {
    Q_OBJECT
public:
    explicit Tdlg_Password(QWidget* parent = nullptr);

    void setPrompt(const QString& prompt);
    QString password() const;

    QLabel* promptLabel() const { return m_prompt; }
    QLineEdit* passwordEdit() const { return m_password; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_prompt;
    QLineEdit* m_password;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace brevann
