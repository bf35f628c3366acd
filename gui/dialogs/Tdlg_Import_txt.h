#pragma once

#include <QChar>
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStringListModel;

namespace brevann {

class DelimitedText;
class RadioGroup;

// "Import text file": the three-page wizard over a delimited text file.
// Every control writes straight into the text's settings, so on Finish
// (accepted) the chosen settings are in text.settings(); the text must
// outlive the dialog.
class Tdlg_Import_txt : public QDialog {
    Q_OBJECT

public:
    enum Page { FirstPage = 0, FieldsPage = 1, LastPage = 2 };

    // The text is loaded and its defaults are set; the controls start from
    // its settings.
    explicit Tdlg_Import_txt(DelimitedText& text, QWidget* parent = nullptr);

    // How a message of the wizard ("Delimiter should not be empty") is
    // shown; a message box over the wizard unless replaced.
    void setMessageHandler(std::function<void(const QString&)> handler) { m_message = std::move(handler); }

    int currentPage() const;
    // The objectName of the page shown: "pg_first", "pg_fields" or "pg_last".
    QString currentPageName() const;

    // The buttons, as the user presses them.
    void next();
    void back();

    RadioGroup* delimiterGroup() const { return m_delimiter; }
    QLineEdit* delimiterEdit() const { return m_delimiterEdit; }
    QCheckBox* firstRowBox() const { return m_firstRow; }
    QComboBox* qualifierBox() const { return m_qualifier; }
    QPlainTextEdit* filePreview() const { return m_preview; }
    QListWidget* fieldList() const { return m_fields; }
    QComboBox* titleFieldBox() const { return m_titleField; }
    QCheckBox* includeFieldNamesBox() const { return m_includeFieldNames; }
    QCheckBox* includeTitleFieldBox() const { return m_includeTitleField; }
    QCheckBox* ignoreEmptyLinesBox() const { return m_ignoreEmptyLines; }
    QListView* titleList() const { return m_titles; }
    QPlainTextEdit* cardView() const { return m_card; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void buildFirstPage(QWidget* page);
    void buildFieldsPage(QWidget* page);
    void buildLastPage(QWidget* page);
    void showSettings();
    void showPage(Page page);
    void enterFieldsPage();
    void enterLastPage();

    void delimiterChosen(int index);
    void delimiterEdited(const QString& text);
    void fieldClicked(QListWidgetItem* item);
    void checkAllFields(bool checked);
    void titleFieldChosen(int index);
    void bodyOptionClicked();
    void showCard(int row);
    // The title field selection follows the settings without feeding back.
    void showTitleField();

    DelimitedText& m_text;
    std::function<void(const QString&)> m_message;
    // Set while the code itself changes controls, so no change is taken for
    // a user's choice.
    bool m_filling = false;

    // What the title list was built from; rebuilt only when one changes.
    struct TitlesKey {
        bool valid = false;
        QChar delimiter;
        QChar quote;
        bool firstRow = false;
        int titleField = 0;
        bool operator==(const TitlesKey&) const = default;
    };
    TitlesKey m_titlesKey;

    QStackedWidget* m_pages;
    RadioGroup* m_delimiter;
    QLineEdit* m_delimiterEdit;
    QCheckBox* m_firstRow;
    QComboBox* m_qualifier;
    QPlainTextEdit* m_preview;
    QListWidget* m_fields;
    QPushButton* m_checkAll;
    QPushButton* m_uncheckAll;
    QComboBox* m_titleField;
    QCheckBox* m_includeFieldNames;
    QCheckBox* m_includeTitleField;
    QCheckBox* m_ignoreEmptyLines;
    QListView* m_titles;
    QStringListModel* m_titlesModel;
    QPlainTextEdit* m_card;
    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_cancel;
};

}  // namespace brevann
