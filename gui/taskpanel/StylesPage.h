#pragma once

#include <QWidget>

class QAction;
class QListWidget;
class QPushButton;

namespace brevann {

class CardEditor;
class GuiPrompts;
class StyleSheet;

// The task panel page "Styles": the card editor's style templates, each
// shown in its own font and colours. A click applies one to the editor's
// selection (text style) and the paragraphs it touches (paragraph style);
// the buttons and the list's context menu add a template from the caret's
// formatting, rename, delete, and save or load the list as a style sheet.
class StylesPage : public QWidget {
    Q_OBJECT

public:
    explicit StylesPage(QWidget* parent = nullptr);

    // "Styles".
    static QString caption();

    // None is owned; the page edits the list in place.
    void setup(StyleSheet* styles, CardEditor* editor, GuiPrompts* prompts);
    // A read-only file: the list and "Add" are disabled.
    void setWritable(bool writable);

    QListWidget* styleList() const { return m_list; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* loadButton() const { return m_load; }

    // Each returns false (after its message) when it changed nothing.
    bool applyStyle(int number);
    bool addStyle(const QString& name);
    bool renameStyle(int number, const QString& name);
    bool deleteStyle(int number);
    bool saveStyles(const QString& path);
    bool loadStyles(const QString& path);

public slots:
    void reloadList();
    // The same, asking the user for the name, file or confirmation.
    void askAddStyle();
    void askRenameStyle();
    void askDeleteStyle();
    void askSaveStyles();
    void askLoadStyles();

signals:
    // The template list changed (style 0 may be among the changes).
    void stylesChanged();

private:
    bool nameIsFree(const QString& name, int except);
    void updateButtons();

    StyleSheet* m_styles = nullptr;
    CardEditor* m_editor = nullptr;
    GuiPrompts* m_prompts = nullptr;
    bool m_writable = true;
    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_load = nullptr;
};

}  // namespace brevann
