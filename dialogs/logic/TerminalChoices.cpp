/*
 * Builds the combo lists for a terminal, its mode, baud rate and bus address from the device mask
 * and the catalogue. Each entry shows a node's name, is keyed by its id, and is preselected when
 * SameId matches it to the current value. Terminals are filtered by the allowed id list, the
 * option board and an optional taken test. Modes are filtered by the allowed list and, when a
 * terminal is given, by what it supports. Addresses are either a protocol's numeric range, the
 * SDI-12 characters, or free text when the protocol has no full range.
 */
#include "dialogs/logic/TerminalChoices.h"

#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelHardware.h"
#include "model/ZelProgramXml.h"
#include "model/ZelTerminalType.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace zel {

namespace {

// Adds the node as an entry, chosen when its id is the current value.
void Offer(ComboChoices& choices, const TZelXmlNode& node, std::string_view current) {
    // An empty current value selects nothing; when several ids match, the last one wins.
    if (!current.empty() && SameId(node.Id, current))
        choices.Selected = static_cast<int>(choices.Entries.size());
    choices.Entries.push_back({node.Name, node.Id});
}

}  // namespace

// An editable address yields its typed text; a list yields the chosen key.
std::string AddressChoices::Value() const { return Editable ? Text : List.SelectedKey(); }

std::string DocumentOptionBoard(const TZelConfigXml& document) {
    if (!document.Hardware) return {};
    // Only the hardware's first option board counts; none gives an empty id, which turns the
    // option-board filter off in TerminalChoices.
    const TZelOptionBoard* board = document.Hardware->First();
    return board != nullptr ? board->Id : std::string();
}

TZelTerminalType* MaskTerminalType(const TZelDeviceMask* mask, std::string_view id) {
    return mask != nullptr ? mask->FindTerminalType(id) : nullptr;
}

ComboChoices TerminalChoices(const TZelTerminalType& type, std::string_view allowed,
                             std::string_view current, const TerminalFilter& filter) {
    ComboChoices choices;
    for (const TZelTerminal& terminal : ListItems(type.Terminals.get())) {
        if (!TZelXmlNode::IdListContains(allowed, terminal.Id)) continue;
        if (!filter.OptionBoard.empty() && !terminal.SupportsOptionBoard(filter.OptionBoard))
            continue;
        // The taken test is optional and is called only when set.
        if (filter.Taken && filter.Taken(terminal)) continue;
        Offer(choices, terminal, current);
    }
    return choices;
}

ComboChoices ModeChoices(const TZelTerminalType& type, std::string_view allowed,
                         const TZelTerminal* terminal, std::string_view current) {
    ComboChoices choices;
    for (const TZelTerminalMode& mode : ListItems(type.Modes.get())) {
        if (!TZelXmlNode::IdListContains(allowed, mode.Id)) continue;
        // A null terminal leaves all allowed modes offered.
        if (terminal != nullptr && !terminal->SupportsMode(mode.Id)) continue;
        Offer(choices, mode, current);
    }
    return choices;
}

void RefillModesForTerminal(ComboChoices& modes, const TZelTerminalType* type,
                            const ComboChoices& terminals, std::string_view allowed,
                            std::string_view current) {
    // The caller's visibility survives the reset; entries and selection are rebuilt, and stay
    // empty when no terminal is chosen or found.
    const bool shown = modes.State.Shown;
    modes = {};
    const TZelTerminal* terminal =
        type != nullptr && terminals.HasSelection() ? type->FindTerminal(terminals.SelectedKey())
                                                    : nullptr;
    if (terminal != nullptr) {
        modes = ModeChoices(*type, allowed, terminal, current);
        ApplyComboRule(modes, kSelectSingle | kDisableBelowTwo);
    }
    modes.State.Shown = shown;
}

ComboChoices BaudRateChoices(const TZelProgramXml* catalogue, std::string_view allowed,
                             std::string_view current) {
    ComboChoices choices;
    if (catalogue == nullptr) return choices;
    for (const TZelBaudRate& rate : ListItems(catalogue->BaudRates.get()))
        if (TZelXmlNode::IdListContains(allowed, rate.Id)) Offer(choices, rate, current);
    return choices;
}

AddressChoices ProtocolAddresses(const TZelProgramXml* catalogue, std::string_view protocolId,
                                 std::string_view current) {
    AddressChoices addresses;
    const TZelProtocol* protocol =
        catalogue != nullptr ? catalogue->FindProtocol(protocolId) : nullptr;
    // An unknown or non-addressable protocol gives choices with neither a list nor an editable
    // text, so the sensor dialog hides the address.
    if (protocol == nullptr || !protocol->Addressable) return addresses;
    if (protocol->MinAddr > -1 && protocol->MaxAddr > -1) {
        const int wanted = ReadInt(Trim(current), 0);
        for (int address = protocol->MinAddr; address <= protocol->MaxAddr; ++address) {
            // The entry index is the address minus MinAddr: for range 1..16 and current "5", index
            // 4.
            if (address == wanted) addresses.List.Selected = address - protocol->MinAddr;
            const std::string text = std::to_string(address);
            addresses.List.Entries.push_back({text, text});
        }
        if (!addresses.List.HasSelection() || addresses.List.Entries.size() == 1)
            addresses.List.Selected = addresses.List.Entries.empty() ? -1 : 0;
        return addresses;
    }
    // A protocol lacking either bound takes a typed address, starting from the current text as
    // given.
    addresses.Editable = true;
    addresses.Text = std::string(current);
    return addresses;
}

AddressChoices Sdi12Addresses(std::string_view current) {
    AddressChoices addresses;
    // Entries run digits, then capitals, then small letters, 62 in all: "A" is entry 10 and "a"
    // entry 36.
    const auto add = [&](char first, char last) {
        for (char c = first; c <= last; ++c) {
            const std::string text(1, c);
            if (text == current)
                addresses.List.Selected = static_cast<int>(addresses.List.Entries.size());
            addresses.List.Entries.push_back({text, text});
        }
    };
    add('0', '9');
    add('A', 'Z');
    add('a', 'z');
    // A current value that is no single listed character, empty included, chooses "0".
    if (!addresses.List.HasSelection()) addresses.List.Selected = 0;
    return addresses;
}

}  // namespace zel
