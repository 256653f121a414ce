#pragma once
// The hardware definition of a device mask: the option boards it can be fitted with and its
// terminal types.

#include <memory>
#include <string_view>

#include "model/ZelOptionBoard.h"
#include "model/ZelTerminalType.h"
#include "model/ZelXmlNode.h"

class TZelDeviceHardware : public TZelXmlNode {
public:
    TZelDeviceHardware() : TZelXmlNode("hardware") {}

    std::unique_ptr<TZelOptionBoards> OptionBoards;    // chain of TZelOptionBoards
    std::unique_ptr<TZelTerminalTypes> TerminalTypes;  // chain of TZelTerminalTypes

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelDeviceHardware>();
    }
    void Read(const zel::XmlNode& element) override;

    TZelOptionBoard* FirstOptionBoard() const;
    TZelTerminalType* FirstTerminalType() const;
    TZelOptionBoard* FindOptionBoard(std::string_view id) const;
    TZelTerminalType* FindTerminalType(std::string_view id) const;

protected:
    // Frees the terminals; the option boards keep their marks.
    void ClearChildrenUsed() override;
};
