/*
 * Fills the direct-link dialog's mode and baud-rate lists for one "COMPORT" port of the mask, each
 * with an entry chosen when it has any. It then turns the two chosen keys back into numeric ids.
 */
#include "dialogs/logic/DirectBaudrateChoices.h"

#include "dialogs/logic/TerminalChoices.h"
#include "model/ZelTerminalType.h"
#include "platform/Numbers.h"

namespace zel {

namespace {

constexpr std::string_view kEveryId = "*";

void ChooseFirstWhenNone(ComboChoices& choices) {
    if (!choices.HasSelection() && !choices.Entries.empty()) choices.Selected = 0;
}

}  // namespace

DirectBaudrateChoices DirectLinkChoices(const TZelDeviceMask* mask, const TZelProgramXml* catalogue,
                                        std::string_view port) {
    DirectBaudrateChoices choices;
    const TZelTerminalType* type = MaskTerminalType(mask, "COMPORT");
    const TZelTerminal* terminal = type != nullptr ? type->FindTerminal(port) : nullptr;
    // A port the mask lacks leaves both lists empty, so ChosenIds later returns nothing.
    if (terminal == nullptr) return choices;
    choices.Modes = ModeChoices(*type, kEveryId, terminal, {});
    // The first mode is always chosen, whatever ModeChoices selected, because no current mode is
    // passed to it.
    choices.Modes.Selected = choices.Modes.Entries.empty() ? -1 : 0;
    choices.BaudRates = BaudRateChoices(catalogue, kEveryId, terminal->BaudRate);
    // BaudRateChoices selects the port's default; the first entry is chosen only when it found
    // none.
    ChooseFirstWhenNone(choices.BaudRates);
    return choices;
}

std::optional<DirectLinkIds> ChosenIds(const DirectBaudrateChoices& choices) {
    if (!choices.Modes.HasSelection() || !choices.BaudRates.HasSelection()) return std::nullopt;
    // Each key is read as an int, so a key that is not a number gives 0.
    return DirectLinkIds{ReadInt(choices.Modes.SelectedKey(), 0),
                         ReadInt(choices.BaudRates.SelectedKey(), 0)};
}

}  // namespace zel
