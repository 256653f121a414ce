#pragma once
// The part a sensor input and an actuator output share: the terminal of the device an item is
// wired to (terminal type, terminal, mode, baud rate, and the range of an analog terminal),
// its attributes in the file, how a driver's definition fills it and how it is checked against
// the device mask and the catalogue. What only one of them does (a sensor's protocol, bus
// address and bus sharing; an output's family 2 code) stays with that item.

#include <initializer_list>
#include <string>
#include <vector>

#include "model/ZelAttributeTable.h"
#include "model/ZelXmlNode.h"

class TZelTerminal;
class TZelTerminalDefinition;
class TZelTerminalMode;
class TZelTerminalType;
class TZelBaudRate;

class TZelTerminalBinding : public TZelXmlNode {
public:
    using TZelXmlNode::TZelXmlNode;

    std::string TerminalType;  // "terminaltype"
    std::string Terminal;      // "terminal"
    std::string TerminalMode;  // "terminalmode"
    std::string BaudRate;      // "baudrate"
    std::string TerminalName;  // display name of the terminal, set by validation; not in the file
    float MinRange = 0;        // "minrange", analog terminals only
    float MaxRange = 0;        // "maxrange", analog terminals only

    // Whether the terminal type is analog: only then is the range in the file and checked.
    virtual bool IsAnalog() const = 0;

protected:
    // Id, name, terminal type, the first terminal, mode and baud rate, and the range of the
    // definition.
    void BindFrom(const TZelTerminalDefinition& definition);

    // ---- Checks, in the order a validation runs them ----
    // Each returns false when the check failed: Ok is then false and Text ends with the reason.

    // The definition's terminal type; terminal, mode and baud rate where the item has none.
    void FillFrom(const TZelTerminalDefinition& definition);
    // With TrackUse the definition is taken for this validation run; taken twice fails.
    static bool TakeDefinition(bool& Ok, std::string& Text, TZelTerminalDefinition& definition,
                               bool TrackUse);
    // The terminal type and the terminal in the working device mask (model/ValidationPass.h).
    // Clears Fixed when the definition leaves a choice; Text gets "; <type name>=<terminal name>"
    // (without "; " when empty) and TerminalName the terminal's name.
    bool CheckTerminal(bool& Ok, std::string& Text, bool* Fixed, TZelTerminalDefinition& definition,
                       TZelTerminalType*& type, TZelTerminal*& terminal);
    // The mode among the terminal type's modes; `checked` is the mode found, null when there
    // was nothing to check (no mode, or a type without modes).
    bool CheckMode(bool& Ok, std::string& Text, const TZelTerminalType& type,
                   TZelTerminalDefinition& definition, const TZelTerminalMode*& checked) const;
    // The baud rate in the working catalogue; `checked` as for the mode.
    bool CheckBaudRate(bool& Ok, std::string& Text, TZelTerminalDefinition& definition,
                       const TZelBaudRate*& checked) const;
    // An analog terminal's range is not empty.
    bool CheckRange(bool& Ok, std::string& Text, TZelTerminalDefinition& definition) const;
};

namespace zel {

// The attribute table of a terminal-bound item: id, name, the terminal's four settings, the
// item's own `middle` rows, the range (analog terminals only), then the item's own `tail`.
template <class Item>
std::vector<ItemAttribute<Item>> TerminalBindingTable(
    std::initializer_list<ItemAttribute<Item>> middle,
    std::initializer_list<ItemAttribute<Item>> tail) {
    bool (*analog)(const Item&) = [](const Item& item) { return item.IsAnalog(); };
    std::vector<ItemAttribute<Item>> table = {
        {"id", &Item::Id},
        {"name", NodeName{}},
        {"terminaltype", &Item::TerminalType},
        {"terminal", &Item::Terminal},
        {"terminalmode", &Item::TerminalMode},
        {"baudrate", &Item::BaudRate},
    };
    table.insert(table.end(), middle);
    table.push_back({"minrange", &Item::MinRange, Written::Always, analog});
    table.push_back({"maxrange", &Item::MaxRange, Written::Always, analog});
    table.insert(table.end(), tail);
    return table;
}

}  // namespace zel
