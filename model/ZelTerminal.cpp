/*
 * Reads a terminal's attributes and answers which modes and option boards it supports. Reading
 * also clears the sharing state of a validation, so a freshly read terminal starts with no
 * protocol or bus settings recorded.
 */
#include "model/ZelTerminal.h"

#include "model/ZelCatalogueAttributes.h"
#include "model/ZelOptionBoard.h"
#include "platform/XmlHelpers.h"

void TZelTerminal::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Device = zel::GetAttribute(element, "device");
    Modes = zel::GetAttribute(element, "modes");
    BaudRate = zel::GetAttribute(element, "baudrate");
    OptionBoards = zel::GetAttribute(element, "optionboards");
    MultiUse = zel::ReadFlagAttribute(element, "multiuse");
    ResetSharing();
}

bool TZelTerminal::SupportsOptionBoard(std::string_view boardId) const {
    // Passes the board test to the shared option-board list rule, given this terminal's list.
    return zel::OptionBoardListAdmits(OptionBoards, boardId);
}

bool TZelTerminal::SupportsMode(std::string_view modeId) const {
    // An empty Modes list supports every mode; otherwise the id must be in the list.
    return Modes.empty() || IdListContains(Modes, modeId);
}

void TZelTerminal::ResetSharing() {
    ProtocolUse = false;
    ProtocolBaudRate.clear();
    ProtocolMode.clear();
    BusMode.clear();
    BusBaudRate.clear();
}
