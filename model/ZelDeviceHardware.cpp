/*
 * Reads a mask's hardware element into its option-board and terminal-type list chains and answers
 * lookups on the first list object of each. Clearing Used marks reaches only the terminal types.
 */
#include "model/ZelDeviceHardware.h"

void TZelDeviceHardware::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    OptionBoards = zel::ReadChain<TZelOptionBoards>(element);
    TerminalTypes = zel::ReadChain<TZelTerminalTypes>(element);
}

void TZelDeviceHardware::ClearChildrenUsed() {
    if (TerminalTypes) TerminalTypes->ClearUsed();
}

TZelOptionBoard* TZelDeviceHardware::FirstOptionBoard() const {
    return zel::FirstListItem<TZelOptionBoards>(OptionBoards.get());
}

TZelTerminalType* TZelDeviceHardware::FirstTerminalType() const {
    return zel::FirstListItem<TZelTerminalTypes>(TerminalTypes.get());
}

// The lookup ignores case and returns the first matching item. It returns null when the list is
// absent or nothing matches.
TZelOptionBoard* TZelDeviceHardware::FindOptionBoard(std::string_view id) const {
    return zel::FindListItem<TZelOptionBoards>(OptionBoards.get(), id);
}

TZelTerminalType* TZelDeviceHardware::FindTerminalType(std::string_view id) const {
    return zel::FindListItem<TZelTerminalTypes>(TerminalTypes.get(), id);
}
