#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace brevann {

class BalloonHint;
class CardFileSession;

// The "File properties" task-panel page: settings kept inside the open card
// file (how often archive copies are made), the password protection and the
// restore command.
class FilePropertiesPage : public QWidget {
    Q_OBJECT

public:
    explicit FilePropertiesPage(CardFileSession& session, QWidget* parent = nullptr);

    static QString introText();
    static QString archCopiesHintTitle();
    static QString archCopiesHintText();
    static QString archTimeEndHintTitle();
    static QString archTimeEndHintText();

    // Shows the open file's archive options without writing them back.
    void loadArchiveOptions();

    QComboBox* archCopiesList() const { return m_archCopies; }
    QCheckBox* archTimeEndBox() const { return m_archTimeEnd; }
    BalloonHint* archCopiesHint() const { return m_archCopiesHint; }
    BalloonHint* archTimeEndHint() const { return m_archTimeEndHint; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* encryptButton() const { return m_encrypt; }
    QPushButton* compressPicturesButton() const { return m_compressPictures; }

signals:
    // The user asked to protect the file with a password, or to remove it.
    void encryptRequested();
    // The user asked to shrink the pictures of every card.
    void compressPicturesRequested();
    // The user asked to restore the file from its backup.
    void restoreRequested();

private:
    void archCopiesChanged(int index);
    void archTimeEndClicked(bool checked);
    void updateEnabled();
    void encryptStateChanged(bool isProtected);

    CardFileSession& m_session;
    bool m_loading = false;

    QComboBox* m_archCopies;
    QCheckBox* m_archTimeEnd;
    BalloonHint* m_archCopiesHint;
    BalloonHint* m_archTimeEndHint;
    QPushButton* m_restore;
    QPushButton* m_encrypt;
    QPushButton* m_compressPictures;
};

}  // namespace brevann
