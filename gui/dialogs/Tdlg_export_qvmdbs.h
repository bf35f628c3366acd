#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace brevann {

// "Export to Android": the options of the phone's copy. The two check boxes
// are read from the user settings file when the dialog is made and written
// back when it closes, however it is closed.
class Tdlg_export_qvmdbs : public QDialog {
    Q_OBJECT

public:
    explicit Tdlg_export_qvmdbs(QWidget* parent = nullptr);

    bool removePictures() const;
    bool openFolder() const;

    // The page "Help" opens: user settings [Links] androidHelp, else ours.
    static QString helpAddress();
    // Why the check boxes could not be kept at the last close; empty when
    // they were.
    QString saveError() const { return m_saveError; }

    QCheckBox* removePicturesBox() const { return m_removePictures; }
    QCheckBox* openFolderBox() const { return m_openFolder; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* helpButton() const { return m_help; }

    void done(int result) override;

private:
    QCheckBox* m_removePictures;
    QCheckBox* m_openFolder;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_help;
    QString m_saveError;
};

}  // namespace brevann
