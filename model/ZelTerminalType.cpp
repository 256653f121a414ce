/*
 * Reads a terminal type's modes and terminals as two separate chains after its own id and name,
 * and answers first-item and by-id lookups on each through the shared list helpers. Clearing use
 * marks reaches only the terminals, so marks on modes survive a validation pass.
 */
#include "model/ZelTerminalType.h"

void TZelTerminalType::Read(const zel::XmlNode& element) {
    // The base reads id and name first; both chains are then read from this same element's
    // children.
    TZelXmlNode::Read(element);
    Modes = zel::ReadChain<TZelTerminalModes>(element);
    Terminals = zel::ReadChain<TZelTerminals>(element);
}

void TZelTerminalType::ClearChildrenUsed() {
    if (Terminals) Terminals->ClearUsed();
}

TZelTerminalMode* TZelTerminalType::FirstMode() const {
    return zel::FirstListItem<TZelTerminalModes>(Modes.get());
}

TZelTerminal* TZelTerminalType::FirstTerminal() const {
    return zel::FirstListItem<TZelTerminals>(Terminals.get());
}

TZelTerminalMode* TZelTerminalType::FindMode(std::string_view id) const {
    return zel::FindListItem<TZelTerminalModes>(Modes.get(), id);
}

TZelTerminal* TZelTerminalType::FindTerminal(std::string_view id) const {
    return zel::FindListItem<TZelTerminals>(Terminals.get(), id);
}
