/*
 * Holds the out-of-line combo helpers: the chosen entry's key, and the common rules that set a
 * list's selection, enabled and shown flags from its entry count.
 */
#include "dialogs/logic/ControlState.h"

namespace zel {

std::string ComboChoices::SelectedKey() const {
    return HasSelection() ? Entries[static_cast<std::size_t>(Selected)].Key : std::string();
}

void ApplyComboRule(ComboChoices& choices, unsigned rules) {
    const std::size_t count = choices.Entries.size();
    // This only sets a selection and never clears one, so a longer list keeps whatever choice it
    // already had.
    if ((rules & kSelectSingle) != 0 && count == 1) choices.Selected = 0;
    if ((rules & kDisableBelowTwo) != 0) choices.State.Enabled = count >= 2;
    if ((rules & kHideWhenEmpty) != 0) choices.State.Shown = count > 0;
}

}  // namespace zel
