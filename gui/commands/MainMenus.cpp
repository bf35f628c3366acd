/*
 * Builds, as plain lists of MenuEntry, the layouts of the main menu bar, the main tool bar, the
 * tables tool bar and the card list's menu. The helper commands() turns a list of command names
 * into entries, and the layouts are built by joining such lists with the + operator, so the order
 * of the operands is the order on screen. The editor's four menus come from editorMenus() and are
 * placed inside the menu bar after Cards and before Groups. The Styles submenu comes from
 * stylesMenu(). A few entries carry a name constant or are slots (kReopenMenuName,
 * kOpenDropDownName, kCellBordersMenuName, kSortBySlot, kAssignToGroupSlot) instead of being plain
 * commands.
 */
#include "gui/commands/MainMenus.h"

#include "gui/commands/StyleCommands.h"

namespace brevann {

namespace {

using E = MenuEntry;

// The commands by name; "-" is a separator.
QList<MenuEntry> commands(std::initializer_list<const char*> names)
{
    // Wrapping each name in QByteArray makes the test compare characters, not pointers. For
    // example {"ac_zoom_in", "-", "ac_zoom_out"} gives a command, a separator and a command. An
    // empty list gives an empty list, and the names are read as Latin-1.
    QList<MenuEntry> entries;
    for (const char* name : names)
        entries << (QByteArray(name) == "-" ? E::separator() : E::command(QString::fromLatin1(name)));
    return entries;
}

// The editor's Edit, Format, Insert and Table menus, in that order.
QList<MenuEntry> editorMenus()
{
    // The Edit menu ends with the Bidirectional submenu, added after the find and replace commands
    // as a one-entry list.
    const QList<MenuEntry> edit =
        commands({"ac_edit_undo", "ac_edit_redo", "-", "ac_edit_cut", "ac_edit_copy", "ac_edit_paste",
                  "ac_edit_pasteText", "ac_edit_pasteSpecial", "-", "ac_edit_selectAll", "ac_edit_printCard", "-",
                  "ac_editing_find", "ac_editing_replace"})
        + QList<MenuEntry>{E::submenu("&Bidirectional", commands({"ac_edit_rightToLeft", "ac_edit_leftToRight"}))};
    // The separators split this list into five groups: the font dialog, the styles, the font size
    // steps, the colours, and the case and position effects.
    const QList<MenuEntry> text = commands({"ac_format_font",
                                            "-",
                                            "ac_format_bold",
                                            "ac_format_italic",
                                            "ac_format_underline",
                                            "ac_format_strikeOut",
                                            "ac_format_overline",
                                            "-",
                                            "ac_format_growFont",
                                            "ac_format_shrinkFont",
                                            "ac_format_growFontPoint",
                                            "ac_format_shrinkFontPoint",
                                            "-",
                                            "ac_format_textColor",
                                            "ac_format_textBackground",
                                            "-",
                                            "ac_format_allCapitals",
                                            "ac_format_subscript",
                                            "ac_format_superscript",
                                            "ac_format_hide"});
    // Paragraph settings come in four groups: the dialogs and backgrounds, alignment, indenting,
    // line spacing, and then lists.
    const QList<MenuEntry> paragraph =
        commands({"ac_para_dialog", "ac_para_bordersBackground", "ac_para_background", "-", "ac_para_alignLeft",
                  "ac_para_alignCenter", "ac_para_alignRight", "ac_para_alignJustify", "-", "ac_para_indent",
                  "ac_para_outdent", "-", "ac_para_lineSpacing1", "ac_para_lineSpacing15", "ac_para_lineSpacing2", "-",
                  "ac_para_listDialog", "ac_para_bullets", "ac_para_numbering"});
    // The Format menu holds only submenus plus one command. The Styles entries are whatever
    // stylesMenu() returns when this runs.
    const QList<MenuEntry> format =
        QList<MenuEntry>{E::submenu("T&ext", text), E::submenu("P&aragraph", paragraph),
                         E::submenu("S&tyles", stylesMenu()), E::separator(), E::command("ac_view_nonprinting")};
    // ac_insert_table is listed here, at the top of the Table menu and on both tool bars. The same
    // command name can appear in many layouts.
    const QList<MenuEntry> insert =
        commands({"ac_insert_picture", "ac_insert_symbol", "ac_insert_hyperlink", "-", "ac_insert_horizontalLine",
                  "ac_insert_pageBreak", "ac_insert_pageNumber", "ac_insert_pageCount", "-", "ac_insert_table", "-",
                  "ac_insert_datetime", "ac_insert_object"});
    // The Table menu is five joined lists, with flat commands and submenus taking turns. The Cell
    // Borders submenu here is built from its own commands() call, separately from the one on the
    // tables tool bar.
    const QList<MenuEntry> table = commands({"ac_insert_table", "-"})
        + QList<MenuEntry>{E::submenu("&Insert",
                                      commands({"ac_table_insertAbove", "ac_table_insertBelow", "ac_table_insertLeft",
                                                "ac_table_insertRight"})),
                           E::submenu(
                               "&Delete",
                               commands({"ac_table_deleteRows", "ac_table_deleteColumns", "ac_table_deleteTable"}))}
        + QList<MenuEntry>{E::submenu(
            "Se&lect",
            commands({"ac_table_selectCell", "ac_table_selectRow", "ac_table_selectColumn", "ac_table_selectTable"}))}
        + commands({"ac_table_merge", "ac_table_split", "ac_table_splitTable", "-"})
        + QList<MenuEntry>{E::submenu("&Cell Alignment",
                                      commands({"ac_table_alignTop", "ac_table_alignMiddle", "ac_table_alignBottom"})),
                           E::submenu(
                               "Cell B&orders",
                               commands({"ac_table_borderAll", "ac_table_borderNone", "ac_table_borderLeft",
                                         "ac_table_borderRight", "ac_table_borderTop", "ac_table_borderBottom"})),
                           E::separator()}
        + commands({"ac_table_toText", "ac_table_sortAscending", "ac_table_sortDescending", "-", "ac_table_gridLines",
                    "ac_table_properties"});
    // The access keys of these four menus (d, o, I, b) differ from those of every other top-level
    // menu in mainMenuBarLayout().
    return {E::submenu("E&dit", edit), E::submenu("F&ormat", format), E::submenu("&Insert", insert),
            E::submenu("Ta&ble", table)};
}

// One to nine, then zero: the order of the digit keys.
QList<MenuEntry> bookmarks(const QString& prefix)
{
    // Always gives ten entries. For example, the prefix "ac_goto_bookmark_" gives
    // "ac_goto_bookmark_1" through "ac_goto_bookmark_9", followed by "ac_goto_bookmark_0".
    QList<MenuEntry> entries;
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0})
        entries << E::command(prefix + QString::number(n));
    return entries;
}

}  // namespace

// Top-level order: File, Cards, then the editor's Edit, Format, Insert and Table, then Groups,
// View, Navigation, Tasks, Tools and Help.
QList<MenuEntry> mainMenuBarLayout()
{
    // Reopen is made with no entries and is the only submenu here that is given a name,
    // kReopenMenuName. The Import and Export submenus each start with a general command followed
    // by one command per format.
    const QList<MenuEntry> file = commands({"ac_FileNew", "ac_FileOpen"})
        + QList<MenuEntry>{E::submenu("Reope&n", {}, kReopenMenuName)} + commands({"ac_FileSave", "ac_FileSaveAs"})
        + QList<MenuEntry>{
            E::separator(),
            E::submenu("&Import",
                       commands({"ac_FileImport", "ac_FileImport_qvmdb", "ac_FileImport_qvm_old", "ac_FileImport_crd",
                                 "ac_FileImport_qvmdbs", "ac_FileImport_txt", "ac_FileImport_vcf"})),
            E::submenu("&Export...",
                       commands({"ac_FileExport", "ac_FileExport_qvmx", "ac_FileExport_qvmdbs", "ac_FileExport_txt",
                                 "ac_FileExport_rtf", "ac_FileExport_xml", "ac_FileExport_docx", "ac_FileExport_html",
                                 "ac_FileExport_pdf"})),
            E::separator(),
            E::command("ac_file_print"),
            E::command("ac_file_printPreview"),
            E::command("ac_file_pageSetup"),
            E::command("ac_file_synch_Android"),
            E::separator(),
            E::command("ac_FileRestore"),
            E::command("ac_FileEncrypt"),
            E::submenu("Too&ls", commands({"ac_FileCleanup", "ac_fileRepair", "ac_FileCompressPic"})),
            E::separator(),
            E::command("ac_FileExit")};
    // The three groups of card commands are: making and naming cards, selecting and the clipboard,
    // and locking and properties.
    const QList<MenuEntry> cards =
        commands({"ac_cards_new", "ac_cards_delete", "ac_cards_duplicate", "ac_cards_rename"})
        + QList<MenuEntry>{E::separator()}
        + commands({"ac_cards_selectall", "ac_cards_copy", "ac_cards_cut", "ac_cards_paste"})
        + QList<MenuEntry>{E::separator()} + commands({"ac_cards_lock", "ac_cards_unlock", "ac_cards_properties"});
    // Moving between cards has a menu of its own, so that every entry of a
    // menu can have an access key of its own.
    const QList<MenuEntry> navigation = commands({"ac_history_back", "ac_history_forward"})
        + QList<MenuEntry>{E::submenu("&Set Bookmark", bookmarks("ac_set_bookmark_")),
                           E::submenu("&Go To Bookmark", bookmarks("ac_goto_bookmark_")), E::separator()}
        + commands({"ac_list_first", "ac_list_prior", "ac_list_next", "ac_list_last"})
        + QList<MenuEntry>{E::separator(), E::command("ac_ClearFilter")};
    // ac_cards_remove sits in the Groups menu and also in the card list's menu.
    const QList<MenuEntry> groups =
        commands({"ac_groups_new", "ac_groups_delete", "ac_groups_properties", "ac_groups_goToAll", "ac_cards_remove"})
        + QList<MenuEntry>{E::separator(), E::command("ac_groups_sort")};
    // The seven show toggles and word wrap come before the zoom group.
    const QList<MenuEntry> view = commands({"ac_show_taskPanel", "ac_show_groups", "ac_show_CardIcons", "ac_show_title",
                                            "ac_show_ruler", "ac_show_statusbar", "ac_show_toolbar"})
        + QList<MenuEntry>{E::command("ac_show_wordwrap"), E::separator()}
        + commands({"ac_zoom_in", "ac_zoom_out", "ac_zoom_100"});
    // The pane commands come first, with closing the task panel last, after a separator.
    const QList<MenuEntry> tasks =
        commands({"ac_tasks_gettingStarted", "ac_tasks_cardProperties", "ac_tasks_groupProperties",
                  "ac_tasks_fileProperties", "ac_tasks_search", "ac_tasks_history", "ac_tasks_bookmarks",
                  "ac_tasks_styles", "ac_tasks_headerStyle", "ac_tasks_cardIcons"})
        + QList<MenuEntry>{E::separator(), E::command("ac_tasks_close")};
    // This Too&ls menu and the Too&ls submenu of File sit at different levels, so their shared
    // access key does not meet in one menu.
    const QList<MenuEntry> tools = commands({"ac_customize_header", "ac_customize_list", "ac_customize_filter",
                                             "ac_customize_groups", "ac_customize_statusbar", "ac_customize_taskpanel"})
        + QList<MenuEntry>{E::separator(), E::command("ac_scanHyperlinks"), E::separator()}
        + commands({"ac_format_painter", "ac_copy_style", "ac_paste_style"}) + QList<MenuEntry>{E::separator()}
        + commands({"ac_dictionaries", "ac_Options"});
    // The Help menu is built inline, because it has only two commands.
    return QList<MenuEntry>{E::submenu("&File", file), E::submenu("&Cards", cards)} + editorMenus()
        + QList<MenuEntry>{
            E::submenu("&Groups", groups),         E::submenu("&View", view),
            E::submenu("N&avigation", navigation), E::submenu("&Tasks", tasks),
            E::submenu("Too&ls", tools),           E::submenu("&Help", commands({"ac_help_about", "ac_help_sample"}))};
}

// The tool bar reuses menu command names. Only Open differs: it is a drop-down tied to
// kOpenDropDownName instead of a plain command.
QList<MenuEntry> mainToolBarLayout()
{
    // Save comes before Open here, the reverse of the File menu.
    const QList<MenuEntry> file =
        QList<MenuEntry>{E::command("ac_FileSave"), E::dropDown("ac_FileOpen", kOpenDropDownName)};
    // The groups, split by separators, are: cards, font, paragraph, view toggles, inserts, then
    // options and about.
    return file + commands({"ac_cards_new", "ac_cards_delete", "ac_cards_properties"})
        + QList<MenuEntry>{E::separator()}
    + commands({"ac_format_font", "ac_format_bold", "ac_format_italic", "ac_format_textColor",
                "ac_format_growFontPoint", "ac_format_shrinkFontPoint"})
        + QList<MenuEntry>{E::separator()}
    + commands({"ac_show_ruler", "ac_para_dialog", "ac_para_alignLeft", "ac_para_alignCenter", "ac_para_alignRight",
                "ac_para_bullets", "ac_para_numbering"})
        + QList<MenuEntry>{E::separator()} + commands({"ac_show_wordwrap", "ac_view_nonprinting"})
        + QList<MenuEntry>{E::separator()}
    + commands({"ac_insert_picture", "ac_insert_horizontalLine", "ac_insert_hyperlink", "ac_insert_table"})
        + QList<MenuEntry>{E::separator()} + commands({"ac_Options", "ac_help_about"});
}

// The tables tool bar follows the order of the Table menu but leaves out its select, split-table,
// sort and to-text commands.
QList<MenuEntry> tablesToolBarLayout()
{
    // The same six border commands as the Table menu's Cell Borders submenu. Here the submenu also
    // carries the name kCellBordersMenuName.
    const QList<MenuEntry> borders = commands({"ac_table_borderAll", "ac_table_borderNone", "ac_table_borderLeft",
                                               "ac_table_borderRight", "ac_table_borderTop", "ac_table_borderBottom"});
    // The bar starts with ac_insert_table, followed by the insert, delete, merge and align groups.
    return commands({"ac_insert_table"}) + QList<MenuEntry>{E::separator()}
    + commands({"ac_table_insertAbove", "ac_table_insertBelow", "ac_table_insertLeft", "ac_table_insertRight"})
        + QList<MenuEntry>{E::separator()}
    + commands({"ac_table_deleteRows", "ac_table_deleteColumns", "ac_table_deleteTable"})
        + QList<MenuEntry>{E::separator()} + commands({"ac_table_merge", "ac_table_split"})
        + QList<MenuEntry>{E::separator()}
    + commands({"ac_table_alignTop", "ac_table_alignMiddle", "ac_table_alignBottom"})
        + QList<MenuEntry>{E::submenu("Cell B&orders", borders, kCellBordersMenuName), E::separator()}
    + commands({"ac_table_properties", "ac_table_gridLines"});
}

// The list opens with the kSortBySlot slot and later holds the kAssignToGroupSlot slot. These are
// the only two entries in any of these layouts that are slots.
QList<MenuEntry> cardListMenuLayout()
{
    // Only ac_cards_selectall and ac_customize_list are given a second argument, which supplies
    // their own label text with an access key.
    return QList<MenuEntry>{E::slot(kSortBySlot), E::separator()}
    + commands({"ac_cards_new", "ac_cards_delete", "ac_cards_duplicate", "ac_cards_rename"})
        + QList<MenuEntry>{E::separator(), E::slot(kAssignToGroupSlot), E::command("ac_cards_remove"), E::separator()} +
        // "&Sort by" has the S here.
        QList<MenuEntry>{E::command("ac_cards_selectall", "Select &All")}
    + commands({"ac_cards_copy", "ac_cards_cut", "ac_cards_paste"})
        + QList<MenuEntry>{
            E::separator(), E::command("ac_cards_lock"),       E::command("ac_cards_unlock"),
            E::separator(), E::command("ac_cards_properties"), E::command("ac_customize_list", "Customi&ze List ...")};
}

}  // namespace brevann
