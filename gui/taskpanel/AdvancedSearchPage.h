#pragma once

#include <QWidget>

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTextEdit;

namespace brevann {

class CardFileSession;
class ColorBox;
class RadioGroup;
struct AdvancedSearchRequest;

// The "Advanced Search" task-panel page: the words, the results group, the
// word rules, the date and size bounds and the highlight colours. The
// search itself runs in the session; the page gathers what it needs and
// marks the words in the card shown while it is the page on view.
class AdvancedSearchPage : public QWidget {
    Q_OBJECT

public:
    explicit AdvancedSearchPage(CardFileSession& session, QWidget* parent = nullptr);

    // The editor whose card the words are marked in.
    void setEditor(QTextEdit* editor) { m_editor = editor; }

    // The search the controls describe.
    AdvancedSearchRequest request() const;
    // "Search": runs the search, then marks the words in the card shown.
    void search();
    // Back to the initial options.
    void resetOptions();
    // Marks every occurrence of the words in the editor's card while this
    // page is on view and the words box is not empty; removes the marks
    // otherwise. The marks are the editor's extra selections: they are not
    // part of the card's document and never reach the stored body.
    void markFoundWords();

    QLineEdit* wordsEdit() const { return m_words; }
    QLineEdit* groupEdit() const { return m_group; }
    QPushButton* searchButton() const { return m_search; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildDates(const QString& title, const QString& name, QCheckBox*& from, QDateTimeEdit*& fromPicker,
                        QCheckBox*& to, QDateTimeEdit*& toPicker);
    QCheckBox* check(const QString& caption, const QString& name);
    QDateTimeEdit* picker(const QString& name);
    void updateSearchButtonForWords();
    bool anyBoundChecked() const;

    CardFileSession& m_session;
    QTextEdit* m_editor = nullptr;
    QLineEdit* m_words = nullptr;
    QPushButton* m_search = nullptr;
    QLineEdit* m_group = nullptr;
    QPushButton* m_reset = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeWords = nullptr;
    QCheckBox* m_inTitle = nullptr;
    RadioGroup* m_anyOrAll = nullptr;
    QCheckBox* m_createdFrom = nullptr;
    QCheckBox* m_createdTo = nullptr;
    QCheckBox* m_modifiedFrom = nullptr;
    QCheckBox* m_modifiedTo = nullptr;
    QDateTimeEdit* m_createdFromPicker = nullptr;
    QDateTimeEdit* m_createdToPicker = nullptr;
    QDateTimeEdit* m_modifiedFromPicker = nullptr;
    QDateTimeEdit* m_modifiedToPicker = nullptr;
    QCheckBox* m_sizeFrom = nullptr;
    QCheckBox* m_sizeTo = nullptr;
    QSpinBox* m_sizeFromValue = nullptr;
    QSpinBox* m_sizeToValue = nullptr;
    ColorBox* m_background = nullptr;
    ColorBox* m_foreground = nullptr;
};

}  // namespace brevann
