/*
 * Builds the rows for the card editor's commands (editing, character and paragraph formatting,
 * inserts, tables and styles) and the helpers the window uses to feed their rules and checks. Most
 * rows come from two factories. change() applies a cursor edit through the editor. ask() runs an
 * action that may open a dialog, after the lock check. Both factories record the row's name in a
 * shared list of card-changing commands. editorState() reads the caret into the EditorState the
 * enable rules test, and updateEditorChecks() sets the format toggles' checks from the caret. Rows
 * that only read or view the card are built directly without the factories.
 */
#include "gui/commands/EditorCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMimeData>
#include <QTextEdit>
#include <QTextTable>

#include "gui/FormState.h"
#include "gui/Tf_Main.h"
#include "gui/commands/PrintCommands.h"
#include "gui/commands/StyleCommands.h"
#include "gui/dialogs/GuiPrompts.h"
#include "gui/editor/CardEditor.h"
#include "gui/editor/ParagraphDialog.h"
#include "gui/editor/TableEditing.h"
#include "gui/editor/TablePropertiesDialog.h"
#include "gui/editor/TextFormatting.h"
#include "session/CardFileSession.h"

namespace brevann {

namespace {

using Rule = std::function<bool(const CommandState&)>;
using CursorChange = std::function<void(QTextCursor&)>;

// The default rule: enabled whenever the current card may be changed.
const Rule editable = [](const CommandState& s) { return s.cardEditable; };
// Table commands need, beyond an editable card, the caret inside a table.
const Rule inTable = [](const CommandState& s) { return s.cardEditable && s.editor.inTable; };

// The names of the rows that change the card, filled as the rows are made.
QStringList& changingNames()
{
    // A function-local static, so the list exists the first time any factory runs, whatever the
    // order of static initialization.
    static QStringList names;
    return names;
}

// A command that changes the card through the caret, as one undo step.
Command change(const char* name, const char* caption, const char* category, CursorChange act, Rule rule = editable,
               QList<QKeySequence> shortcuts = {}, bool checkable = false)
{
    // A name is added once only, so building the rows a second time, as editorChangingCommands
    // may, adds no duplicates.
    if (!changingNames().contains(QLatin1String(name)))
        changingNames() << QLatin1String(name);
    // Only run and enabled are set; hint, icon and persistence keep the Command defaults.
    return Command{.name = name,
                   .caption = caption,
                   .category = category,
                   .shortcuts = std::move(shortcuts),
                   .checkable = checkable,
                   .run =
                       [act = std::move(act)](Tf_Main& w, bool) {
                           // The checked flag Qt passes is ignored; act works out its effect from
                           // the caret, e.g. toggling bold on or off.
                           w.editor()->edit(act);
                           // A refused toggle shows its old state again.
                           w.updateCommands();
                       },
                   .enabled = std::move(rule)};
}

// A command that asks the user first: refused on a locked card before its
// dialog opens.
Command ask(const char* name, const char* caption, const char* category, std::function<void(Tf_Main&)> act,
            Rule rule = editable, QList<QKeySequence> shortcuts = {})
{
    if (!changingNames().contains(QLatin1String(name)))
        changingNames() << QLatin1String(name);
    // Same shape as change(), but act receives the window, so it can open dialogs before editing.
    return Command{.name = name,
                   .caption = caption,
                   .category = category,
                   .shortcuts = std::move(shortcuts),
                   .run =
                       [act = std::move(act)](Tf_Main& w, bool) {
                           // A refused command returns before act and before updateCommands, so
                           // nothing about the states changes.
                           if (w.editor()->refuseIfLocked())
                               return;
                           act(w);
                           w.updateCommands();
                       },
                   .enabled = std::move(rule)};
}

QTextCursor caret(Tf_Main& w)
{
    return w.editor()->textCursor();
}

void pasteSpecial(Tf_Main& w)
{
    // mimeData() may give null, which is why each test below checks mime first.
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    QStringList kinds;
    if (mime && mime->hasHtml())
        kinds << QObject::tr("Formatted text (HTML)");
    if (mime && mime->hasText())
        kinds << QObject::tr("Plain text");
    if (mime && mime->hasImage())
        kinds << QObject::tr("Picture");
    // A clipboard with none of the three kinds stops here with a message.
    if (kinds.isEmpty()) {
        w.prompts().showInfo(QObject::tr("The clipboard holds nothing that can be pasted into a card."));
        return;
    }
    bool ok = false;
    const QString kind =
        QInputDialog::getItem(&w, QObject::tr("Paste Special"), QObject::tr("Paste as:"), kinds, 0, false, &ok);
    if (!ok)
        return;
    // Kinds are added in the order HTML, text, picture, so index 0 is the HTML entry only when
    // HTML is present; with HTML and text on the clipboard, choosing "Plain text" gives index 1
    // and falls to the plain-text branch.
    const int chosen = kinds.indexOf(kind);
    // The picture entry is recognized by its caption, translated the same way as when it was
    // added.
    if (kind == QObject::tr("Picture")) {
        // A non-empty kinds list means mime is not null here.
        w.editor()->insertPicture(qvariant_cast<QImage>(mime->imageData()));
    } else if (chosen == 0 && mime->hasHtml()) {
        const QString html = mime->html();
        // Inserted through edit() like every other change, so it is one editor operation.
        w.editor()->edit([&](QTextCursor& c) { c.insertHtml(html); });
    } else {
        const QString text = mime->text();
        w.editor()->edit([&](QTextCursor& c) { c.insertText(text); });
    }
}

void insertPictureFile(Tf_Main& w)
{
    const QStringList paths = w.prompts().openFileNames(
        QString(), QObject::tr("Pictures (*.png *.jpg *.jpeg *.gif *.bmp *.webp);;All files (*)"), false,
        QObject::tr("Insert Picture"));
    if (paths.isEmpty())
        return;
    // Only the first chosen path is used.
    QFile file(paths.first());
    if (!file.open(QIODevice::ReadOnly)) {
        w.prompts().showError(
            QObject::tr("The picture %1 cannot be read: %2").arg(QFileInfo(file).fileName(), file.errorString()));
        return;
    }
    // The raw file bytes go in with the file's suffix, e.g. "jpg" for a file named "photo.jpg".
    w.editor()->insertPicture(file.readAll(), QFileInfo(file).suffix());
}

void insertSymbol(Tf_Main& w)
{
    static const QStringList symbols = {
        QStringLiteral("\u00A9"), QStringLiteral("\u00AE"), QStringLiteral("\u2122"), QStringLiteral("\u00A7"),
        QStringLiteral("\u00B6"), QStringLiteral("\u2020"), QStringLiteral("\u2022"), QStringLiteral("\u2026"),
        QStringLiteral("\u2013"), QStringLiteral("\u2014"), QStringLiteral("\u20AC"), QStringLiteral("\u00A3"),
        QStringLiteral("\u00B0"), QStringLiteral("\u00B1"), QStringLiteral("\u00D7"), QStringLiteral("\u00F7"),
        QStringLiteral("\u2260"), QStringLiteral("\u2264"), QStringLiteral("\u2265"), QStringLiteral("\u221E"),
        QStringLiteral("\u2190"), QStringLiteral("\u2192"), QStringLiteral("\u2191"), QStringLiteral("\u2193"),
        QStringLiteral("\u2713"), QStringLiteral("\u2665")};
    // The list is editable, so any typed text is inserted as it stands; an empty entry inserts
    // nothing.
    bool ok = false;
    const QString symbol =
        QInputDialog::getItem(&w, QObject::tr("Symbol"), QObject::tr("Symbol to insert:"), symbols, 0, true, &ok);
    if (ok && !symbol.isEmpty())
        w.editor()->edit([&](QTextCursor& c) { c.insertText(symbol); });
}

void insertHyperlink(Tf_Main& w)
{
    // The selection and the link at the caret are read before the dialog opens.
    const QTextCursor c = caret(w);
    const QString selected = c.selectedText();
    // A caret already on a link offers that link's target; otherwise the selected text is offered.
    const QString current = c.charFormat().anchorHref();
    bool ok = false;
    const QString target = QInputDialog::getText(&w, QObject::tr("Hyperlink"), QObject::tr("Link to:"),
                                                 QLineEdit::Normal, current.isEmpty() ? selected : current, &ok)
                               .trimmed();
    // Cancel, and an entry that is blank after trimming, both leave the card unchanged.
    if (!ok || target.isEmpty())
        return;
    w.editor()->edit([&](QTextCursor& cursor) { TextFormatting::insertHyperlink(cursor, target, selected); });
}

void fontDialog(Tf_Main& w)
{
    bool ok = false;
    // The dialog starts from the font at the caret, and a cancelled dialog changes nothing.
    const QFont font = QFontDialog::getFont(&ok, TextFormatting::font(caret(w)), &w, QObject::tr("Font"));
    if (ok)
        w.editor()->edit([&](QTextCursor& c) { TextFormatting::setFont(c, font); });
}

void colorDialog(Tf_Main& w, bool background)
{
    const QTextCharFormat f = caret(w).charFormat();
    const QColor current = background ? f.background().color() : f.foreground().color();
    const QColor color = QColorDialog::getColor(
        current, &w, background ? QObject::tr("Text Background Color") : QObject::tr("Text Color"));
    // An invalid colour means the dialog was cancelled.
    if (!color.isValid())
        return;
    w.editor()->edit([&](QTextCursor& c) {
        if (background)
            TextFormatting::setTextBackground(c, color);
        else
            TextFormatting::setTextColor(c, color);
    });
}

void paragraphBackground(Tf_Main& w, const QString& title)
{
    // Starts from the paragraph's current background; both paragraph-background commands share
    // this and differ only in the title.
    const QColor color = QColorDialog::getColor(caret(w).blockFormat().background().color(), &w, title);
    if (color.isValid())
        w.editor()->edit([&](QTextCursor& c) { TextFormatting::setParagraphBackground(c, color); });
}

void paragraphDialog(Tf_Main& w)
{
    ParagraphDialog dialog(caret(w).blockFormat(), &w);
    // Only an accepted dialog is applied.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QTextBlockFormat f = dialog.format();
    // The format is merged, so block properties the dialog leaves unset stay as they were.
    w.editor()->edit([&](QTextCursor& c) { c.mergeBlockFormat(f); });
}

void listDialog(Tf_Main& w)
{
    // The table's order decides each caption's index; "None" is at index 0.
    const struct {
        QString caption;
        QTextListFormat::Style style;
    } styles[] = {
        {QObject::tr("None"), QTextListFormat::ListStyleUndefined},
        {QObject::tr("Bullets \u2022"), QTextListFormat::ListDisc},
        {QObject::tr("Circles \u25E6"), QTextListFormat::ListCircle},
        {QObject::tr("Squares \u25AA"), QTextListFormat::ListSquare},
        {QObject::tr("Numbers 1. 2. 3."), QTextListFormat::ListDecimal},
        {QObject::tr("Letters a. b. c."), QTextListFormat::ListLowerAlpha},
        {QObject::tr("Letters A. B. C."), QTextListFormat::ListUpperAlpha},
        {QObject::tr("Roman numbers i. ii. iii."), QTextListFormat::ListLowerRoman},
        {QObject::tr("Roman numbers I. II. III."), QTextListFormat::ListUpperRoman},
    };
    QStringList captions;
    int current = 0;
    // current becomes the index of the caret's list style, or stays 0 ("None") when no entry
    // matches.
    const QTextListFormat::Style now = TextFormatting::listStyle(caret(w));
    for (const auto& s : styles) {
        if (s.style == now)
            current = int(captions.size());
        captions << s.caption;
    }
    bool ok = false;
    const QString chosen = QInputDialog::getItem(&w, QObject::tr("Bullets and Numbering"), QObject::tr("List style:"),
                                                 captions, current, false, &ok);
    if (!ok)
        return;
    // The non-editable list returns one of the captions, so indexOf finds it: e.g. "Numbers 1. 2.
    // 3." is index 4 and gives ListDecimal.
    const QTextListFormat::Style style = styles[captions.indexOf(chosen)].style;
    w.editor()->edit([&](QTextCursor& c) { TextFormatting::setList(c, style); });
}

void insertTable(Tf_Main& w)
{
    // Starts from a default TableLook with true as the second argument, where tableProperties
    // passes the caret's table look and false.
    TablePropertiesDialog dialog(TableLook{}, true, &w);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Rows, columns and look are read from the accepted dialog inside the edit.
    w.editor()->edit(
        [&](QTextCursor& c) { TableEditing::insertTable(c, dialog.rows(), dialog.columns(), dialog.look()); });
}

void tableProperties(Tf_Main& w)
{
    TablePropertiesDialog dialog(TableEditing::look(caret(w)), false, &w);
    // Only an accepted dialog changes the table's look.
    if (dialog.exec() == QDialog::Accepted)
        w.editor()->edit([&](QTextCursor& c) { TableEditing::setLook(c, dialog.look()); });
}

void addEditCommands(QList<Command>& rows)
{
    rows << Command{.name = "ac_edit_undo",
                    .caption = "&Undo",
                    .category = "Editing",
                    .shortcuts = keys({"Ctrl+Z"}),
                    .icon = QStyle::SP_ArrowBack,
                    .run =
                        [](Tf_Main& w, bool) {
                            // Undo and redo are built without ask(), so they check the lock
                            // themselves.
                            if (!w.editor()->refuseIfLocked())
                                w.editor()->undo();
                        },
                    .enabled = [](const CommandState& s) { return s.cardEditable && s.editor.canUndo; }};
    rows << Command{.name = "ac_edit_redo",
                    .caption = "&Redo",
                    .category = "Editing",
                    .shortcuts = keys({"Ctrl+Y"}),
                    .icon = QStyle::SP_ArrowForward,
                    .run =
                        [](Tf_Main& w, bool) {
                            if (!w.editor()->refuseIfLocked())
                                w.editor()->redo();
                        },
                    .enabled = [](const CommandState& s) { return s.cardEditable && s.editor.canRedo; }};
    // Added by hand so undo and redo are listed as card-changing like the factory rows.
    for (const char* name : {"ac_edit_undo", "ac_edit_redo"})
        if (!changingNames().contains(QLatin1String(name)))
            changingNames() << QLatin1String(name);
    // Cut needs a selection as well as an editable card.
    rows << ask(
        "ac_edit_cut", "Cu&t", "Editing", [](Tf_Main& w) { w.editor()->cut(); },
        [](const CommandState& s) { return s.cardEditable && s.editor.selection; }, keys({"Ctrl+X"}));
    // Copying reads only: a locked card may be copied from.
    rows << Command{.name = "ac_edit_copy",
                    .caption = "&Copy",
                    .category = "Editing",
                    .shortcuts = keys({"Ctrl+C"}),
                    .run = [](Tf_Main& w, bool) { w.editor()->copy(); },
                    .enabled = [](const CommandState& s) { return s.card && s.editor.selection; }};
    rows << ask(
        "ac_edit_paste", "&Paste", "Editing", [](Tf_Main& w) { w.editor()->paste(); }, editable, keys({"Ctrl+V"}));
    rows << ask(
        "ac_edit_pasteText", "Past&e as Text", "Editing",
        [](Tf_Main& w) {
            // Only the clipboard's plain text is inserted, and an empty clipboard does nothing.
            const QString text = QApplication::clipboard()->text();
            if (!text.isEmpty())
                w.editor()->edit([&](QTextCursor& c) { c.insertText(text); });
        },
        editable, keys({"Ctrl+Alt+Shift+V"}));
    // Rule and keys are passed explicitly: the command has no shortcut.
    rows << ask("ac_edit_pasteSpecial", "Paste &Special...", "Editing", pasteSpecial, editable, {});
    // Ctrl+A stays with the card commands' Select All, which selects the
    // editor's text when the editor has the focus.
    rows << Command{.name = "ac_edit_selectAll",
                    .caption = "Select &All",
                    .category = "Editing",
                    .run =
                        [](Tf_Main& w, bool) {
                            // Focus moves to the editor first, so the selection shows there.
                            w.editor()->setFocus();
                            w.editor()->selectAll();
                        },
                    .enabled = [](const CommandState& s) { return s.card; }};
    // The card editor's own print: always the card in the editor, whatever
    // the File menu's print was last given.
    rows << Command{.name = "ac_edit_printCard",
                    .caption = "Pr&int Card...",
                    .category = "Editing",
                    .hint = "Print the current card",
                    .run = [](Tf_Main& w, bool) { w.printCommands().printJoined(*w.editor()->document()); },
                    .enabled = [](const CommandState& s) { return s.card; }};
    // Direction rows change the paragraph through change(), so they follow the lock like other
    // edits.
    rows << change("ac_edit_rightToLeft", "&Right to Left Paragraph", "Editing",
                   [](QTextCursor& c) { TextFormatting::setDirection(c, Qt::RightToLeft); });
    rows << change("ac_edit_leftToRight", "&Left to Right Paragraph", "Editing",
                   [](QTextCursor& c) { TextFormatting::setDirection(c, Qt::LeftToRight); });
}

void addFormatCommands(QList<Command>& rows)
{
    rows << ask("ac_format_font", "&Font...", "Editing", fontDialog);
    const struct {
        const char* name;
        const char* caption;
        CharToggle toggle;
        const char* key;
    } toggles[] = {
        {"ac_format_bold", "&Bold", CharToggle::Bold, "Ctrl+B"},
        {"ac_format_italic", "&Italic", CharToggle::Italic, "Ctrl+I"},
        {"ac_format_underline", "&Underline", CharToggle::Underline, "Ctrl+U"},
        {"ac_format_strikeOut", "&Strike Out", CharToggle::StrikeOut, nullptr},
        {"ac_format_overline", "&Overline", CharToggle::Overline, nullptr},
        {"ac_format_allCapitals", "&All Capitals", CharToggle::AllCapitals, nullptr},
        {"ac_format_subscript", "Subscri&pt", CharToggle::Subscript, "Ctrl+="},
        {"ac_format_superscript", "Superscrip&t", CharToggle::Superscript, "Ctrl+Shift+="},
        {"ac_format_hide", "Hi&de", CharToggle::Hidden, nullptr},
    };
    // Each character toggle is a checkable row; a null key in the table means no shortcut.
    for (const auto& t : toggles) {
        const CharToggle what = t.toggle;
        rows << change(
            t.name, t.caption, "Editing", [what](QTextCursor& c) { TextFormatting::toggle(c, what); }, editable,
            t.key ? keys({t.key}) : QList<QKeySequence>{}, true);
    }
    // growFont grows with true and shrinks with false; the point variants below step by +1 and -1.
    rows << change(
        "ac_format_growFont", "&Grow Font", "Editing", [](QTextCursor& c) { TextFormatting::growFont(c, true); },
        editable, keys({"Ctrl+Shift+."}));
    rows << change(
        "ac_format_shrinkFont", "S&hrink Font", "Editing", [](QTextCursor& c) { TextFormatting::growFont(c, false); },
        editable, keys({"Ctrl+Shift+,"}));
    rows << change(
        "ac_format_growFontPoint", "Gro&w Font by One Point", "Editing",
        [](QTextCursor& c) { TextFormatting::growFontByPoint(c, 1); }, editable, keys({"Ctrl+]"}));
    rows << change(
        "ac_format_shrinkFontPoint", "Shrink Font by One Poi&nt", "Editing",
        [](QTextCursor& c) { TextFormatting::growFontByPoint(c, -1); }, editable, keys({"Ctrl+["}));
    rows << ask("ac_format_textColor", "Text &Color...", "Editing", [](Tf_Main& w) { colorDialog(w, false); });
    rows << ask("ac_format_textBackground", "Te&xt Background Color...", "Editing",
                [](Tf_Main& w) { colorDialog(w, true); });

    // Opens ParagraphDialog on the caret's block format.
    rows << ask("ac_para_dialog", "&Paragraph...", "Editing", paragraphDialog);
    // Qt's paragraphs have a background but no border: the dialog sets the
    // background.
    rows << ask("ac_para_bordersBackground", "&Borders and Background...", "Editing",
                [](Tf_Main& w) { paragraphBackground(w, QObject::tr("Borders and Background")); });
    rows << ask("ac_para_background", "Paragraph Background &Color...", "Editing",
                [](Tf_Main& w) { paragraphBackground(w, QObject::tr("Paragraph Background Color")); });
    const struct {
        const char* name;
        const char* caption;
        Qt::Alignment alignment;
        const char* key;
    } alignments[] = {
        {"ac_para_alignLeft", "Align &Left", Qt::AlignLeft, "Ctrl+L"},
        {"ac_para_alignCenter", "C&enter", Qt::AlignHCenter, "Ctrl+E"},
        {"ac_para_alignRight", "Align &Right", Qt::AlignRight, "Ctrl+R"},
        {"ac_para_alignJustify", "&Justify", Qt::AlignJustify, "Ctrl+J"},
    };
    // Alignment rows are checkable, and updateEditorChecks checks the one that matches the caret.
    for (const auto& a : alignments) {
        const Qt::Alignment alignment = a.alignment;
        rows << change(
            a.name, a.caption, "Editing", [alignment](QTextCursor& c) { TextFormatting::setAlignment(c, alignment); },
            editable, keys({a.key}), true);
    }
    rows << change("ac_para_indent", "&Increase Indent", "Editing",
                   [](QTextCursor& c) { TextFormatting::indent(c, 1); });
    rows << change("ac_para_outdent", "&Decrease Indent", "Editing",
                   [](QTextCursor& c) { TextFormatting::indent(c, -1); });
    const struct {
        const char* name;
        const char* caption;
        LineSpacing spacing;
    } spacings[] = {
        {"ac_para_lineSpacing1", "&Single Spacing", LineSpacing::Single},
        {"ac_para_lineSpacing15", "1.&5 Lines", LineSpacing::OneAndHalf},
        {"ac_para_lineSpacing2", "D&ouble Spacing", LineSpacing::Double},
    };
    // Spacing rows carry no shortcut; their checks also come from updateEditorChecks.
    for (const auto& s : spacings) {
        const LineSpacing spacing = s.spacing;
        rows << change(
            s.name, s.caption, "Editing", [spacing](QTextCursor& c) { TextFormatting::setLineSpacing(c, spacing); },
            editable, {}, true);
    }
    // Dialog form of the list style, offering every style in the table inside listDialog.
    rows << ask("ac_para_listDialog", "Bullets and &Numbering...", "Editing", listDialog);
    // Bullets and Numbering toggle a disc or a decimal list, and their checks follow the caret's
    // list style.
    rows << change(
        "ac_para_bullets", "B&ullets", "Editing",
        [](QTextCursor& c) { TextFormatting::toggleList(c, QTextListFormat::ListDisc); }, editable, {}, true);
    rows << change(
        "ac_para_numbering", "Numberin&g", "Editing",
        [](QTextCursor& c) { TextFormatting::toggleList(c, QTextListFormat::ListDecimal); }, editable, {}, true);
    // A view of the card, not part of it: allowed on a locked card.
    rows << Command{.name = "ac_view_nonprinting",
                    .caption = "&Nonprinting Characters",
                    .category = "View",
                    .checkable = true,
                    .run = [](Tf_Main& w, bool on) {
                        // Works on the document's default option, so only the two marker flags
                        // change and the other flags stay.
                        QTextOption option = w.editor()->document()->defaultTextOption();
                        const auto marks = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
                        // marks are OR'd in when on and masked out when off.
                        option.setFlags(on ? option.flags() | marks : option.flags() & ~marks);
                        w.editor()->document()->setDefaultTextOption(option);
                    }};
}

void addInsertCommands(QList<Command>& rows)
{
    // Each insert runs the lock check first, as it goes through ask().
    rows << ask("ac_insert_picture", "&Picture...", "Insert", insertPictureFile);
    rows << ask("ac_insert_symbol", "&Symbol...", "Insert", insertSymbol);
    rows << ask("ac_insert_hyperlink", "&Hyperlink...", "Insert", insertHyperlink, editable, keys({"Ctrl+K"}));
    rows << change("ac_insert_horizontalLine", "Horizontal &Line", "Insert",
                   [](QTextCursor& c) { TextFormatting::insertHorizontalLine(c); });
    rows << change(
        "ac_insert_pageBreak", "Page &Break", "Insert", [](QTextCursor& c) { TextFormatting::insertPageBreak(c); },
        editable, keys({"Ctrl+Return"}));
    rows << change("ac_insert_pageNumber", "Page &Number", "Insert",
                   [](QTextCursor& c) { TextFormatting::insertField(c, TextFormatting::Field::PageNumber); });
    rows << change("ac_insert_pageCount", "Page &Count", "Insert",
                   [](QTextCursor& c) { TextFormatting::insertField(c, TextFormatting::Field::PageCount); });
    rows << ask("ac_insert_table", "&Table...", "Insert", insertTable);
}

void addTableCommands(QList<Command>& rows)
{
    const struct {
        const char* name;
        const char* caption;
        std::function<bool(QTextCursor&)> act;
    } simple[] = {
        {"ac_table_insertAbove", "Insert Row &Above",
         [](QTextCursor& c) { return TableEditing::insertRows(c, false); }},
        {"ac_table_insertBelow", "Insert Row &Below", [](QTextCursor& c) { return TableEditing::insertRows(c, true); }},
        {"ac_table_insertLeft", "Insert Column &Left",
         [](QTextCursor& c) { return TableEditing::insertColumns(c, false); }},
        {"ac_table_insertRight", "Insert Column &Right",
         [](QTextCursor& c) { return TableEditing::insertColumns(c, true); }},
        {"ac_table_deleteRows", "Delete R&ows", [](QTextCursor& c) { return TableEditing::deleteRows(c); }},
        {"ac_table_deleteColumns", "Delete Colu&mns", [](QTextCursor& c) { return TableEditing::deleteColumns(c); }},
        {"ac_table_deleteTable", "&Delete Table", [](QTextCursor& c) { return TableEditing::deleteTable(c); }},
        {"ac_table_alignTop", "Align Cell &Top",
         [](QTextCursor& c) { return TableEditing::setCellAlignment(c, Qt::AlignTop); }},
        {"ac_table_alignMiddle", "Align Cell M&iddle",
         [](QTextCursor& c) { return TableEditing::setCellAlignment(c, Qt::AlignVCenter); }},
        {"ac_table_alignBottom", "Align Cell Botto&m",
         [](QTextCursor& c) { return TableEditing::setCellAlignment(c, Qt::AlignBottom); }},
        {"ac_table_borderAll", "All &Borders",
         [](QTextCursor& c) { return TableEditing::setCellBorders(c, CellBorders::All); }},
        {"ac_table_borderNone", "&No Border",
         [](QTextCursor& c) { return TableEditing::setCellBorders(c, CellBorders::None); }},
        {"ac_table_borderLeft", "&Left Border",
         [](QTextCursor& c) { return TableEditing::setCellBorders(c, CellBorders::Left); }},
        {"ac_table_borderRight", "&Right Border",
         [](QTextCursor& c) { return TableEditing::setCellBorders(c, CellBorders::Right); }},
        {"ac_table_borderTop", "&Top Border",
         [](QTextCursor& c) { return TableEditing::setCellBorders(c, CellBorders::Top); }},
        {"ac_table_borderBottom", "Botto&m Border",
         [](QTextCursor& c) { return TableEditing::setCellBorders(c, CellBorders::Bottom); }},
        {"ac_table_toText", "Convert to Te&xt", [](QTextCursor& c) { return TableEditing::convertToText(c); }},
        {"ac_table_sortAscending", "&Sort Ascending",
         [](QTextCursor& c) { return TableEditing::sortRows(c, true, false); }},
        {"ac_table_sortDescending", "Sort Desc&ending",
         [](QTextCursor& c) { return TableEditing::sortRows(c, false, false); }},
    };
    for (const auto& t : simple) {
        const auto act = t.act;
        // Only the three rows named "ac_table_align..." are checkable, recognized by name prefix.
        const bool alignment = QByteArray(t.name).startsWith("ac_table_align");
        rows << change(
            t.name, t.caption, "Editing", [act](QTextCursor& c) { act(c); }, inTable, {}, alignment);
    }
    // Merging needs several cells selected, as editorState records.
    rows << change(
        "ac_table_merge", "Mer&ge Cells", "Editing", [](QTextCursor& c) { TableEditing::mergeCells(c); },
        [](const CommandState& s) { return s.cardEditable && s.editor.cellSelection; });
    rows << change(
        "ac_table_split", "S&plit Cell", "Editing", [](QTextCursor& c) { TableEditing::splitCell(c); },
        [](const CommandState& s) { return s.cardEditable && s.editor.mergedCell; });
    // Enabled only when the caret's row index is above 0, as editorState works out.
    rows << change(
        "ac_table_splitTable", "Split T&able", "Editing", [](QTextCursor& c) { TableEditing::splitTable(c); },
        [](const CommandState& s) { return s.cardEditable && s.editor.belowFirstRow; });
    // The dialog opens only with the caret in a table.
    rows << ask("ac_table_properties", "Table P&roperties...", "Editing", tableProperties, inTable);

    // Selecting changes nothing: a locked card may be selected in too.
    const struct {
        const char* name;
        const char* caption;
        bool (*select)(QTextCursor&);
    } selections[] = {
        {"ac_table_selectCell", "Select &Cell", &TableEditing::selectCell},
        {"ac_table_selectRow", "Select &Row", &TableEditing::selectRow},
        {"ac_table_selectColumn", "Select C&olumn", &TableEditing::selectColumn},
        {"ac_table_selectTable", "Select &Table", &TableEditing::selectTable},
    };
    for (const auto& t : selections) {
        // Selection rows skip change() and ask(), so they are not listed as changing and run on a
        // locked card.
        const auto select = t.select;
        rows << Command{.name = t.name,
                        .caption = t.caption,
                        .category = "Editing",
                        .run =
                            [select](Tf_Main& w, bool) {
                                QTextCursor c = caret(w);
                                // The editor's cursor is replaced only when select reports
                                // success; focus returns to the editor either way.
                                if (select(c))
                                    w.editor()->setTextCursor(c);
                                w.editor()->setFocus();
                            },
                        .enabled = [](const CommandState& s) { return s.card && s.editor.inTable; }};
    }
    // Outlines of tables drawn without borders: a view of the editor only,
    // never part of the card, kept with the window like the other views.
    rows << Command{.name = "ac_table_gridLines",
                    .caption = "Grid Li&nes",
                    .category = "View",
                    .checkable = true,
                    .checked = true,
                    .persistTag = persistTagUpdated,
                    .toggled = [](Tf_Main& w, bool on) { w.editor()->setGridLines(on); }};
}

}  // namespace

// The rows are added in this order, and createActions builds the actions in the same order.
void addEditorCommands(QList<Command>& rows)
{
    addEditCommands(rows);
    addFormatCommands(rows);
    addInsertCommands(rows);
    addTableCommands(rows);
    addStyleCommands(rows);
}

QStringList editorChangingCommands()
{
    // Before any build, the names are filled by a build whose rows are then thrown away.
    if (changingNames().isEmpty()) {
        QList<Command> rows;
        addEditorCommands(rows);
    }
    // Adds the style commands' own list of changing names.
    return changingNames() + styleChangingCommands();
}

EditorState editorState(const QTextEdit& editor)
{
    // Every field is taken from this one cursor and the editor's document.
    const QTextCursor c = editor.textCursor();
    EditorState s;
    s.selection = c.hasSelection();
    // hasComplexSelection is true when the selection spans table cells.
    s.cellSelection = c.hasComplexSelection();
    s.inTable = c.currentTable() != nullptr;
    // A cell that can be split is taken to span several.
    s.mergedCell = TableEditing::canSplitCell(c);
    // Row 0 leaves belowFirstRow false, and outside a table inTable short-circuits before
    // currentTable() is used.
    s.belowFirstRow = s.inTable && c.currentTable()->cellAt(c).row() > 0;
    s.canUndo = editor.document()->isUndoAvailable();
    s.canRedo = editor.document()->isRedoAvailable();
    return s;
}

void updateEditorChecks(Tf_Main& w)
{
    // Every check below is worked out from this one cursor.
    const QTextCursor c = w.editor()->textCursor();
    // Without a card there is no format to show.
    const bool card = w.session().currentCard() != nullptr;
    // With no current card every check is forced off.
    const auto check = [&w, card](const char* name, bool on) {
        if (QAction* a = w.action(QLatin1String(name)))
            a->setChecked(card && on);
    };
    const struct {
        const char* name;
        CharToggle toggle;
    } toggles[] = {{"ac_format_bold", CharToggle::Bold},           {"ac_format_italic", CharToggle::Italic},
                   {"ac_format_underline", CharToggle::Underline}, {"ac_format_strikeOut", CharToggle::StrikeOut},
                   {"ac_format_overline", CharToggle::Overline},   {"ac_format_allCapitals", CharToggle::AllCapitals},
                   {"ac_format_subscript", CharToggle::Subscript}, {"ac_format_superscript", CharToggle::Superscript},
                   {"ac_format_hide", CharToggle::Hidden}};
    // Each character toggle is checked from the caret's format.
    for (const auto& t : toggles)
        check(t.name, TextFormatting::isOn(c, t.toggle));
    const Qt::Alignment alignment = TextFormatting::alignment(c);
    // An empty alignment, none set, checks Align Left.
    check("ac_para_alignLeft", alignment == Qt::AlignLeft || alignment == Qt::Alignment());
    check("ac_para_alignCenter", alignment == Qt::AlignHCenter);
    check("ac_para_alignRight", alignment == Qt::AlignRight);
    check("ac_para_alignJustify", alignment == Qt::AlignJustify);
    // At most one spacing row is checked, since the three compare the same value.
    const LineSpacing spacing = TextFormatting::lineSpacing(c);
    check("ac_para_lineSpacing1", spacing == LineSpacing::Single);
    check("ac_para_lineSpacing15", spacing == LineSpacing::OneAndHalf);
    check("ac_para_lineSpacing2", spacing == LineSpacing::Double);
    // Only disc and decimal lists check a row; other list styles leave both unchecked.
    const QTextListFormat::Style list = TextFormatting::listStyle(c);
    check("ac_para_bullets", list == QTextListFormat::ListDisc);
    check("ac_para_numbering", list == QTextListFormat::ListDecimal);
    const Qt::Alignment cell = TableEditing::cellAlignment(c);
    // Top is checked only with the caret in a table.
    check("ac_table_alignTop", c.currentTable() && cell == Qt::AlignTop);
    check("ac_table_alignMiddle", cell == Qt::AlignVCenter);
    check("ac_table_alignBottom", cell == Qt::AlignBottom);
}

}  // namespace brevann
