/*
 * Builds the list of serial ports the terminal page offers for a pass-through, and works out how a
 * chosen port is opened. BuildInternalPorts filters the terminals of the "COMPORT" terminal type
 * into entries, then walks the configured sensors and data outputs; NameEntries adds each item's
 * name to the entries on its port and selects the first entry it names. PassThroughAsksSettings
 * and DeviceSettings decide by the device type's model traits whether the user is asked for
 * settings and how dialog ids become device values. SensorOnPort compares port numbers through
 * WholeNumber, so texts that are not numbers never match.
 */
#include "app/logic/rules/InternalPorts.h"

#include <optional>

#include "model/FamilyTraits.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelBaudRate.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelHardware.h"
#include "model/ZelOptionBoard.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorInput.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "model/ZelTerminalType.h"
#include "platform/Numbers.h"

namespace zel {

namespace {

constexpr std::string_view kComPort = "COMPORT";

// Names the entries of `port` after an item and chooses the first one named.
void NameEntries(InternalPortList& list, const TZelTerminalType& ports, std::string_view port,
                 const std::string& itemName) {
    // An unreadable port text gives -1 here, which no entry id read with default 0 can equal
    // unless that id is itself "-1".
    const int number = ReadInt(port, -1);
    const TZelTerminal* terminal = ports.FindTerminal(port);
    for (std::size_t i = 0; i < list.Entries.size(); ++i) {
        InternalPortEntry& entry = list.Entries[i];
        // The blank entry stands for no port at all; no item is on it.
        if (i == 0 || ReadInt(entry.Id, 0) != number) continue;
        // The name is reset only when the found terminal's id equals the port text exactly. The
        // reset drops the device part and any earlier item's name, so on an exact match the last
        // item wins; otherwise the names pile up.
        if (terminal != nullptr && terminal->Id == port) entry.Text = terminal->Name;
        entry.Text += " " + itemName;
        // Selected still being 0 means no entry has been named yet, so the first named entry keeps
        // the selection. Entry 0 is skipped above and can never be selected here.
        if (list.Selected == 0) list.Selected = static_cast<int>(i);
    }
}

// The text as a whole number; nothing when it is none.
std::optional<int> WholeNumber(std::string_view text) {
    const int number = ReadInt(text, -1);
    // Reading twice with different defaults tells a failed read from a real -1: "abc" reads -1 and
    // then 0, so it gives nothing, while "-1" reads -1 both times and is kept.
    if (number == -1 && ReadInt(text, 0) != -1) return std::nullopt;
    return number;
}

template <class Item>
const auto* FirstOf(const std::unique_ptr<Item>& list) {
    // A missing list gives null, as an empty one does.
    return list ? list->First() : nullptr;
}

}  // namespace

const TZelTerminalType* ComPortType(const TZelDeviceMask* mask) {
    return mask != nullptr ? mask->FindTerminalType(kComPort) : nullptr;
}

InternalPortList BuildInternalPorts(const TZelConfigXml& document, const TZelTerminalType* ports,
                                    bool overModem) {
    InternalPortList list;
    // Without a port type the list holds only the blank entry.
    if (ports == nullptr) return list;
    // Made text so that it can be compared with terminal ids.
    const std::string modemPort = std::to_string(GsmModemPortOf(document.DeviceType));
    // Only the first option board of the hardware limits the ports.
    const TZelOptionBoard* board = document.Hardware ? document.Hardware->First() : nullptr;
    for (const TZelTerminal& terminal : ListItems(ports->Terminals.get())) {
        if (terminal.Id == "0") continue;
        if (overModem && terminal.Id == modemPort) continue;
        if (board != nullptr && !terminal.SupportsOptionBoard(board->Id)) continue;
        list.Entries.push_back({terminal.Name + " " + terminal.Device, terminal.Id});
    }
    // Sensors are named before data outputs, so on an exact terminal match a data output's name
    // replaces a sensor's name on the same port.
    for (const TZelSensor& sensor : ListItems(document.Sensors.get())) {
        const TZelSensorInput* input = FirstOf(sensor.Inputs);
        // Only an item's first input (or output) decides its port.
        if (input == nullptr || input->TerminalType != kComPort) continue;
        NameEntries(list, *ports, input->Terminal, sensor.Name);
    }
    for (const TZelActuator& actuator : ListItems(document.Actuators.get())) {
        const TZelActuatorOutput* output = FirstOf(actuator.Outputs);
        if (output == nullptr || output->TerminalType != kComPort) continue;
        // A shared port is not the data output's own.
        const TZelTerminal* terminal = ports->FindTerminal(output->Terminal);
        if (terminal != nullptr && terminal->Id == output->Terminal && terminal->MultiUse) continue;
        NameEntries(list, *ports, output->Terminal, actuator.Name);
    }
    return list;
}

bool PassThroughAsksSettings(std::string_view deviceType, std::string_view port) {
    const int number = ReadInt(port, 0);
    const ModelTraits* model = ModelTraitsOf(deviceType);
    // A device type with no model traits counts as Never, so it is never asked.
    switch (model != nullptr ? model->PassThroughAsks : PassThroughSettingsAsked::Never) {
        case PassThroughSettingsAsked::AbovePortTwo:
            // An unreadable port reads 0 here, so "abc" gives false under AbovePortTwo and true
            // under ButPortTwo; "3" gives true under both.
            return number > 2;
        case PassThroughSettingsAsked::ButPortTwo:
            return number != 2;
        case PassThroughSettingsAsked::Never:
            break;
    }
    return false;
}

bool SensorOnPort(const TZelConfigXml& document, std::string_view port) {
    const std::optional<int> number = WholeNumber(port);
    if (!number) return false;
    for (const TZelSensor& sensor : ListItems(document.Sensors.get())) {
        const TZelSensorInput* input = FirstOf(sensor.Inputs);
        if (input == nullptr || input->TerminalType != kComPort) continue;
        // The optional comparison is false for a terminal that is not a number, because `number`
        // always holds a value here.
        if (WholeNumber(input->Terminal) == number) return true;
    }
    return false;
}

PassThroughSettings DeviceSettings(std::string_view deviceType, int major, int minor,
                                   PassThroughSettings ids, const TZelProgramXml* catalogue) {
    // Models without pass-through rates get the ids back unchanged, including the mode, which is
    // then never cleared below.
    if (!ModelOffers(deviceType, &ModelTraits::PassThroughRates)) return ids;
    PassThroughSettings settings = ids;
    // With no catalogue, no rate list or a baud id of 0 or less, the baud id passes through as it
    // is.
    if (catalogue != nullptr && catalogue->BaudRates && ids.Baud > 0) {
        const TZelBaudRate* rate =
            FindListItem(catalogue->BaudRates.get(), std::to_string(ids.Baud));
        // For example id 5 finds the entry with id "5"; if its name is "9600" the device gets
        // 9600. A missing entry or an unreadable name gives 0.
        settings.Baud = rate != nullptr ? ReadInt(rate->Name, 0) : 0;
    }
    // Only major version 1 with minor version below 8 is affected; for example mode 300 becomes 0
    // on version 1.7 and stays 300 on version 1.8.
    if (major == 1 && minor < 8 && ids.Mode > 255) settings.Mode = 0;
    return settings;
}

}  // namespace zel
