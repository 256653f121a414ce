#pragma once
// The catalogue choices of the dialogs that wire an item to the device: terminals of a
// terminal type, their modes, baud rates and bus addresses. Each entry shows the catalogue
// node's name and keys it by its id; the current value of the item is chosen when it is
// offered. The callers apply their own list rules (ApplyComboRule) afterwards.

#include <functional>
#include <string>
#include <string_view>

#include "dialogs/logic/ControlState.h"

class TZelConfigXml;
class TZelDeviceMask;
class TZelProgramXml;
class TZelTerminal;
class TZelTerminalType;

namespace zel {

// Id of the option board fitted to the document (its hardware's first board); empty when
// there is none.
std::string DocumentOptionBoard(const TZelConfigXml& document);

// The terminal type of the device mask's hardware with this id; null when missing or without
// a mask.
TZelTerminalType* MaskTerminalType(const TZelDeviceMask* mask, std::string_view id);

// What a terminal list leaves out: a terminal the fitted board does not provide (when a
// board is fitted), and one `taken` says another item uses.
struct TerminalFilter {
    std::string OptionBoard;  // empty: no board fitted, nothing left out for it
    std::function<bool(const TZelTerminal&)> Taken;
};

// The type's terminals named by the id list `allowed`, in catalogue order.
ComboChoices TerminalChoices(const TZelTerminalType& type, std::string_view allowed,
                             std::string_view current, const TerminalFilter& filter = {});

// The type's modes named by `allowed`; with a terminal, only the ones the terminal supports
// (its own mode list, empty or "*" meaning all).
ComboChoices ModeChoices(const TZelTerminalType& type, std::string_view allowed,
                         const TZelTerminal* terminal, std::string_view current);

// The modes after the user chose a terminal of `terminals`: those of `allowed` the chosen
// terminal supports, a single one chosen, the list disabled below two entries. The list keeps
// whether it was shown (one hidden as the dialog opened stays hidden); it is empty without a
// type or a chosen terminal.
void RefillModesForTerminal(ComboChoices& modes, const TZelTerminalType* type,
                            const ComboChoices& terminals, std::string_view allowed,
                            std::string_view current);

// The catalogue's baud rates named by `allowed`, in catalogue order; none without a catalogue.
ComboChoices BaudRateChoices(const TZelProgramXml* catalogue, std::string_view allowed,
                             std::string_view current);

// A bus address: a list to choose from, or free text.
struct AddressChoices {
    ComboChoices List;
    bool Editable = false;  // free text (the list is then empty)
    std::string Text;       // the free text

    // Whether there is anything to show: entries, or a text.
    bool HasValue() const { return !List.Entries.empty() || !Text.empty(); }
    // What is written back: the chosen entry, or the text.
    std::string Value() const;
};

// The addresses of a protocol of the catalogue: the numbers from its minimum to its maximum
// when it has both, else free text holding `current`; nothing for a protocol that is missing
// or not addressable. The entry equal to `current` (as a number, 0 when it is none) is
// chosen, else the first.
AddressChoices ProtocolAddresses(const TZelProgramXml* catalogue, std::string_view protocolId,
                                 std::string_view current);

// The 62 one-character addresses of an SDI-12 bus ("0" to "9", "A" to "Z", "a" to "z"), the
// one equal to `current` chosen, else "0".
AddressChoices Sdi12Addresses(std::string_view current);

}  // namespace zel
