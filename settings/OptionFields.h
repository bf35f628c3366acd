#pragma once

#include <QString>
#include <span>

namespace brevann {

class Options;

// The stored plain-valued options of the options dialog, one row per
// control, with the member of Options that holds it. Loading, saving and the
// option catalogue all read these rows, so a control is named only once.
class OptionFields {
public:
    struct CheckBox {
        const char* name;
        bool Options::*member;
    };
    struct Choice {
        const char* name;
        int Options::*member;
        int count;  // number of items
    };
    struct Spin {
        const char* name;
        int Options::*member;
        int min;
        int max;  // min == max: no range
    };
    struct Text {
        const char* name;
        QString Options::*member;
    };

    static std::span<const CheckBox> checkBoxes();
    static std::span<const Choice> comboBoxes();
    static std::span<const Choice> listBoxes();
    static std::span<const Choice> radioGroups();
    static std::span<const Spin> spinEdits();
    static std::span<const Text> editBoxes();
};

}  // namespace brevann
