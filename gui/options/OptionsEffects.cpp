/*
 * Applies the options to the parts of the main window. Each method works on its own and reads
 * m_options at the moment it is called. Most write straight into widgets, while sorting is handed
 * to the session. The ruler units are only kept for the window to read.
 */
#include "gui/options/OptionsEffects.h"

#include <QDir>
#include <QTextDocument>
#include <QTextOption>

#include "gui/FormState.h"
#include "gui/editor/CardEditor.h"
#include "gui/widgets/CardHeader.h"
#include "gui/widgets/CardList.h"
#include "gui/widgets/FilterBox.h"
#include "gui/widgets/GroupTabs.h"
#include "services/WindowsColor.h"
#include "session/CardFileSession.h"
#include "settings/ControlLook.h"
#include "settings/Options.h"

namespace brevann {

void OptionsEffects::setFilterLookFromOptions()
{
    FilterBox* filter = m_parts.filter;
    applyControlLook(filter, m_options.e_filter_sample, QPalette::Base);
    // The hint text must stay readable on whatever colour the box has.
    QPalette palette = filter->palette();
    QColor hint = palette.color(QPalette::Text);
    // An alpha of 150 out of 255 fades the text colour for the placeholder and keeps its hue.
    hint.setAlpha(150);
    palette.setColor(QPalette::PlaceholderText, hint);
    filter->setPalette(palette);
}

void OptionsEffects::setListAlignFromOptions()
{
    QSplitter* splitter = m_parts.listAndCard;
    // The value 1 stacks the list above the card; any other value puts it beside the card.
    const Qt::Orientation wanted = m_options.rg_list_align == 1 ? Qt::Vertical : Qt::Horizontal;
    if (splitter->orientation() == wanted)
        return;
    const QList<int> sizes = splitter->sizes();
    splitter->setOrientation(wanted);
    // The first pane's size carries over. Example: a list 300 wide in a splitter 600 high turns
    // vertical with sizes 300 and 300.
    if (sizes.size() >= 2 && sizes[0] > 0) {
        const int total = wanted == Qt::Vertical ? splitter->height() : splitter->width();
        splitter->setSizes({sizes[0], qMax(1, total - sizes[0])});
    }
}

void OptionsEffects::setTabsFromOptions()
{
    m_parts.groupTabs->applyOptions(m_options);
    if (m_parts.placeGroupTabs)
        m_parts.placeGroupTabs(m_parts.groupTabs->position());
}

void OptionsEffects::setLvStyleFromOptions()
{
    CardList* list = m_parts.list;
    applyControlLook(list, m_options.lv_sample, QPalette::Base);
    list->setProperty("gridLines", m_options.chb_list_grid);
    // Columns: entries flow top to bottom and wrap into further columns.
    list->setWrapping(m_options.chb_list_columns);
}

void OptionsEffects::setBiDiFromOptions()
{
    const Qt::LayoutDirection dir = m_options.textDirection();
    // The list, filter, title and editor all take the same direction.
    m_parts.list->setLayoutDirection(dir);
    m_parts.filter->setLayoutDirection(dir);
    m_parts.header->setTitleDirection(dir);
    CardEditor* editor = m_parts.editor;
    editor->setLayoutDirection(dir);
    QTextDocument* document = editor->document();
    QTextOption option = document->defaultTextOption();
    option.setTextDirection(dir);
    document->setDefaultTextOption(option);
    // Lay the card out again in its new direction.
    document->markContentsDirty(0, document->characterCount());
}

void OptionsEffects::setSortingFromOptions()
{
    m_session.setSortingFromOptions();
}

void OptionsEffects::setRulerUnitsFromOptions()
{
    // A negative index, meaning no choice was made, falls back to unit 1.
    m_rulerUnits = m_options.cb_RulerUnits >= 0 ? m_options.cb_RulerUnits : 1;
}

void OptionsEffects::setInitialDirs()
{
    // mkpath also creates missing parent folders; the data folder itself is not created here.
    QDir().mkpath(m_options.backupFolder());
    QDir().mkpath(m_options.exportFolder());
    QDir().mkpath(m_options.androidFolder());
}

int OptionsEffects::defaultColorFromOptions(int current) const
{
    return m_options.chb_defaultCard_transparent ? kNoColor : current;
}

}  // namespace brevann
