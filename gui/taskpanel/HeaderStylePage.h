#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;
class QSpinBox;

namespace brevann {

class HeaderStyles;

// The task panel page "Header style" ("pg_headerStyle"): the header style
// templates, each shown in its own look, and the number of the template in
// use (se_headerStyleNr, a user setting: HeaderChoice). Clicking a template
// chooses it; "Manage Header styles ..." edits the list; "Restore default
// header styles" brings back the shipped list.
class HeaderStylePage : public QWidget {
    Q_OBJECT

public:
    // The list is not owned; the page edits it in place.
    explicit HeaderStylePage(HeaderStyles* templates = nullptr, QWidget* parent = nullptr);

    // "Header style".
    static QString caption();

    void setTemplates(HeaderStyles* templates);
    HeaderStyles* templates() const { return templates_; }

    int styleNumber() const;
    void setStyleNumber(int number);

    // True once the template list was edited here (it is to be saved at exit).
    bool isModified() const { return modified_; }

    QSpinBox* styleNumberBox() const { return number_; }
    QListWidget* templateList() const { return list_; }
    QPushButton* manageButton() const { return manage_; }
    QPushButton* restoreButton() const { return restore_; }

public slots:
    // "Manage Header styles ...": the template editor; OK replaces the list.
    void manageTemplates();
    // "Restore default header styles": the user's file is deleted and the
    // list read again. False, with *error set and errorOccurred emitted, when
    // that failed.
    bool restoreDefaultTemplates(QString* error = nullptr);
    // Fills the list again from the templates (after they changed elsewhere).
    void reloadList();

signals:
    void styleNumberChanged(int number);
    void templatesChanged();
    void modified();
    void errorOccurred(const QString& text);

private:
    void selectNumber(int number);

    HeaderStyles* templates_ = nullptr;
    QListWidget* list_ = nullptr;
    QSpinBox* number_ = nullptr;
    QPushButton* manage_ = nullptr;
    QPushButton* restore_ = nullptr;
    bool modified_ = false;
};

}  // namespace brevann
