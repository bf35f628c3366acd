/*
 * Lists the templates of a StyleSheet given through setup(), each item drawn in the template's
 * font and colours. Clicking an item applies it to the editor. The buttons, and the context-menu
 * actions that click them, run the ask slots. Those get a name, confirmation or path from
 * GuiPrompts and call the plain methods. Each successful change edits the sheet in place, refills
 * the list and emits stylesChanged. updateButtons() decides what is enabled from whether the sheet
 * and prompts are set, whether the file is writable and which row is current. Style 0 can never be
 * deleted.
 */
#include "gui/taskpanel/StylesPage.h"

#include <QAction>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "document/StyleFormatting.h"
#include "document/StyleSheet.h"
#include "gui/dialogs/GuiPrompts.h"
#include "gui/editor/CardEditor.h"

namespace brevann {

namespace {

QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// A context-menu entry that does what its button does; updateButtons()
// keeps its enabled state with the button's.
void mirror(QWidget* list, QPushButton* button)
{
    // The action takes the button's text, and updateButtons() finds the action again by that text,
    // so the two must stay equal.
    auto* action = new QAction(button->text(), list);
    // Triggering the action clicks the button, so the button's clicked connection runs the same
    // ask slot.
    QObject::connect(action, &QAction::triggered, button, &QPushButton::click);
    list->addAction(action);
}

// Builds the tooltip, for example "Serif 12 pt, paragraph"; a template with neither part gets an
// empty tooltip.
QString preview(const StyleTemplate& s)
{
    QStringList parts;
    if (s.hasText)
        parts << QStringLiteral("%1 %2 pt").arg(s.fontFamily).arg(s.pointSize);
    if (s.hasParagraph)
        parts << QStringLiteral("paragraph");
    return parts.join(QStringLiteral(", "));
}

}  // namespace

StylesPage::StylesPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pg_styles"));
    setWindowTitle(caption());
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lb_styles"));
    m_add = button(QStringLiteral("b_addStyle"), QStringLiteral("&Add..."), this);
    m_rename = button(QStringLiteral("b_renameStyle"), QStringLiteral("&Rename..."), this);
    m_delete = button(QStringLiteral("b_deleteStyle"), QStringLiteral("&Delete"), this);
    m_save = button(QStringLiteral("b_saveStyles"), QStringLiteral("&Save..."), this);
    m_load = button(QStringLiteral("b_loadStyles"), QStringLiteral("&Load..."), this);
    // The list's context menu shows exactly the actions that mirror() added to it.
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QPushButton* b : {m_add, m_rename, m_delete, m_save, m_load})
        mirror(m_list, b);

    auto* buttons = new QGridLayout;
    buttons->addWidget(m_add, 0, 0);
    buttons->addWidget(m_rename, 0, 1);
    buttons->addWidget(m_delete, 0, 2);
    buttons->addWidget(m_save, 1, 0);
    buttons->addWidget(m_load, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    // A click on an item applies that template; moving the current row only re-evaluates the
    // buttons.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { applyStyle(m_list->row(item)); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    connect(m_add, &QPushButton::clicked, this, &StylesPage::askAddStyle);
    connect(m_rename, &QPushButton::clicked, this, &StylesPage::askRenameStyle);
    connect(m_delete, &QPushButton::clicked, this, &StylesPage::askDeleteStyle);
    connect(m_save, &QPushButton::clicked, this, &StylesPage::askSaveStyles);
    connect(m_load, &QPushButton::clicked, this, &StylesPage::askLoadStyles);
    // Before setup() there is no sheet or prompts, so everything except the empty list starts
    // disabled.
    updateButtons();
}

QString StylesPage::caption()
{
    return QStringLiteral("Styles");
}

void StylesPage::setup(StyleSheet* styles, CardEditor* editor, GuiPrompts* prompts)
{
    m_styles = styles;
    m_editor = editor;
    m_prompts = prompts;
    reloadList();
}

void StylesPage::setWritable(bool writable)
{
    m_writable = writable;
    updateButtons();
}

void StylesPage::updateButtons()
{
    const bool ready = m_styles && m_prompts;
    const int row = m_list->currentRow();
    // A read-only file disables the list, so no template can be clicked onto the card.
    m_list->setEnabled(ready && m_writable);
    // Add needs the editor because a new template is taken from the caret's formatting.
    m_add->setEnabled(ready && m_writable && m_editor);
    m_rename->setEnabled(ready && m_writable && row >= 0);
    // Row 0 is excluded because style 0 is the style of new cards and deleteStyle() refuses it.
    m_delete->setEnabled(ready && m_writable && row > 0);
    // Saving only reads the sheet, so it stays possible for a read-only file.
    m_save->setEnabled(ready);
    m_load->setEnabled(ready && m_writable);
    // Copies each button's enabled state onto the context-menu action with the same text.
    for (QAction* a : m_list->actions()) {
        for (QPushButton* b : {m_add, m_rename, m_delete, m_save, m_load})
            if (a->text() == b->text())
                a->setEnabled(b->isEnabled());
    }
}

void StylesPage::reloadList()
{
    // Remembers the current row so the selection survives the refill.
    const int current = m_list->currentRow();
    m_list->clear();
    if (!m_styles) {
        updateButtons();
        return;
    }
    for (int i = 0; i < m_styles->count(); ++i) {
        const StyleTemplate& s = m_styles->at(i);
        auto* item = new QListWidgetItem(s.name, m_list);
        item->setToolTip(preview(s));
        if (s.hasText) {
            QFont font(s.fontFamily);
            // The preview size is clamped to 6–28 pt, so a 72 pt template is drawn at 28 pt and a
            // 4 pt one at 6 pt.
            font.setPointSizeF(qBound(6.0, s.pointSize, 28.0));
            font.setBold(s.bold);
            font.setItalic(s.italic);
            font.setUnderline(s.underline);
            font.setStrikeOut(s.strikeOut);
            item->setFont(font);
            if (s.textColor.isValid())
                item->setForeground(s.textColor);
            if (s.backColor.isValid())
                item->setBackground(s.backColor);
        }
    }
    // Restores the old row, capped at the last item; if row 5 was current and 3 templates remain,
    // row 2 becomes current; a previous -1 or an empty sheet leaves no current row.
    m_list->setCurrentRow(qMin(current, m_styles->count() - 1));
    updateButtons();
}

bool StylesPage::applyStyle(int number)
{
    if (!m_styles || !m_editor || number < 0 || number >= m_styles->count())
        return false;
    const StyleTemplate style = m_styles->at(number);
    // The formatting is applied through the editor's edit(), and its result is this method's
    // result.
    return m_editor->edit([&](QTextCursor& c) { StyleFormatting::apply(c, style); });
}

bool StylesPage::nameIsFree(const QString& name, int except)
{
    const int found = m_styles->indexOf(name);
    // except lets a rename keep the template's own name; -1 makes any existing match a clash.
    if (found < 0 || found == except)
        return true;
    m_prompts->showError(QStringLiteral("A style named \"%1\" exists already.").arg(name));
    return false;
}

bool StylesPage::addStyle(const QString& name)
{
    const QString trimmed = name.trimmed();
    // Names are trimmed first; a blank name is refused without a message.
    if (!m_styles || !m_editor || trimmed.isEmpty() || !nameIsFree(trimmed, -1))
        return false;
    m_styles->append(StyleFormatting::styleAt(m_editor->textCursor(), trimmed));
    reloadList();
    // The new template is appended last and becomes the current row.
    m_list->setCurrentRow(m_styles->count() - 1);
    emit stylesChanged();
    return true;
}

bool StylesPage::renameStyle(int number, const QString& name)
{
    const QString trimmed = name.trimmed();
    // A clash with another template's name shows a message; a bad index or blank name just returns
    // false.
    if (!m_styles || number < 0 || number >= m_styles->count() || trimmed.isEmpty() || !nameIsFree(trimmed, number))
        return false;
    m_styles->edit(number).name = trimmed;
    reloadList();
    emit stylesChanged();
    return true;
}

bool StylesPage::deleteStyle(int number)
{
    if (!m_styles)
        return false;
    // Style 0 is refused with a message before the sheet is asked.
    if (number == 0) {
        m_prompts->showError(QStringLiteral("The style \"%1\" is the style of new cards and cannot be deleted.")
                                 .arg(m_styles->at(0).name));
        return false;
    }
    // Whatever the sheet's remove() rejects leaves the list untouched.
    if (!m_styles->remove(number))
        return false;
    reloadList();
    emit stylesChanged();
    return true;
}

bool StylesPage::saveStyles(const QString& path)
{
    QString error;
    if (!m_styles || !m_styles->saveTo(path, &error)) {
        // A failure is shown only when the sheet filled in an error text.
        if (!error.isEmpty())
            m_prompts->showError(error);
        return false;
    }
    return true;
}

bool StylesPage::loadStyles(const QString& path)
{
    QString error;
    if (!m_styles || !m_styles->loadFrom(path, &error)) {
        if (!error.isEmpty())
            m_prompts->showError(error);
        return false;
    }
    // A loaded sheet replaces the contents in place, so the list is rebuilt and listeners told.
    reloadList();
    emit stylesChanged();
    return true;
}

void StylesPage::askAddStyle()
{
    if (!m_styles || !m_prompts)
        return;
    // The suggested name uses the current count: with 4 templates it is "Style 4". Cancelling
    // gives no value and adds nothing.
    const std::optional<QString> name = m_prompts->inputBox(QStringLiteral("Add Style"), QStringLiteral("Style name:"),
                                                            QStringLiteral("Style %1").arg(m_styles->count()));
    if (name)
        addStyle(*name);
}

void StylesPage::askRenameStyle()
{
    const int row = m_list->currentRow();
    if (!m_styles || !m_prompts || row < 0)
        return;
    const std::optional<QString> name =
        m_prompts->inputBox(QStringLiteral("Rename Style"), QStringLiteral("Style name:"), m_styles->at(row).name);
    if (name)
        renameStyle(row, *name);
}

void StylesPage::askDeleteStyle()
{
    const int row = m_list->currentRow();
    if (!m_styles || !m_prompts || row < 0)
        return;
    // Row 0 skips the question and goes straight to deleteStyle(), which answers with its "cannot
    // be deleted" message.
    if (row == 0 || m_prompts->confirmYesNo(QStringLiteral("Delete the style \"%1\"?").arg(m_styles->at(row).name)))
        deleteStyle(row);
}

void StylesPage::askSaveStyles()
{
    if (!m_styles || !m_prompts)
        return;
    Prompts::FileDialog dialog;
    dialog.title = QStringLiteral("Save Style Sheet");
    dialog.folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog.fileName = QStringLiteral("styles") + StyleSheet::extension();
    // The filter is written as label|pattern pairs, here the sheet extension and then all files.
    dialog.filter = QStringLiteral("Style sheets|*") + StyleSheet::extension() + QStringLiteral("|all|*.*");
    dialog.defaultSuffix = StyleSheet::extension();
    if (const std::optional<QString> path = m_prompts->saveFileName(dialog))
        saveStyles(*path);
}

void StylesPage::askLoadStyles()
{
    if (!m_styles || !m_prompts)
        return;
    const QStringList paths = m_prompts->openFileNames(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QStringLiteral("Style sheets (*") + StyleSheet::extension() + QStringLiteral(");;All files (*)"), false);
    // Only the first chosen path is loaded.
    if (!paths.isEmpty())
        loadStyles(paths.first());
}

}  // namespace brevann
