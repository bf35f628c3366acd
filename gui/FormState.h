#pragma once

#include <QPalette>

#include "settings/ControlLook.h"

#include <QString>

#include <functional>

#include "settings/IniFile.h"

class QAction;
class QObject;
class QWidget;

namespace brevann {

// Control-state persistence: a window ("form") is walked component by
// component, and every component that carries a persistence tag writes or
// reads a fixed set of its properties to or from an INI file. No window keeps
// a settings record of its own; this is the settings store.
//
// Taking part. An object takes part when its int property "persistTag" is 99
// or lies in 11111..11211 and it has an objectName (the component name C);
// everything else is never read, written or changed. The form is the
// top-level widget passed in (a QMainWindow or QDialog); its objectName() is
// the form name F, and its own geometry is kept only when its own tag
// qualifies. Set the form name before loading (the show-once dialog sets it
// to the notice name).
//
// Components are the form's descendants (all QObjects, actions included) in
// the order QObject::findChildren gives them; the walk does not enter another
// QDialog or QMainWindow parented to the form, since that is a form of its
// own. Each component is one kind, checked in this order:
//
//   kind            Qt object                                  section, keys
//   ruler           any object with "persistKind" = "ruler"    F.RVRulers: C.unitsDisplay,
//                   (int properties unitsDisplay, unitsProgram)  C.unitsProgram
//   menu item       QAction with "persistKind" = "menuItem"    F.MenuItems: C (checked)
//   action          any other QAction                          F.Actions: C.caption (text),
//                                                                C.checked
//   page control    QTabWidget or QStackedWidget whose parent  F.PageControls: C (current index)
//                   widget is the form or its central widget
//                   (deeper ones are not kept)
//   check box       QCheckBox                                  F.CheckBoxes: C.checked
//   combo box       QComboBox                                  F.ComboBoxes: C.index
//   list box        QListWidget                                F.ListBoxes: C.index (current row)
//   radio group     RadioGroup                                 F.RadioGroups: C.index
//   spin edit       QSpinBox                                   F.SpinEdits: C (value)
//   colour box      ColorBox                                   F.ColorBoxes: C (Windows colour)
//   date-time       QDateTimeEdit (and QDateEdit, QTimeEdit)   F.DTpickers: C, written as
//                                                                "yyyy.MM.dd hh:mm:ss:zzz"
//   panel           Panel                                      F.Panels: C.w, C.h, C.color, C.align
//   label           QLabel                                     F.Labels: font C, C.caption, C.color
//   edit box        QLineEdit                                  F.EditBoxes: C.text, C.color,
//                                                                font C, C.biDiMode
//   data grid       QTableView (QTableWidget too)              F.C: row_lines (showGrid), font C,
//                                                                n.width, n.color per column n
//   list view       QListView that is not a QListWidget, or    F.ListViews: C.gridLines, C.color,
//                   QTreeView (a report-style list)              font C, C.biDiMode
//   tab strip       QTabBar                                    F.TabSets: font C, C.selectedcolor
//
// Saving runs the kinds in the order: geometry, page controls, check boxes,
// combo boxes, list boxes, radio groups, spin edits, colour boxes,
// date-times, menu items, panels, actions, labels, edit boxes, grids, list
// views, tab strips, rulers; each section is written with one file write.
// Loading runs geometry, page controls, combo boxes, list boxes, radio
// groups, spin edits, colour boxes, check boxes (after the controls their
// click handlers may read), then the rest in the saving order. Every read
// defaults to the component's current value, so a missing or unreadable key
// changes nothing; a value equal to the current one changes nothing either.
//
// Per kind:
// - Geometry: "Left", "Top" are the frame position (pos()), "Width",
//   "Height" the size (size()); loading moves, then resizes.
// - A check box whose stored state differs is clicked (clicked and toggled
//   fire; a disabled box is set and clicked is emitted for it); one already
//   in the stored state runs nothing. A radio group is set to the stored
//   index clamped into -1..count-1 and emits clicked only on change.
// - Combo box, list box, radio group: ".index" is written only while an item
//   is selected, so an older stored index stays. A stored index outside the
//   items leaves nothing selected (combo and list box).
// - Menu item: a stored true triggers the action once; false or a missing
//   key does nothing.
// - Action: text and checked state are set; then, for tag 11112, the handler
//   given to setActionUpdateHandler runs (Qt actions have no update event).
// - Panel: ".w"/".h" become Panel::setPreferredSize (a resize the owning
//   layout or splitter can honour through sizeHint), ".color" Panel::setColor;
//   ".align" is applied only when the key exists and holds 0..6.
// - Grid: a column width of 0 or less hides the column, another shows it
//   with that width; column colours live in the view's property
//   "columnColors" (a QVariantList of Windows colour ints; a missing entry is
//   "no colour") for the owner's item delegate to use.
// - List view: ".gridLines" is the bool property "gridLines" (the owner
//   draws the lines); ".color" is the Base palette colour.
// - Tab strip: ".selectedcolor" is the int property "selectedColor"
//   (Windows colour; a missing property is "no colour").
// - Label ".color" is its background: "no colour" means not auto-filled
//   (the parent shows through). Edit box ".color" is its Base colour.
//
// Colours are Windows colour integers (ColorConvert.h). The value last
// loaded into a palette colour is kept in the properties "storedColor"
// (background) and "storedFontColor" (text), so a system colour or "no
// colour" is written back as such while the widget still shows it.
//
// Fonts use the five keys of StoredFont: the family, the size in points
// (pixel-sized fonts are converted at the widget's logical DPI), style bits
// (1 bold, 2 italic, 4 underline, 8 strike-out), the text colour (WindowText
// for labels and tab strips, Text for edits, grids and list views) and a
// character set Qt does not use: it is kept in the property "fontCharSet"
// and written back (1 when never loaded).
//
// Text direction (".biDiMode"): 0 left to right; 1, 2 and 3 right to left
// (Qt::RightToLeft; which of the three was loaded is kept in the property
// "storedBiDiMode" and written back); any other stored value reads as 0.
//
// An edit box that is read-only and has the bool property "dataBound" set
// shows a database value: it saves an empty ".text" and is cleared on load.

// Property names and tag values of the scheme above.
inline constexpr char persistTagProperty[] = "persistTag";
inline constexpr char persistKindProperty[] = "persistKind";
inline constexpr int persistTagDefault = 11111;
inline constexpr int persistTagUpdated = 11112;
inline constexpr int persistTagLast = 11211;  // the end of the tag range
inline constexpr int persistTagExtra = 99;    // also takes part, outside the range

// True when o's tag lets it take part.
bool hasPersistTag(const QObject* o);
// Sets o's "persistTag" property.
void setPersistTag(QObject* o, int tag = persistTagDefault);

// The handler run for an action of tag 11112 after its state was loaded
// (typically: make the window match the restored checked state). It lives as
// long as the action; an empty function removes it.
void setActionUpdateHandler(QAction* action, std::function<void()> handler);

// Writes every tagged component of form to ini. Throws the SettingsError of
// the first failed write; sections written before it stay written.
void saveFormState(QWidget* form, IniFile& ini);
// Reads every tagged component of form from ini. Never fails.
void loadFormState(QWidget* form, const IniFile& ini);

// The same on the user settings file (created from the defaults if missing).
void saveFormState(QWidget* form);
void loadFormState(QWidget* form);

// loadFormState from the file at path; nothing when there is no such file.
void loadFormStateFromFile(const QString& path, QWidget* form);

// Gives a widget the look an options sample stores: font (with its colour
// as the text colour), colour of the given background role, direction.
void applyControlLook(QWidget* widget, const ControlLook& look, QPalette::ColorRole background);

}  // namespace brevann
