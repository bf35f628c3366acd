#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brevann {

class Prompts;

// Asks for the password that is to protect the open file: typed twice, at
// most 80 characters, and the choice of the fast ("alternative") mode. OK
// closes the dialog only for a password typed alike twice and not empty,
// and for the fast mode only after the user confirmed its weakness.
class Tf_Encrypt : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 80;
    static const QString alternativeModeText;

    // Messages and the confirmation go through prompts.
    explicit Tf_Encrypt(Prompts& prompts, QWidget* parent = nullptr);

    QString password() const;
    bool alternativeMode() const;

    QLineEdit* passwordEdit() const { return m_password; }
    QLineEdit* confirmEdit() const { return m_confirm; }
    QCheckBox* alternativeBox() const { return m_alternative; }
    QLabel* alternativeWarning() const { return m_alternativeWarning; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Prompts& m_prompts;
    QLineEdit* m_password;
    QLineEdit* m_confirm;
    QCheckBox* m_alternative;
    QLabel* m_alternativeWarning;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace brevann
