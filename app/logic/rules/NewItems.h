#pragma once
// What a new item takes so that it is valid as it is made: each of its inputs and outputs the
// first free terminal its definition allows, and each of its values a tag name and a code that
// no other value of the document uses. The catalogue's defaults (the first terminal of a list,
// the definition's own name and code) are kept where they are free; where every terminal a
// list offers is taken the item cannot be added, and the text says which. (A list naming no
// terminal the hardware has is left to the item's own check.)
//
// A terminal is free for a new input when no other sensor input or data output uses it, when
// the catalogue lets several inputs share it ("multiuse"), or when the new input speaks a
// protocol and every input already on it does too (a bus).

#include <string>
#include <string_view>
#include <vector>

class TZelActuatorOutput;
class TZelConfigXml;
class TZelDeviceMask;
class TZelInternalOutput;
class TZelInternalOutputDriver;
class TZelSensor;
class TZelSensorDriver;
class TZelSensorInput;
class TZelTerminal;
class TZelTerminalType;
class TZelXmlNode;

namespace zel {

// The terminals the document's sensor inputs and data outputs use, less those of one item
// (the new sensor, data output, sensor input or data-output output, in the document or not).
class TerminalUse {
public:
    TerminalUse(const TZelConfigXml& document, const TZelDeviceMask& mask,
                const TZelXmlNode* except);

    // Counts one more user: an input or output of the new item just placed.
    void Add(std::string_view type, std::string_view terminal, bool withProtocol);
    bool IsFree(std::string_view type, const TZelTerminal& terminal, bool withProtocol) const;

private:
    struct User {
        std::string Type;
        std::string Terminal;
        bool Protocol = false;
    };
    std::vector<User> users_;
};

// The first terminal of `type` named by the id list `allowed`, in the list's order ("*" for
// every terminal in catalogue order), that exists, suits the fitted option board (`board`
// empty: none fitted) and is free; null when there is none. `offered` tells whether the list
// names any such terminal at all (when it names none, the item's check has to say so).
const TZelTerminal* FirstFreeTerminal(const TerminalUse& use, const TZelTerminalType& type,
                                      std::string_view allowed, std::string_view board,
                                      bool withProtocol, bool* offered = nullptr);

// Puts each input of a new sensor (already in the document, built from its driver) on the
// first free terminal its definition allows. Empty when every input has one; otherwise the
// text that says the sensor cannot be added.
std::string PlaceNewSensorInputs(const TZelConfigXml& document, const TZelDeviceMask& mask,
                                 TZelSensor& sensor);
// The same for one new analog input of a configured sensor.
std::string PlaceNewSensorInput(const TZelConfigXml& document, const TZelDeviceMask& mask,
                                const TZelSensor& sensor, TZelSensorInput& input);
// The same for the first output of a new data output or a new analog output (`owner` the data
// output it belongs to, `name` what the refusal calls it).
std::string PlaceNewActuatorOutput(const TZelConfigXml& document, const TZelDeviceMask& mask,
                                   const TZelXmlNode& owner, TZelActuatorOutput& output,
                                   std::string_view name);

// Adds a sensor made from `driver` (AppendSensor) and makes it valid as above; refused (the
// sensor removed again, `added` null) with the text to show when an input finds no free
// terminal.
std::string AddNewSensor(TZelConfigXml& document, const TZelDeviceMask& mask,
                         const TZelSensorDriver& driver, TZelSensor*& added);
// Adds a further value of a configured sensor (AddSensorOutput) and makes it valid as above;
// refused (nothing added) with the text to show when its analog input finds no free terminal.
std::string AddNewSensorOutput(TZelConfigXml& document, const TZelDeviceMask& mask,
                               TZelSensor& sensor, const TZelInternalOutputDriver& definition);

// A new value's tag name and code made unused among the other values of the document (and
// among `siblings`, the values of a new item not yet in it): a number is appended ("Value 2",
// "AI2"), within the device's field sizes. Family 2 numbers its codes itself and keeps them.
void GiveUnusedNames(const TZelConfigXml& document, TZelInternalOutput& output,
                     const std::vector<const TZelInternalOutput*>& siblings = {});

}  // namespace zel
