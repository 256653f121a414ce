#pragma once
// What a driver allows for one terminal-bound item, sensor input or actuator output alike: the
// terminal type it is wired to and the terminals, modes and baud rates it may use (id lists
// whose first item is the default), and the range of an analog terminal.

#include <string>

#include "model/ZelXmlNode.h"

class TZelTerminalDefinition : public TZelXmlNode {
public:
    using TZelXmlNode::TZelXmlNode;

    std::string TerminalType;   // "terminaltype": id of the terminal type the item is wired to
    std::string Terminals;      // "terminals": id list of the allowed terminals
    std::string TerminalModes;  // "terminalmodes": id list of the allowed modes
    std::string BaudRates;      // "baudrates": id list of the allowed baud rates
    float MinRange = 0;         // "minrange": range of an analog terminal
    float MaxRange = 0;         // "maxrange"

    // Id and name, then the terminal attributes above.
    void ReadAttributes(const zel::XmlNode& element) override;

    // Whether the terminal, mode or baud rate is left to the user (a list of several ids or
    // "*"): a validation then leaves the item's settings unfixed.
    bool OffersChoice() const;
};
