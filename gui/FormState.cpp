/*
 * Saves and restores the state of a form's widgets in an INI file. components() walks the form's
 * object tree, skipping dialogs and main windows parented to it, and keeps each object that has a
 * valid persist tag, a non-empty object name and a recognised kind. saveFormState writes one
 * section per kind, named after the form plus a suffix, with keys mostly starting with the
 * component's object name; each table view gets a section of its own. loadFormState reads those
 * sections back without regard to case, uses each widget's current value as the default, and loads
 * kinds in a fixed order. Colours are stored as integers through colorToWindows and
 * colorFromWindows, and the loaded integer is kept in a dynamic property so it saves back
 * unchanged while it still shows the same colour.
 */
#include "gui/FormState.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

#include "document/ColorConvert.h"
#include "gui/widgets/ColorBox.h"
#include "gui/widgets/Panel.h"
#include "gui/widgets/RadioGroup.h"
#include "gui/widgets/ScreenFit.h"
#include "services/TimeStamps.h"
#include "settings/StoredFont.h"
#include "settings/UserSettings.h"

namespace brevann {

namespace {

// Wraps a std::function so an action's update handler can be held in a QVariant as a dynamic
// property; the metatype declaration below makes that possible.
struct UpdateHandler {
    std::function<void()> run;
};

}  // namespace

}  // namespace brevann

// The macro is used at global scope, which is why both namespaces are closed and reopened around
// it.
Q_DECLARE_METATYPE(brevann::UpdateHandler)

namespace brevann {

namespace {

// Dynamic property names. The two colour properties remember the integer last loaded into a colour
// role, so roleColor can save it back as it was.
constexpr char updateHandlerProperty[] = "persistUpdateHandler";
constexpr char storedColorProperty[] = "storedColor";
constexpr char storedFontColorProperty[] = "storedFontColor";
// The character set has no QFont counterpart, so it lives only in this property and goes back to
// the file as loaded.
constexpr char fontCharSetProperty[] = "fontCharSet";
// RightToLeft alone cannot tell modes 1 to 3 apart, so the loaded mode is kept here.
constexpr char storedBiDiProperty[] = "storedBiDiMode";
// Default for a panel's align key: the largest int, so a missing key can be told from real values;
// a stored value equal to it is also taken as missing.
constexpr int missingAlign = 2147483647;
// Used when the charset property is absent or outside 0 to 255.
constexpr int defaultCharSet = 1;

// One kind per saved section; None marks an object that is not saved, such as a nested tab widget.
enum class Kind {
    None,
    PageControl,
    CheckBox,
    ComboBox,
    ListBox,
    RadioGroup,
    SpinEdit,
    ColorBox,
    DateTime,
    MenuItem,
    Panel,
    Action,
    Label,
    EditBox,
    Grid,
    ListView,
    TabSet,
    Ruler,
};

// object is a QPointer, so a component deleted after collection reads as null and forEach skips
// it. name is the object name taken at collection time and begins every key.
struct Component {
    QPointer<QObject> object;
    Kind kind;
    QString name;
};

// Only tab and stacked widgets placed directly on the form, or on a main window's central widget,
// count as page controls; deeper ones get Kind::None and are not saved.
bool isPageControl(const QObject* o, const QWidget* form)
{
    if (!qobject_cast<const QTabWidget*>(o) && !qobject_cast<const QStackedWidget*>(o))
        return false;
    const QWidget* parent = static_cast<const QWidget*>(o)->parentWidget();
    if (parent == form)
        return true;
    const auto* main = qobject_cast<const QMainWindow*>(form);
    return main && parent && parent == main->centralWidget();
}

// Tests run in order and the first match wins. The ruler property is checked before any type test,
// so any object can be a ruler, and an action is a menu item only with the menuItem kind.
// QListWidget derives from QListView, so its test comes first and a list widget is saved as a list
// box.
Kind kindOf(const QObject* o, const QWidget* form)
{
    const QString persistKind = o->property(persistKindProperty).toString();
    if (persistKind == QLatin1String("ruler"))
        return Kind::Ruler;
    if (qobject_cast<const QAction*>(o))
        return persistKind == QLatin1String("menuItem") ? Kind::MenuItem : Kind::Action;
    if (qobject_cast<const QTabWidget*>(o) || qobject_cast<const QStackedWidget*>(o))
        return isPageControl(o, form) ? Kind::PageControl : Kind::None;
    if (qobject_cast<const QCheckBox*>(o))
        return Kind::CheckBox;
    if (qobject_cast<const QComboBox*>(o))
        return Kind::ComboBox;
    if (qobject_cast<const QListWidget*>(o))
        return Kind::ListBox;
    if (qobject_cast<const brevann::RadioGroup*>(o))
        return Kind::RadioGroup;
    if (qobject_cast<const QSpinBox*>(o))
        return Kind::SpinEdit;
    if (qobject_cast<const brevann::ColorBox*>(o))
        return Kind::ColorBox;
    if (qobject_cast<const QDateTimeEdit*>(o))
        return Kind::DateTime;
    if (qobject_cast<const brevann::Panel*>(o))
        return Kind::Panel;
    if (qobject_cast<const QLabel*>(o))
        return Kind::Label;
    if (qobject_cast<const QLineEdit*>(o))
        return Kind::EditBox;
    if (qobject_cast<const QTableView*>(o))
        return Kind::Grid;
    if (qobject_cast<const QListView*>(o) || qobject_cast<const QTreeView*>(o))
        return Kind::ListView;
    if (qobject_cast<const QTabBar*>(o))
        return Kind::TabSet;
    return Kind::None;
}

// Another window parented to the form keeps its own state under its own name.
bool isOtherForm(const QObject* o)
{
    return qobject_cast<const QDialog*>(o) || qobject_cast<const QMainWindow*>(o);
}

// Depth first, parent before children, in children() order; this is the order in which components
// of one kind are saved and loaded. Untagged, unnamed or unknown objects are left out but their
// children are still visited, while another form is skipped with all its descendants.
void collect(const QObject* parent, const QWidget* form, QList<Component>& out)
{
    for (QObject* child : parent->children()) {
        if (isOtherForm(child))
            continue;
        if (hasPersistTag(child) && !child->objectName().isEmpty()) {
            const Kind kind = kindOf(child, form);
            if (kind != Kind::None)
                out.append({child, kind, child->objectName()});
        }
        collect(child, form, out);
    }
}

QList<Component> components(const QWidget* form)
{
    QList<Component> list;
    collect(form, form, list);
    return list;
}

// Runs fn on each component of one kind. A handler run while loading may
// delete components; those are skipped.
template <typename T, typename Fn> void forEach(const QList<Component>& all, Kind kind, Fn fn)
{
    for (const Component& c : all) {
        if (c.kind == kind && c.object)
            fn(static_cast<T*>(c.object.data()), c.name);
    }
}

// Does not check whether the object still exists, so a deleted component still makes its section
// be read.
bool anyOf(const QList<Component>& all, Kind kind)
{
    return std::any_of(all.cbegin(), all.cend(), [kind](const Component& c) { return c.kind == kind; });
}

// One section as read from the file, looked up without regard to case.
class SectionValues {
public:
    // Keys are lowered on insert, and insert replaces, so if a section holds both Left and left
    // the one read last wins.
    SectionValues(const IniFile& ini, const QString& section)
    {
        for (const auto& [key, value] : ini.readSection(section))
            values_.insert(key.toLower(), value);
    }
    // Built from pairs in memory rather than from the file, as applyControlLook does.
    explicit SectionValues(const IniFile::Pairs& pairs)
    {
        for (const auto& [key, value] : pairs)
            values_.insert(key.toLower(), value);
    }

    QString text(const QString& key, const QString& def) const { return values_.value(key.toLower(), def); }

    // A missing key, or text that parseInteger rejects, gives def: "abc" under Width keeps the
    // current width.
    int integer(const QString& key, int def) const
    {
        const auto it = values_.constFind(key.toLower());
        int value = 0;
        return it != values_.cend() && IniFile::parseInteger(*it, value) ? value : def;
    }

    // Any nonzero integer is true, so "2" reads as true, while "yes" is not an integer and gives
    // def.
    bool boolean(const QString& key, bool def) const { return integer(key, def ? 1 : 0) != 0; }

    QDateTime dateTime(const QString& key, const QDateTime& def) const
    {
        const auto it = values_.constFind(key.toLower());
        // A missing key returns def without calling parseTimestamp.
        return it != values_.cend() ? parseTimestamp(*it, def) : def;
    }

    // Picks out only the five font keys under prefix and re-keys them as prefix plus suffix, so
    // StoredFont::load gets its own spelling of the names whatever case the file used; keys absent
    // from the section are not passed.
    void loadFont(StoredFont& font, const QString& prefix) const
    {
        IniFile::Pairs pairs;
        for (const char* suffix : {".Font.Name", ".Font.CharSet", ".Font.Color", ".Font.Size", ".Font.Style"}) {
            const QString key = prefix + QLatin1String(suffix);
            const auto it = values_.constFind(key.toLower());
            if (it != values_.cend())
                pairs.append({key, *it});
        }
        font.load(pairs, prefix);
    }

private:
    QHash<QString, QString> values_;
};

QString boolText(bool b)
{
    // Written as 1 or 0, which boolean() reads back through integer().
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// --- colours, fonts, text direction -------------------------------------------------

bool isTextRole(QPalette::ColorRole role)
{
    // Text roles, whose Disabled colour setRoleColor leaves alone.
    return role == QPalette::Text || role == QPalette::WindowText || role == QPalette::ButtonText;
}

// The colour the widget would show for role without a colour of its own.
QColor inheritedColor(const QWidget* w, QPalette::ColorRole role)
{
    // A child takes its parent's palette; a window or a parentless widget takes the application
    // palette for its class.
    const QPalette p = w->parentWidget() && !w->isWindow() ? w->parentWidget()->palette() : QApplication::palette(w);
    return p.color(role);
}

// The colour that value shows as on w.
QColor shownColor(const QWidget* w, QPalette::ColorRole role, int value)
{
    const QColor c = colorFromWindows(value, role);
    // When value converts to no valid colour, the widget shows the inherited colour instead.
    return c.isValid() ? c : inheritedColor(w, role);
}

int roleColor(const QWidget* w, QPalette::ColorRole role, const char* memo)
{
    // Compares against the Active colour. Several values can show the same colour, since one with
    // no valid colour shows the inherited one, so the loaded integer is returned while it still
    // matches; once the shown colour differs, it is converted instead and the memo is ignored.
    const QColor shown = w->palette().color(QPalette::Active, role);
    bool ok = false;
    const int loaded = w->property(memo).toInt(&ok);
    if (ok && shownColor(w, role, loaded) == shown)
        return loaded;
    return colorToWindows(shown);
}

void setRoleColor(QWidget* w, QPalette::ColorRole role, const char* memo, int value)
{
    const QColor c = shownColor(w, role, value);
    QPalette p = w->palette();
    if (isTextRole(role)) {
        // Disabled text keeps its greyed look.
        p.setColor(QPalette::Active, role, c);
        p.setColor(QPalette::Inactive, role, c);
    } else {
        p.setColor(role, c);
    }
    w->setPalette(p);
    // The memo keeps value itself, not the converted colour, so a value with no valid colour saves
    // back as itself while the inherited colour is still shown.
    w->setProperty(memo, value);
}

// A background that may be "no colour": then the widget is not filled.
int backgroundColor(const QWidget* w)
{
    // A widget that does not fill its background saves kNoColor, whatever its palette holds.
    return w->autoFillBackground() ? roleColor(w, QPalette::Window, storedColorProperty) : kNoColor;
}

void setBackgroundColor(QWidget* w, int value)
{
    setRoleColor(w, QPalette::Window, storedColorProperty, value);
    // Filling is turned on only when value converts to a valid colour, so a value with no valid
    // colour leaves the widget unfilled.
    w->setAutoFillBackground(colorFromWindows(value).isValid());
}

StoredFont fontOf(const QWidget* w, QPalette::ColorRole textRole)
{
    const QFont f = w->font();
    StoredFont font;
    font.name = f.family();
    bool ok = false;
    const int charSet = w->property(fontCharSetProperty).toInt(&ok);
    font.charSet = ok && charSet >= 0 && charSet <= 255 ? charSet : defaultCharSet;
    font.color = roleColor(w, textRole, storedFontColorProperty);
    // Point sizes are rounded; a pixel-sized font is converted at the widget's logical DPI, so 16
    // px at 96 dpi gives 16 * 72 / 96 = 12 pt, never below 1. A font with neither size keeps
    // StoredFont's own size.
    if (f.pointSizeF() > 0)
        font.size = qRound(f.pointSizeF());
    else if (f.pixelSize() > 0)
        font.size = qMax(1, qRound(f.pixelSize() * 72.0 / qMax(1, w->logicalDpiY())));
    font.style = (f.bold() ? StoredFont::Bold : 0) | (f.italic() ? StoredFont::Italic : 0)
        | (f.underline() ? StoredFont::Underline : 0) | (f.strikeOut() ? StoredFont::StrikeOut : 0);
    return font;
}

void loadFont(QWidget* w, QPalette::ColorRole textRole, const QString& prefix, const SectionValues& values)
{
    // Reads the stored font over the current one, so absent keys keep current values, then touches
    // only what differs: the QFont when name, size or style changed, the text colour, and the
    // charset property. An unchanged widget gets no setFont or setPalette.
    const StoredFont current = fontOf(w, textRole);
    StoredFont font = current;
    values.loadFont(font, prefix);
    if (font.name != current.name || font.size != current.size || font.style != current.style) {
        QFont f = w->font();
        f.setFamilies({font.name});
        f.setPointSize(font.size);
        f.setBold(font.style & StoredFont::Bold);
        f.setItalic(font.style & StoredFont::Italic);
        f.setUnderline(font.style & StoredFont::Underline);
        f.setStrikeOut(font.style & StoredFont::StrikeOut);
        w->setFont(f);
    }
    if (font.color != current.color)
        setRoleColor(w, textRole, storedFontColorProperty, font.color);
    if (font.charSet != current.charSet)
        w->setProperty(fontCharSetProperty, font.charSet);
}

int biDiModeOf(const QWidget* w)
{
    // Left to right is mode 0; right to left returns the stored mode when it is 1 to 3, and 1
    // otherwise.
    if (w->layoutDirection() != Qt::RightToLeft)
        return 0;
    bool ok = false;
    const int loaded = w->property(storedBiDiProperty).toInt(&ok);
    return ok && loaded >= 1 && loaded <= 3 ? loaded : 1;
}

void setBiDiMode(QWidget* w, int mode)
{
    // An out-of-range mode becomes 0. Returning when the mode already matches leaves the property
    // as it was; mode 0 sets LeftToRight, and biDiModeOf then reads 0 from the direction alone.
    if (mode < 0 || mode > 3)
        mode = 0;
    if (mode == biDiModeOf(w))
        return;
    w->setLayoutDirection(mode == 0 ? Qt::LeftToRight : Qt::RightToLeft);
    w->setProperty(storedBiDiProperty, mode);
}

// --- the kinds --------------------------------------------------------------------

bool isDataBound(const QLineEdit* e)
{
    // Both read-only and the dataBound property are needed; such a box saves an empty text and is
    // cleared on load.
    return e->isReadOnly() && e->property("dataBound").toBool();
}

int gridColumns(const QTableView* v)
{
    // Without a model there are no columns, so no column keys are saved or loaded.
    return v->model() ? v->model()->columnCount(v->rootIndex()) : 0;
}

int gridColumnColor(const QTableView* v, int column)
{
    // Reads the columnColors list; a column past its end, or an entry that is not an int, gives
    // kNoColor.
    const QVariantList colors = v->property("columnColors").toList();
    bool ok = false;
    const int c = column < colors.size() ? colors.at(column).toInt(&ok) : 0;
    return ok ? c : kNoColor;
}

int intProperty(const QObject* o, const char* name, int def)
{
    bool ok = false;
    const int value = o->property(name).toInt(&ok);
    return ok ? value : def;
}

// Sets an int property from its key; the property's current value (or def
// when it has none) is the default.
void loadIntProperty(QObject* o, const char* name, int def, const QString& key, const SectionValues& v)
{
    // Also sets the property when it does not exist yet, even to def, so after a load it always
    // exists; an existing one is written only on change. With the property and the key both
    // absent, it is set to def.
    const QVariant current = o->property(name);
    const int value = v.integer(key, intProperty(o, name, def));
    if (!current.isValid() || value != intProperty(o, name, def))
        o->setProperty(name, value);
}

void loadBaseColor(QWidget* w, const QString& c, const SectionValues& v)
{
    const int current = roleColor(w, QPalette::Base, storedColorProperty);
    const int color = v.integer(c + QStringLiteral(".color"), current);
    // Only a changed colour is written, so an unchanged base colour leaves the palette alone.
    if (color != current)
        setRoleColor(w, QPalette::Base, storedColorProperty, color);
}

// Sets a check box as a user's click would: clicked and toggled fire only
// when the state changes.
void setCheckedAsClick(QCheckBox* box, bool checked)
{
    if (box->isChecked() == checked)
        return;
    // click() does nothing on a disabled button, and a tri-state box steps
    // through "partly checked"; the state must arrive all the same.
    if (box->isEnabled())
        box->click();
    // Reached when the box is disabled, or when its click landed on another state.
    if (box->isChecked() != checked) {
        box->setChecked(checked);
        // setChecked emits toggled but not clicked, so a disabled box gets clicked emitted by
        // hand; an enabled one has already had its click.
        if (!box->isEnabled())
            emit box->clicked(checked);
    }
}

void runUpdateHandler(QAction* action)
{
    const QVariant v = action->property(updateHandlerProperty);
    // No property, or an empty function, runs nothing.
    if (v.canConvert<UpdateHandler>()) {
        const UpdateHandler handler = v.value<UpdateHandler>();
        if (handler.run)
            handler.run();
    }
}

}  // namespace

bool hasPersistTag(const QObject* o)
{
    bool ok = false;
    const int tag = o->property(persistTagProperty).toInt(&ok);
    // The tag must parse as an int and be persistTagExtra or lie in the default-to-last range;
    // anything else, or no tag at all, means the object is not saved.
    return ok && (tag == persistTagExtra || (tag >= persistTagDefault && tag <= persistTagLast));
}

void setPersistTag(QObject* o, int tag)
{
    o->setProperty(persistTagProperty, tag);
}

void setActionUpdateHandler(QAction* action, std::function<void()> handler)
{
    // An empty handler sets an invalid QVariant, which removes the dynamic property.
    if (handler)
        action->setProperty(updateHandlerProperty, QVariant::fromValue(UpdateHandler{std::move(handler)}));
    else
        action->setProperty(updateHandlerProperty, QVariant());
}

void saveFormState(QWidget* form, IniFile& ini)
{
    const QString f = form->objectName();
    const QList<Component> all = components(form);
    IniFile::Pairs pairs;
    // Each section goes to the file in one write.
    auto flush = [&](const QString& section) {
        // Empty sections are not written, so a kind the form lacks leaves that part of the file
        // untouched.
        if (!pairs.isEmpty())
            ini.writeSection(section, pairs);
        pairs.clear();
    };
    auto add = [&](const QString& key, const QString& value) { pairs.append({key, value}); };
    auto addInt = [&](const QString& key, int value) { add(key, QString::number(value)); };
    auto addBool = [&](const QString& key, bool value) { add(key, boolText(value)); };
    // Section names are the form's object name plus a suffix, such as Main.CheckBoxes for a form
    // named Main.
    auto section = [&](const char* suffix) { return f + QLatin1String(suffix); };

    // Geometry goes to the section named after the form alone, and only when the form itself is
    // tagged.
    if (hasPersistTag(form)) {
        addInt(QStringLiteral("Left"), form->x());
        addInt(QStringLiteral("Top"), form->y());
        addInt(QStringLiteral("Width"), form->width());
        addInt(QStringLiteral("Height"), form->height());
        flush(f);
    }

    forEach<QWidget>(all, Kind::PageControl, [&](QWidget* w, const QString& c) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            addInt(c, tabs->currentIndex());
        else
            addInt(c, static_cast<QStackedWidget*>(w)->currentIndex());
    });
    flush(section(".PageControls"));

    forEach<QCheckBox>(all, Kind::CheckBox, [&](QCheckBox* box, const QString& c) {
        addBool(c + QStringLiteral(".checked"), box->isChecked());
    });
    flush(section(".CheckBoxes"));

    // With nothing selected no index is written: the older one stays.
    forEach<QComboBox>(all, Kind::ComboBox, [&](QComboBox* combo, const QString& c) {
        if (combo->currentIndex() >= 0)
            addInt(c + QStringLiteral(".index"), combo->currentIndex());
    });
    flush(section(".ComboBoxes"));

    forEach<QListWidget>(all, Kind::ListBox, [&](QListWidget* list, const QString& c) {
        if (list->currentRow() >= 0)
            addInt(c + QStringLiteral(".index"), list->currentRow());
    });
    flush(section(".ListBoxes"));

    forEach<RadioGroup>(all, Kind::RadioGroup, [&](RadioGroup* group, const QString& c) {
        if (group->itemIndex() >= 0)
            addInt(c + QStringLiteral(".index"), group->itemIndex());
    });
    flush(section(".RadioGroups"));

    forEach<QSpinBox>(all, Kind::SpinEdit, [&](QSpinBox* spin, const QString& c) { addInt(c, spin->value()); });
    flush(section(".SpinEdits"));

    forEach<ColorBox>(all, Kind::ColorBox, [&](ColorBox* box, const QString& c) { addInt(c, box->color()); });
    flush(section(".ColorBoxes"));

    forEach<QDateTimeEdit>(all, Kind::DateTime,
                           [&](QDateTimeEdit* edit, const QString& c) { add(c, formatTimestamp(edit->dateTime())); });
    flush(section(".DTpickers"));

    forEach<QAction>(all, Kind::MenuItem, [&](QAction* action, const QString& c) { addBool(c, action->isChecked()); });
    flush(section(".MenuItems"));

    forEach<Panel>(all, Kind::Panel, [&](Panel* panel, const QString& c) {
        addInt(c + QStringLiteral(".w"), panel->width());
        addInt(c + QStringLiteral(".h"), panel->height());
        addInt(c + QStringLiteral(".color"), panel->color());
        addInt(c + QStringLiteral(".align"), panel->align());
    });
    flush(section(".Panels"));

    forEach<QAction>(all, Kind::Action, [&](QAction* action, const QString& c) {
        add(c + QStringLiteral(".caption"), action->text());
        addBool(c + QStringLiteral(".checked"), action->isChecked());
    });
    flush(section(".Actions"));

    forEach<QLabel>(all, Kind::Label, [&](QLabel* label, const QString& c) {
        fontOf(label, QPalette::WindowText).appendTo(pairs, c);
        add(c + QStringLiteral(".caption"), label->text());
        addInt(c + QStringLiteral(".color"), backgroundColor(label));
    });
    flush(section(".Labels"));

    forEach<QLineEdit>(all, Kind::EditBox, [&](QLineEdit* edit, const QString& c) {
        add(c + QStringLiteral(".text"), isDataBound(edit) ? QString() : edit->text());
        addInt(c + QStringLiteral(".color"), roleColor(edit, QPalette::Base, storedColorProperty));
        fontOf(edit, QPalette::Text).appendTo(pairs, c);
        addInt(c + QStringLiteral(".biDiMode"), biDiModeOf(edit));
    });
    flush(section(".EditBoxes"));

    // Each grid has a section of its own, named form.grid, so row_lines and the numbered column
    // keys carry no grid prefix and the section is flushed inside the loop. A hidden column is
    // saved with width 0: column 2 hidden gives 2.width=0.
    forEach<QTableView>(all, Kind::Grid, [&](QTableView* grid, const QString& c) {
        addBool(QStringLiteral("row_lines"), grid->showGrid());
        fontOf(grid, QPalette::Text).appendTo(pairs, c);
        for (int n = 0; n < gridColumns(grid); ++n) {
            const QString column = QString::number(n);
            addInt(column + QStringLiteral(".width"), grid->isColumnHidden(n) ? 0 : grid->columnWidth(n));
            addInt(column + QStringLiteral(".color"), gridColumnColor(grid, n));
        }
        flush(f + QLatin1Char('.') + c);
    });

    forEach<QAbstractItemView>(all, Kind::ListView, [&](QAbstractItemView* view, const QString& c) {
        addBool(c + QStringLiteral(".gridLines"), view->property("gridLines").toBool());
        addInt(c + QStringLiteral(".color"), roleColor(view, QPalette::Base, storedColorProperty));
        fontOf(view, QPalette::Text).appendTo(pairs, c);
        addInt(c + QStringLiteral(".biDiMode"), biDiModeOf(view));
    });
    flush(section(".ListViews"));

    forEach<QTabBar>(all, Kind::TabSet, [&](QTabBar* bar, const QString& c) {
        fontOf(bar, QPalette::WindowText).appendTo(pairs, c);
        // selectedColor is a plain property, saved as kNoColor when absent.
        addInt(c + QStringLiteral(".selectedcolor"), intProperty(bar, "selectedColor", kNoColor));
    });
    flush(section(".TabSets"));

    forEach<QObject>(all, Kind::Ruler, [&](QObject* ruler, const QString& c) {
        addInt(c + QStringLiteral(".unitsDisplay"), intProperty(ruler, "unitsDisplay", 0));
        addInt(c + QStringLiteral(".unitsProgram"), intProperty(ruler, "unitsProgram", 0));
    });
    flush(section(".RVRulers"));
}

void loadFormState(QWidget* form, const IniFile& ini)
{
    const QString f = form->objectName();
    // Each key's default is the widget's current value, so a missing or unparsable key changes
    // nothing; most kinds also write only on change, which keeps change signals from firing.
    const QList<Component> all = components(form);
    // A kind's section is read just before the kind is loaded, and only when
    // the form has components of that kind.
    auto values = [&](const char* suffix) { return SectionValues(ini, f + QLatin1String(suffix)); };

    if (hasPersistTag(form)) {
        const SectionValues v(ini, f);
        const int left = v.integer(QStringLiteral("Left"), form->x());
        const int top = v.integer(QStringLiteral("Top"), form->y());
        const int width = v.integer(QStringLiteral("Width"), form->width());
        const int height = v.integer(QStringLiteral("Height"), form->height());
        if (QPoint(left, top) != form->pos())
            form->move(left, top);
        if (QSize(width, height) != form->size())
            form->resize(width, height);
        // Stored on a larger screen or at a smaller scale: back within reach.
        if (form->isWindow())
            fitToScreen(*form);
    }

    if (anyOf(all, Kind::PageControl)) {
        const SectionValues v = values(".PageControls");
        forEach<QWidget>(all, Kind::PageControl, [&](QWidget* w, const QString& c) {
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                const int index = v.integer(c, tabs->currentIndex());
                // An index outside the pages is ignored, so the current page stays.
                if (index >= 0 && index < tabs->count())
                    tabs->setCurrentIndex(index);
            } else {
                auto* stack = static_cast<QStackedWidget*>(w);
                const int index = v.integer(c, stack->currentIndex());
                if (index >= 0 && index < stack->count())
                    stack->setCurrentIndex(index);
            }
        });
    }

    if (anyOf(all, Kind::ComboBox)) {
        const SectionValues v = values(".ComboBoxes");
        forEach<QComboBox>(all, Kind::ComboBox, [&](QComboBox* combo, const QString& c) {
            const int index = v.integer(c + QStringLiteral(".index"), combo->currentIndex());
            // Unlike page controls, an out-of-range index clears the choice: 5 on a three-item
            // combo gives -1.
            combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
        });
    }

    if (anyOf(all, Kind::ListBox)) {
        const SectionValues v = values(".ListBoxes");
        forEach<QListWidget>(all, Kind::ListBox, [&](QListWidget* list, const QString& c) {
            const int index = v.integer(c + QStringLiteral(".index"), list->currentRow());
            // An unchanged row returns early, so no selection signals fire.
            if (index == list->currentRow())
                return;
            if (index >= 0 && index < list->count()) {
                list->setCurrentRow(index);
            } else {
                list->setCurrentRow(-1);
                list->clearSelection();
            }
        });
    }

    if (anyOf(all, Kind::RadioGroup)) {
        const SectionValues v = values(".RadioGroups");
        forEach<RadioGroup>(all, Kind::RadioGroup, [&](RadioGroup* group, const QString& c) {
            const int index = v.integer(c + QStringLiteral(".index"), group->itemIndex());
            // qBound clamps into -1 to count-1: 7 with three items selects 2, -5 gives -1, and an
            // empty group always gets -1.
            group->setItemIndex(qBound(-1, index, group->count() - 1));
        });
    }

    if (anyOf(all, Kind::SpinEdit)) {
        const SectionValues v = values(".SpinEdits");
        forEach<QSpinBox>(all, Kind::SpinEdit, [&](QSpinBox* spin, const QString& c) {
            const int value = v.integer(c, spin->value());
            // QSpinBox clamps setValue to its range, so an out-of-range stored value lands on the
            // nearest bound.
            if (value != spin->value())
                spin->setValue(value);
        });
    }

    if (anyOf(all, Kind::ColorBox)) {
        const SectionValues v = values(".ColorBoxes");
        // setColor is called even when the colour is unchanged.
        forEach<ColorBox>(all, Kind::ColorBox,
                          [&](ColorBox* box, const QString& c) { box->setColor(v.integer(c, box->color())); });
    }

    // After the controls above, which a check box's click handler may read.
    if (anyOf(all, Kind::CheckBox)) {
        const SectionValues v = values(".CheckBoxes");
        forEach<QCheckBox>(all, Kind::CheckBox, [&](QCheckBox* box, const QString& c) {
            setCheckedAsClick(box, v.boolean(c + QStringLiteral(".checked"), box->isChecked()));
        });
    }

    if (anyOf(all, Kind::DateTime)) {
        const SectionValues v = values(".DTpickers");
        forEach<QDateTimeEdit>(all, Kind::DateTime, [&](QDateTimeEdit* edit, const QString& c) {
            const QDateTime value = v.dateTime(c, edit->dateTime());
            if (value != edit->dateTime())
                edit->setDateTime(value);
        });
    }

    if (anyOf(all, Kind::MenuItem)) {
        const SectionValues v = values(".MenuItems");
        forEach<QAction>(all, Kind::MenuItem, [&](QAction* action, const QString& c) {
            // Only a stored true runs the command; a missing key must not.
            if (v.boolean(c, false))
                action->trigger();
        });
    }

    if (anyOf(all, Kind::Panel)) {
        const SectionValues v = values(".Panels");
        forEach<Panel>(all, Kind::Panel, [&](Panel* panel, const QString& c) {
            const int width = v.integer(c + QStringLiteral(".w"), panel->width());
            const int height = v.integer(c + QStringLiteral(".h"), panel->height());
            // A size is also set when the panel has no valid preferred size yet, so after loading
            // it always has one.
            if (QSize(width, height) != panel->size() || !panel->preferredSize().isValid())
                panel->setPreferredSize(QSize(width, height));
            const int color = v.integer(c + QStringLiteral(".color"), panel->color());
            if (color != panel->color())
                panel->setColor(color);
            // With the sentinel as default, only a stored align is applied; a missing key keeps
            // the panel's own.
            const int align = v.integer(c + QStringLiteral(".align"), missingAlign);
            if (align != missingAlign)
                panel->setAlign(align);
        });
    }

    if (anyOf(all, Kind::Action)) {
        const SectionValues v = values(".Actions");
        forEach<QAction>(all, Kind::Action, [&](QAction* action, const QString& c) {
            // The caption is compared with and without '&': an action showing &Open, with Open
            // stored, keeps &Open.
            const QString caption = v.text(c + QStringLiteral(".caption"), action->text());
            // A caption saved before it had its access key keeps the key.
            if (caption != action->text() && caption != QString(action->text()).remove(QLatin1Char('&')))
                action->setText(caption);
            // The checked state is set even when unchanged; actions tagged persistTagUpdated then
            // run their update handler with their stored state already in place.
            action->setChecked(v.boolean(c + QStringLiteral(".checked"), action->isChecked()));
            if (action->property(persistTagProperty).toInt() == persistTagUpdated)
                runUpdateHandler(action);
        });
    }

    if (anyOf(all, Kind::Label)) {
        const SectionValues v = values(".Labels");
        forEach<QLabel>(all, Kind::Label, [&](QLabel* label, const QString& c) {
            loadFont(label, QPalette::WindowText, c, v);
            const QString caption = v.text(c + QStringLiteral(".caption"), label->text());
            if (caption != label->text())
                label->setText(caption);
            // Compared through backgroundColor, so a label that does not fill reads as kNoColor.
            const int current = backgroundColor(label);
            const int color = v.integer(c + QStringLiteral(".color"), current);
            if (color != current)
                setBackgroundColor(label, color);
        });
    }

    if (anyOf(all, Kind::EditBox)) {
        const SectionValues v = values(".EditBoxes");
        forEach<QLineEdit>(all, Kind::EditBox, [&](QLineEdit* edit, const QString& c) {
            // A data-bound box is always cleared, whatever the file holds.
            if (isDataBound(edit)) {
                edit->clear();
            } else {
                const QString text = v.text(c + QStringLiteral(".text"), edit->text());
                if (text != edit->text())
                    edit->setText(text);
            }
            loadBaseColor(edit, c, v);
            loadFont(edit, QPalette::Text, c, v);
            setBiDiMode(edit, v.integer(c + QStringLiteral(".biDiMode"), biDiModeOf(edit)));
        });
    }

    // Grids need no anyOf test: each one reads its own section when it is reached.
    forEach<QTableView>(all, Kind::Grid, [&](QTableView* grid, const QString& c) {
        const SectionValues v(ini, f + QLatin1Char('.') + c);
        grid->setShowGrid(v.boolean(QStringLiteral("row_lines"), grid->showGrid()));
        loadFont(grid, QPalette::Text, c, v);
        const int columns = gridColumns(grid);
        for (int n = 0; n < columns; ++n) {
            const bool hidden = grid->isColumnHidden(n);
            const int width =
                v.integer(QString::number(n) + QStringLiteral(".width"), hidden ? 0 : grid->columnWidth(n));
            // A width of 0 or less hides the column, and a hidden column saved with a positive
            // width is shown again at that width.
            if (width <= 0) {
                if (!hidden)
                    grid->hideColumn(n);
                continue;
            }
            if (hidden)
                grid->showColumn(n);
            if (grid->columnWidth(n) != width)
                grid->setColumnWidth(n, width);
        }
        // The colour list grows with kNoColor up to the column being set: an empty list given 255
        // for column 2 becomes kNoColor, kNoColor, 255. It is written back only if some column
        // changed.
        QVariantList colors = grid->property("columnColors").toList();
        bool changed = false;
        for (int n = 0; n < columns; ++n) {
            const int current = gridColumnColor(grid, n);
            const int color = v.integer(QString::number(n) + QStringLiteral(".color"), current);
            if (color == current)
                continue;
            while (colors.size() <= n)
                colors.append(kNoColor);
            colors[n] = color;
            changed = true;
        }
        if (changed)
            grid->setProperty("columnColors", colors);
    });

    if (anyOf(all, Kind::ListView)) {
        const SectionValues v = values(".ListViews");
        auto load = [&](QAbstractItemView* view, const QString& c) {
            loadFont(view, QPalette::Text, c, v);
            loadBaseColor(view, c, v);
            const QVariant gridLines = view->property("gridLines");
            const bool stored = v.boolean(c + QStringLiteral(".gridLines"), gridLines.toBool());
            // The gridLines property is created when absent, even with its default value.
            if (!gridLines.isValid() || stored != gridLines.toBool())
                view->setProperty("gridLines", stored);
            setBiDiMode(view, v.integer(c + QStringLiteral(".biDiMode"), biDiModeOf(view)));
        };
        forEach<QAbstractItemView>(all, Kind::ListView, load);
    }

    if (anyOf(all, Kind::TabSet)) {
        const SectionValues v = values(".TabSets");
        forEach<QTabBar>(all, Kind::TabSet, [&](QTabBar* bar, const QString& c) {
            loadFont(bar, QPalette::WindowText, c, v);
            loadIntProperty(bar, "selectedColor", kNoColor, c + QStringLiteral(".selectedcolor"), v);
        });
    }

    if (anyOf(all, Kind::Ruler)) {
        const SectionValues v = values(".RVRulers");
        forEach<QObject>(all, Kind::Ruler, [&](QObject* ruler, const QString& c) {
            loadIntProperty(ruler, "unitsDisplay", 0, c + QStringLiteral(".unitsDisplay"), v);
            loadIntProperty(ruler, "unitsProgram", 0, c + QStringLiteral(".unitsProgram"), v);
        });
    }
}

void saveFormState(QWidget* form)
{
    IniFile ini(getUserIniFile(true));
    saveFormState(form, ini);
}

void loadFormState(QWidget* form)
{
    loadFormState(form, IniFile(getUserIniFile(true)));
}

void loadFormStateFromFile(const QString& path, QWidget* form)
{
    // A missing path or a directory leaves the form untouched.
    if (!QFileInfo(path).isFile())
        return;
    loadFormState(form, IniFile(path));
}

void applyControlLook(QWidget* widget, const ControlLook& look, QPalette::ColorRole background)
{
    // Reuses the loading code: the look's font is written as pairs under the prefix look and read
    // back through SectionValues, so only what differs changes. A Base background pairs with the
    // Text role and any other with WindowText; the colour is applied only when it converts to a
    // valid one, while the direction is always applied.
    IniFile::Pairs pairs;
    look.font.appendTo(pairs, QStringLiteral("look"));
    const QPalette::ColorRole text = background == QPalette::Base ? QPalette::Text : QPalette::WindowText;
    loadFont(widget, text, QStringLiteral("look"), SectionValues(pairs));
    if (colorFromWindows(look.color).isValid())
        setRoleColor(widget, background, storedColorProperty, look.color);
    setBiDiMode(widget, look.biDiMode);
}

}  // namespace brevann
