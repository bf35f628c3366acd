#pragma once

#include <QSplitter>
#include <functional>

namespace brevann {

class CardEditor;
class CardFileSession;
class CardHeader;
class CardList;
class FilterBox;
class GroupTabs;
class Options;

// What the options change in the main window: the looks of the filter box,
// card list and group tabs, where the list and the tabs stand, the text
// direction, the ruler units and the start folders. Each step reads the
// options as they are now; the window runs them at start and after the
// options dialog closes with OK.
class OptionsEffects {
public:
    struct Parts {
        // Holds the list panel first and the card second; its orientation
        // puts the list left of the card or above it.
        QSplitter* listAndCard = nullptr;
        FilterBox* filter = nullptr;
        CardList* list = nullptr;
        GroupTabs* groupTabs = nullptr;
        CardHeader* header = nullptr;
        CardEditor* editor = nullptr;
        // Lays the group tabs beside the list on the tabs' side.
        std::function<void(int position)> placeGroupTabs;
    };

    OptionsEffects(CardFileSession& session, Options& options, Parts parts)
        : m_session(session), m_options(options), m_parts(std::move(parts))
    {
    }

    void setFilterLookFromOptions();
    // The list moves left of the card or above it; its width becomes its
    // height and back, so the share the user gave it stays.
    void setListAlignFromOptions();
    void setTabsFromOptions();
    void setLvStyleFromOptions();
    void setBiDiFromOptions();
    void setSortingFromOptions();
    // The units the window gives the editor's ruler.
    void setRulerUnitsFromOptions();
    int rulerUnits() const { return m_rulerUnits; }
    // Creates the backup, export and Android folders, so the file dialogs
    // can start in them.
    void setInitialDirs();
    // The default card colour the options hold: no colour while
    // "Transparent" is on, else the colour the window keeps.
    int defaultColorFromOptions(int current) const;

private:
    CardFileSession& m_session;
    Options& m_options;
    Parts m_parts;
    int m_rulerUnits = 1;
};

}  // namespace brevann
