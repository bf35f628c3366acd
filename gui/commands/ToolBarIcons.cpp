/*
 * Gives toolbar commands their pictures from one table, kPictures, which pairs each command name
 * with a standard icon name and a short fallback text. themeName and shortText look a command up
 * in that table. apply first makes sure a full icon theme is set, then gives each action found in
 * the CommandTable its icon and icon text. Commands absent from kPictures are left untouched by
 * all three. Icon names are plain ASCII, read as Latin-1. Texts are read as UTF-8 because some
 * hold arrows or the pilcrow.
 */
#include "gui/commands/ToolBarIcons.h"

#include <QAction>
#include <QDir>
#include <QIcon>

#include "gui/commands/CommandTable.h"

namespace brevann {

namespace {

// One row of kPictures; several commands may share an icon, as the delete commands and the two
// properties commands do.
struct Picture {
    const char* command;
    const char* icon;  // a standard icon name
    const char* text;  // shown on a button without an icon
};

// Names from the freedesktop icon naming rules where they have one, else
// the names the common full themes use.
const Picture kPictures[] = {
    {"ac_FileSave", "document-save", "Save"},
    {"ac_FileOpen", "document-open", "Open"},
    {"ac_cards_new", "document-new", "New"},
    {"ac_cards_delete", "edit-delete", "Del"},
    {"ac_cards_properties", "document-properties", "Prop"},
    {"ac_format_font", "preferences-desktop-font", "Font"},
    {"ac_format_bold", "format-text-bold", "B"},
    {"ac_format_italic", "format-text-italic", "I"},
    {"ac_format_textColor", "format-text-color", "Color"},
    {"ac_format_growFontPoint", "format-font-size-more", "A+"},
    {"ac_format_shrinkFontPoint", "format-font-size-less", "A-"},
    {"ac_show_ruler", "measure", "Ruler"},
    {"ac_para_dialog", "format-justify-fill", "Para"},
    {"ac_para_alignLeft", "format-justify-left", "Left"},
    {"ac_para_alignCenter", "format-justify-center", "Center"},
    {"ac_para_alignRight", "format-justify-right", "Right"},
    {"ac_para_bullets", "format-list-unordered", "Bullets"},
    {"ac_para_numbering", "format-list-ordered", "1.2.3"},
    {"ac_show_wordwrap", "format-text-direction-ltr", "Wrap"},
    {"ac_view_nonprinting", "format-text-symbol", "\u00b6"},
    {"ac_insert_picture", "insert-image", "Picture"},
    {"ac_insert_horizontalLine", "insert-horizontal-rule", "Line"},
    {"ac_insert_hyperlink", "insert-link", "Link"},
    {"ac_insert_table", "insert-table", "Table"},
    {"ac_Options", "configure", "Options"},
    {"ac_help_about", "help-about", "About"},
    {"ac_table_insertAbove", "edit-table-insert-row-above", "Row\u2191"},
    {"ac_table_insertBelow", "edit-table-insert-row-under", "Row\u2193"},
    {"ac_table_insertLeft", "edit-table-insert-column-left", "Col\u2190"},
    {"ac_table_insertRight", "edit-table-insert-column-right", "Col\u2192"},
    {"ac_table_deleteRows", "edit-table-delete-row", "-Row"},
    {"ac_table_deleteColumns", "edit-table-delete-column", "-Col"},
    {"ac_table_deleteTable", "edit-delete", "-Table"},
    {"ac_table_merge", "edit-table-cell-merge", "Merge"},
    {"ac_table_split", "edit-table-cell-split", "Split"},
    {"ac_table_alignTop", "align-vertical-top", "Top"},
    {"ac_table_alignMiddle", "align-vertical-center", "Middle"},
    {"ac_table_alignBottom", "align-vertical-bottom", "Bottom"},
    {"ac_table_properties", "document-properties", "Table..."},
    {"ac_table_gridLines", "view-grid", "Grid"},
};

// A linear search that returns the first row matching the command. For an unknown command it
// returns null, which makes both lookups return an empty string.
const Picture* pictureOf(const QString& command)
{
    for (const Picture& p : kPictures)
        if (command == QLatin1String(p.command))
            return &p;
    return nullptr;
}

// A desktop without a theme of its own (a bare window manager) names none
// or only the base theme: the full theme the program installs stands in for
// it. A desktop theme keeps the first say, the installed one fills its gaps.
void useInstalledTheme()
{
    // Search paths are scanned in order, and within each path these themes in this order. For
    // example, if the first path holds only breeze and a later one holds oxygen, breeze is chosen.
    static const char* const installed[] = {"oxygen", "breeze", "Adwaita"};
    QString found;
    for (const QString& path : QIcon::themeSearchPaths())
        for (const char* theme : installed)
            if (found.isEmpty() && QDir(path).exists(QLatin1String(theme) + QLatin1String("/index.theme")))
                found = QLatin1String(theme);
    if (found.isEmpty())
        return;
    // hicolor counts as unset because it is only the base theme.
    const auto unset = [](const QString& name) { return name.isEmpty() || name == QLatin1String("hicolor"); };
    // Without a desktop theme, the installed one becomes the main theme. With a desktop theme but
    // no fallback, it becomes the fallback. When both are set, nothing changes.
    if (unset(QIcon::themeName()))
        QIcon::setThemeName(found);
    else if (unset(QIcon::fallbackThemeName()))
        QIcon::setFallbackThemeName(found);
}

}  // namespace

QString ToolBarIcons::themeName(const QString& command)
{
    const Picture* p = pictureOf(command);
    return p ? QString::fromLatin1(p->icon) : QString();
}

QString ToolBarIcons::shortText(const QString& command)
{
    const Picture* p = pictureOf(command);
    // Empty only for a command missing from kPictures, since every row has a text.
    return p ? QString::fromUtf8(p->text) : QString();
}

void ToolBarIcons::apply(const CommandTable& commands)
{
    useInstalledTheme();
    for (const Picture& p : kPictures) {
        QAction* action = commands.action(QLatin1String(p.command));
        // Skips table rows whose command is not in this CommandTable.
        if (!action)
            continue;
        const QIcon icon = QIcon::fromTheme(QLatin1String(p.icon));
        // When the theme lacks the icon, the action keeps whatever icon it already had.
        if (!icon.isNull())
            action->setIcon(icon);
        // The icon text is always set, so the button has something to show even without an icon.
        action->setIconText(QString::fromUtf8(p.text));
    }
}

}  // namespace brevann
