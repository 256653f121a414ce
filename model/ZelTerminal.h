#pragma once
// Terminals: the physical connection points of a terminal type, with the sharing state a
// document validation keeps on each (who took the terminal, with which protocol settings).

#include <memory>
#include <string>
#include <string_view>

#include "model/ZelDefinitionList.h"
#include "model/ZelXmlNode.h"

class TZelTerminal : public TZelXmlNode {
public:
    TZelTerminal() : TZelXmlNode("terminal") {}

    std::string Device;        // device-side designation, shown after the name
    std::string Modes;         // id list of the type's modes it supports; empty: all
    std::string OptionBoards;  // id list of the boards providing it; empty: always there
    std::string BaudRate;      // held with the definition
    bool MultiUse = false;     // several sensor inputs may share it

    // Sharing state of the current validation (memory only).
    bool ProtocolUse = false;      // taken by a sensor input that uses a protocol
    std::string ProtocolBaudRate;  // baud-rate id recorded by the sensor-input check
    std::string ProtocolMode;      // terminal-mode id recorded by the same check
    // Mode and baud rate of the bus, set by the input that starts it; a joining input of the
    // same run must match them.
    std::string BusMode;
    std::string BusBaudRate;

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelTerminal>();
    }
    void ReadAttributes(const zel::XmlNode& element) override;

    bool SupportsOptionBoard(std::string_view boardId) const;
    // Whether the terminal supports the mode: its Modes list names it, or is empty.
    bool SupportsMode(std::string_view modeId) const;
    void ResetSharing();

protected:
    // Every terminal of the list resets its sharing state along with its mark.
    void ClearChildrenUsed() override { ResetSharing(); }
};

// "terminals": clearing also frees the terminals.
class TZelTerminals : public TZelDefinitionList<TZelTerminals, TZelTerminal, true> {
public:
    TZelTerminals() : TZelDefinitionList("terminals") {}
};
