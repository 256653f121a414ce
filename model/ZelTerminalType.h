#pragma once
// Terminal types of a hardware definition, each with its operating modes and its terminals.

#include <memory>
#include <string_view>

#include "model/ZelDefinitionList.h"
#include "model/ZelTerminal.h"
#include "model/ZelXmlNode.h"

// "mode": Id is the mode id a configuration stores in "terminalmode".
class TZelTerminalMode : public TZelXmlNode {
public:
    TZelTerminalMode() : TZelXmlNode("mode") {}
    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelTerminalMode>();
    }
};

// "modes": clearing keeps the modes' marks.
class TZelTerminalModes : public TZelDefinitionList<TZelTerminalModes, TZelTerminalMode, false> {
public:
    TZelTerminalModes() : TZelDefinitionList("modes") {}
};

class TZelTerminalType : public TZelXmlNode {
public:
    TZelTerminalType() : TZelXmlNode("terminaltype") {}

    std::unique_ptr<TZelTerminalModes> Modes;  // chain of TZelTerminalModes
    std::unique_ptr<TZelTerminals> Terminals;  // chain of TZelTerminals

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelTerminalType>();
    }
    void Read(const zel::XmlNode& element) override;

    TZelTerminalMode* FirstMode() const;
    TZelTerminal* FirstTerminal() const;
    TZelTerminalMode* FindMode(std::string_view id) const;
    TZelTerminal* FindTerminal(std::string_view id) const;

protected:
    // Frees the terminals; the modes keep their marks.
    void ClearChildrenUsed() override;
};

// "terminaltypes": clearing reaches the terminals.
class TZelTerminalTypes : public TZelDefinitionList<TZelTerminalTypes, TZelTerminalType, true> {
public:
    TZelTerminalTypes() : TZelDefinitionList("terminaltypes") {}
};
