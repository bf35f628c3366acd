#pragma once

#include <QString>
#include <QStringList>

#include "settings/ControlLook.h"
#include "settings/IniFile.h"

namespace brevann {

// Every stored option of the options dialog, named like its control and
// initialised to the dialog's own default (the shipped defaults file may
// override them). Combo box, list box, radio group and page indexes are item
// indexes, -1 meaning nothing selected.
//
// Stored under the form name "dlg_Options": check boxes in ".CheckBoxes" as
// name + ".checked", combo boxes in ".ComboBoxes" and the list box in
// ".ListBoxes" as name + ".index", the radio group in ".RadioGroups" as
// name + ".index", spin edits in ".SpinEdits" as name, text fields in
// ".EditBoxes" as name + ".text", the page control in ".PageControls" as its
// name, and the looks of the sample controls with their colour, font and
// direction keys.
class Options {
public:
    static constexpr const char* formName = "dlg_Options";

    enum OpenAtStartup { OpenSampleFile = 0, OpenNewFile = 1, OpenLastUsedFile = 2 };

    // Item texts of the choice controls, in index order.
    static QStringList sortCardsItems();       // cb_SortCards
    static QStringList bidiItems();            // cb_bidi
    static QStringList openAtStartupItems();   // cb_openAtStartup
    static QStringList groupsPositionItems();  // cb_groups_position
    static QStringList rulerUnitsItems();      // cb_RulerUnits
    static QStringList viewPageItems();        // lb_view
    static QStringList listAlignItems();       // rg_list_align
    static constexpr int notebookPageCount = 7;

    // Page "General".
    int cb_SortCards = -1;
    bool chb_sortDescending = false;
    bool chb_fileMode = false;
    bool chb_filterFromStart = false;
    int cb_bidi = 0;
    // The direction of titles and text cb_bidi gives: only items 1 to 3 are
    // right to left.
    Qt::LayoutDirection textDirection() const
    {
        return cb_bidi >= 1 && cb_bidi <= 3 ? Qt::RightToLeft : Qt::LeftToRight;
    }
    int se_MRUcount = 10;  // 2..16
    int cb_openAtStartup = OpenSampleFile;
    bool chb_goToLastUsedCard = false;
    bool chb_CheckUpdates = true;
    bool chb_cleanClipboard = true;

    // Page "Folders": the folder texts as stored; see refreshFolders().
    QString e_dbdir;
    QString e_backupDir;
    QString e_exportDir;
    QString e_androiddir;
    bool chb_default_dbdir = true;
    bool chb_default_backupdir = true;
    bool chb_default_exportDir = true;
    bool chb_default_androidDir = true;

    // Page "View" and its sub-pages.
    int notebook = 0;  // the page shown last
    int lb_view = 0;   // the View sub-page shown last
    bool chb_list_grid = true;
    bool chb_list_columns = false;
    int rg_list_align = 0;  // 0 left of the card, 1 above it
    ControlLook lv_sample{{QStringLiteral("Tahoma"), 1, 0, 10, 0}, 16777215, ControlLook::LeftToRight};
    // White Tahoma 19 pixels (14 points) on maroon.
    ControlLook e_filter_sample{{QStringLiteral("Tahoma"), 1, 16777215, 14, 0}, 128, ControlLook::LeftToRight};
    ControlLook lbl_header_sample{{QStringLiteral("Tahoma"), 1, 0, 10, 0}, kNoColor, ControlLook::LeftToRight};
    // For the tab strip, color is the selected tab's colour.
    ControlLook ts_groups_sample{{QStringLiteral("Tahoma"), 1, 0, 8, 0}, 8577279, ControlLook::LeftToRight};
    bool chb_header_unlockButton = true;
    bool chb_groups_sort = false;
    int cb_groups_position = 0;  // left
    bool chb_groups_rectangleTabs = false;
    int cb_RulerUnits = 1;  // centimetres
    bool chb_defaultCard_transparent = true;

    // Page "Pictures".
    bool chb_maxPicWidth = true;
    int se_maxPicWidth = 800;  // 10..5000
    bool chb_compressPic = true;
    int se_compressPic = 60;  // 1..100

    // Page "Advanced".
    QString e_customdt;
    bool chb_UseCSS = true;
    bool chb_MarkersAsText = false;
    bool chb_RemovePictures = false;
    int se_MaxStringSize = 500;  // 30..1000, thousands of characters
    bool chb_KeepHTML = false;
    int se_largefilesize = 60;  // shown disabled, read by nothing

    // Reads the options from ini; a missing key keeps the current value,
    // spin values are clamped into their ranges and an index outside its
    // item list selects nothing. Then refreshes the folders.
    void load(const IniFile& ini);
    // Writes every option, one file write per section; an index of -1 is not
    // written, so an older stored index stays.
    void save(IniFile& ini) const;
    // The options of the user settings file (created from the defaults when
    // missing).
    static Options fromUserSettings();

    // The folder fields: a field whose "Default" box is on is set to its
    // default folder, and so is an empty field. The data folder goes first;
    // the other three defaults lie in the data folder as it then stands.
    void refreshFolders();

    // "Title", "Created", "Modified", "iconID", or empty for storage order.
    QString sortField() const;

    // The data folder + "Brevann Backups/", "Brevann Export/", "Brevann Android/".
    QString getDefaultBackupDir() const;
    QString getDefaultExportDir() const;
    QString getDefaultAndroidDir() const;

    // The folders in use, ending with '/'; an empty field gives its default.
    QString dataFolder() const;
    QString backupFolder() const;
    QString exportFolder() const;
    QString androidFolder() const;

    bool operator==(const Options&) const = default;
};

}  // namespace brevann
