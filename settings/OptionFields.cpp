/*
 * Static tables that pair each control name with the Options member holding its value, adding the
 * item count for choices and the minimum and maximum for spin edits. The span accessors expose
 * them, and OptionCatalog builds its rows from them in table order, so the order here is the order
 * the catalog lists.
 */
#include "settings/OptionFields.h"

#include "settings/Options.h"

namespace brevann {

namespace {

// Each name is also the stem of its settings key, written as name.checked, so renaming an entry
// changes which key the settings files are read from.
const OptionFields::CheckBox kCheckBoxes[] = {
    {"chb_sortDescending", &Options::chb_sortDescending},
    {"chb_fileMode", &Options::chb_fileMode},
    {"chb_CheckUpdates", &Options::chb_CheckUpdates},
    {"chb_goToLastUsedCard", &Options::chb_goToLastUsedCard},
    {"chb_cleanClipboard", &Options::chb_cleanClipboard},
    {"chb_filterFromStart", &Options::chb_filterFromStart},
    {"chb_default_dbdir", &Options::chb_default_dbdir},
    {"chb_default_backupdir", &Options::chb_default_backupdir},
    {"chb_default_exportDir", &Options::chb_default_exportDir},
    {"chb_default_androidDir", &Options::chb_default_androidDir},
    {"chb_list_grid", &Options::chb_list_grid},
    {"chb_list_columns", &Options::chb_list_columns},
    {"chb_header_unlockButton", &Options::chb_header_unlockButton},
    {"chb_groups_rectangleTabs", &Options::chb_groups_rectangleTabs},
    {"chb_groups_sort", &Options::chb_groups_sort},
    {"chb_defaultCard_transparent", &Options::chb_defaultCard_transparent},
    {"chb_maxPicWidth", &Options::chb_maxPicWidth},
    {"chb_compressPic", &Options::chb_compressPic},
    {"chb_MarkersAsText", &Options::chb_MarkersAsText},
    {"chb_UseCSS", &Options::chb_UseCSS},
    {"chb_RemovePictures", &Options::chb_RemovePictures},
    {"chb_KeepHTML", &Options::chb_KeepHTML},
};

// The third value is the item count; OptionCatalog takes count - 1 as the highest index, so
// cb_RulerUnits accepts 0 to 5.
const OptionFields::Choice kComboBoxes[] = {
    {"cb_SortCards", &Options::cb_SortCards, 4},         {"cb_bidi", &Options::cb_bidi, 4},
    {"cb_openAtStartup", &Options::cb_openAtStartup, 3}, {"cb_groups_position", &Options::cb_groups_position, 4},
    {"cb_RulerUnits", &Options::cb_RulerUnits, 6},
};

// OptionCatalog builds no rows from list boxes, so lb_view is reached here only through
// listBoxes().
const OptionFields::Choice kListBoxes[] = {
    {"lb_view", &Options::lb_view, 6},
};

const OptionFields::Choice kRadioGroups[] = {
    {"rg_list_align", &Options::rg_list_align, 2},
};

// Minimum, then maximum; equal bounds, as for se_largefilesize, make the catalog row read-only.
const OptionFields::Spin kSpinEdits[] = {
    {"se_MRUcount", &Options::se_MRUcount, 2, 16},
    {"se_maxPicWidth", &Options::se_maxPicWidth, 10, 5000},
    {"se_compressPic", &Options::se_compressPic, 1, 100},
    {"se_largefilesize", &Options::se_largefilesize, 0, 0},
    {"se_MaxStringSize", &Options::se_MaxStringSize, 30, 1000},
};

const OptionFields::Text kEditBoxes[] = {
    {"e_dbdir", &Options::e_dbdir},         {"e_backupDir", &Options::e_backupDir},
    {"e_exportDir", &Options::e_exportDir}, {"e_androiddir", &Options::e_androiddir},
    {"e_customdt", &Options::e_customdt},
};

}  // namespace

// Each accessor returns a span over a static array, valid for the whole run.
std::span<const OptionFields::CheckBox> OptionFields::checkBoxes()
{
    return kCheckBoxes;
}

std::span<const OptionFields::Choice> OptionFields::comboBoxes()
{
    return kComboBoxes;
}

std::span<const OptionFields::Choice> OptionFields::listBoxes()
{
    return kListBoxes;
}

std::span<const OptionFields::Choice> OptionFields::radioGroups()
{
    return kRadioGroups;
}

std::span<const OptionFields::Spin> OptionFields::spinEdits()
{
    return kSpinEdits;
}

std::span<const OptionFields::Text> OptionFields::editBoxes()
{
    return kEditBoxes;
}

}  // namespace brevann
