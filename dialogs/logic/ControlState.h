#pragma once
// How the dialogs' editors describe their controls without Qt: whether a control is shown and
// enabled, and what a drop-down list offers. The dialog applies the state to its widgets.
//
// "Shown" is the control's own flag (not hidden), not whether it is on the screen: a dialog's
// children are not visible before the dialog itself runs.

#include <string>
#include <vector>

namespace zel {

struct ControlState {
    bool Shown = true;
    bool Enabled = true;
};

// One entry of a drop-down list: the text shown and the stable key the editor resolves when
// the user has chosen (an option id, a catalogue id, a reference).
struct ComboEntry {
    std::string Text;
    std::string Key;
};

struct ComboChoices {
    std::vector<ComboEntry> Entries;
    int Selected = -1;  // -1: nothing chosen
    ControlState State;

    bool HasSelection() const {
        return Selected >= 0 && Selected < static_cast<int>(Entries.size());
    }
    // The key of the chosen entry; empty when nothing is chosen.
    std::string SelectedKey() const;
};

// The dialogs' common rule for a filled list, as flags: most lists follow all three, the ones
// that differ choose theirs.
enum ComboRule : unsigned {
    kComboPlain = 0,
    kSelectSingle = 1,     // a list with exactly one entry has it chosen
    kDisableBelowTwo = 2,  // a list with fewer than two entries is disabled, otherwise enabled
    kHideWhenEmpty = 4,    // a list without entries is hidden (with its label)
    kComboCommonRule = kSelectSingle | kDisableBelowTwo | kHideWhenEmpty,
};

// Applies `rules` to a list whose entries and own selection are already set.
void ApplyComboRule(ComboChoices& choices, unsigned rules);

}  // namespace zel
