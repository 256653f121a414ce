/*
 * Places the inputs and outputs of newly made items on free terminals, and makes the tag names and
 * codes of their values unique. A TerminalUse is built for each placement from every terminal the
 * document's sensor inputs and data outputs occupy, less the new item. FirstFreeTerminal walks a
 * definition's allowed id list against it. The Place functions either write the chosen terminal id
 * into the item or return the refusal text. AddNewSensor and AddNewSensorOutput call them after
 * appending, undo the addition on refusal, and only then run GiveUnusedNames, which appends
 * numbers to clashing names and codes.
 */
#include "app/logic/rules/NewItems.h"

#include <functional>

#include "app/logic/rules/ItemEditing.h"
#include "dialogs/logic/TextLimits.h"
#include "model/FamilyTraits.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputDriver.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelCalculation.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelHardware.h"
#include "model/ZelInternalOutput.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelSensorInput.h"
#include "model/ZelSensorInputDriver.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "model/ZelTerminal.h"
#include "model/ZelTerminalType.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/logic/ValueRemoval.h"

namespace zel {

namespace {

// The fitted option board is the hardware's first entry. A document with no hardware section or no
// board gives an empty id, which FirstFreeTerminal reads as no board fitted.
std::string BoardOf(const TZelConfigXml& document) {
    const TZelOptionBoard* board = document.Hardware ? document.Hardware->First() : nullptr;
    return board != nullptr ? board->Id : std::string();
}

// Whether a sensor input speaks a protocol: its own, or the one validation would give it.
bool SpeaksProtocol(const TZelSensorInput& input, const TZelSensorInputDriver* definition) {
    // The input's own non-empty protocol counts first. Otherwise the definition's protocol list
    // counts if it holds anything besides surrounding whitespace.
    return !input.Protocol.empty() ||
           (definition != nullptr && !Trim(definition->Protocols).empty());
}

const TZelSensorInputDriver* InputDefinition(const TZelDeviceMask& mask, const TZelSensor& sensor,
                                             std::string_view inputId) {
    // Null when the sensor's driver is not in the catalogue, or when the driver lists no input
    // with this id.
    const TZelSensorDriver* driver = mask.FindSensorDriver(sensor.Driver);
    return driver != nullptr ? FindListItem(driver->Inputs.get(), inputId) : nullptr;
}

std::string NoFreeTerminal(std::string_view item, const TZelTerminalType* type,
                           std::string_view typeId) {
    // The refusal names the item and the type's display name. It falls back to the raw type id
    // when the type is unknown or its name is empty.
    return FormatText(
        Text("NO_FREE_TERMINAL"),
        {item, type != nullptr && !type->Name.empty() ? std::string_view(type->Name) : typeId});
}

// The ids of an id list in its order, "*" standing for every terminal of the type.
std::vector<const TZelTerminal*> Candidates(const TZelTerminalType& type,
                                            std::string_view allowed) {
    std::vector<const TZelTerminal*> terminals;
    std::size_t begin = 0;
    // The loop runs while begin <= size, so a list ending in a comma still visits its last, empty
    // piece. For example, "A1, *" yields A1 and then every terminal of the type, so A1 can appear
    // twice. Ids the type lacks are dropped silently.
    while (begin <= allowed.size()) {
        const std::size_t comma = allowed.find(',', begin);
        const std::string id = Trim(allowed.substr(
            begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin));
        if (id == "*") {
            for (const TZelTerminal& terminal : ListItems(type.Terminals.get()))
                terminals.push_back(&terminal);
        } else if (const TZelTerminal* terminal = type.FindTerminal(id)) {
            terminals.push_back(terminal);
        }
        if (comma == std::string_view::npos) break;
        begin = comma + 1;
    }
    return terminals;
}

// Whether another value of the document (or one of `siblings`) uses the text, as the value's
// check compares it (letter case ignored).
bool Taken(const TZelConfigXml& document, const TZelInternalOutput& output,
           const std::vector<const TZelInternalOutput*>& siblings, const std::string& text,
           std::string TZelInternalOutput::*field) {
    // The member pointer `field` lets one routine serve both Name and Code. The output itself is
    // skipped by address, so its own current text never counts as taken.
    bool taken = false;
    const auto visit = [&](const TZelInternalOutput& other) {
        if (&other != &output && SameId(other.*field, text)) taken = true;
    };
    // Values of sensors and of calculations are scanned, then the siblings not yet in the
    // document.
    for (const TZelSensor& sensor : ListItems(document.Sensors.get()))
        for (const TZelInternalOutput& other : ListItems(sensor.Outputs.get())) visit(other);
    for (const TZelCalculation& calculation : ListItems(document.Calculations.get()))
        for (const TZelInternalOutput& other : ListItems(calculation.Outputs.get())) visit(other);
    for (const TZelInternalOutput* other : siblings) visit(*other);
    return taken;
}

// `text` when unused, else the first of text + separator + 2, 3, ... that is, each cut so the
// number still fits a field of `size` bytes.
std::string Unused(const std::string& text, std::string_view separator, int size,
                   const std::function<bool(const std::string&)>& taken) {
    // An empty or unused text comes back unchanged.
    if (text.empty() || !taken(text)) return text;
    // With text "Value", separator " " and size 20, a taken "Value" leads to tries of "Value 2",
    // "Value 3" and so on up to 9999. If every one of those is taken, the original text is
    // returned.
    for (int number = 2; number < 10000; ++number) {
        const std::string suffix = std::string(separator) + std::to_string(number);
        // Room is what the field leaves once the suffix is counted. With size 8 and suffix " 12",
        // the text is cut to 5 bytes before the suffix is added.
        const int room = size > 0 ? size - static_cast<int>(suffix.size()) : 0;
        // A field too small for any suffix keeps the text; the check then says so.
        if (size > 0 && room <= 1) return text;
        const std::string candidate = CutToTextLimit(text, room) + suffix;
        if (!taken(candidate)) return candidate;
    }
    return text;
}

}  // namespace

TerminalUse::TerminalUse(const TZelConfigXml& document, const TZelDeviceMask& mask,
                         const TZelXmlNode* except) {
    // `except` may be a whole sensor or data output, which skips all of its inputs or outputs, or
    // a single input or output. Both are compared by address only.
    for (const TZelSensor& sensor : ListItems(document.Sensors.get())) {
        if (&sensor == except) continue;
        for (const TZelSensorInput& input : ListItems(sensor.Inputs.get()))
            if (&input != except)
                users_.push_back({input.TerminalType, input.Terminal,
                                  SpeaksProtocol(input, InputDefinition(mask, sensor, input.Id))});
    }
    // Data-output outputs are recorded as not speaking a protocol. A protocol input therefore
    // never shares their terminal unless it is multiuse.
    for (const TZelActuator& dataOutput : ListItems(document.Actuators.get())) {
        if (&dataOutput == except) continue;
        for (const TZelActuatorOutput& output : ListItems(dataOutput.Outputs.get()))
            if (&output != except) users_.push_back({output.TerminalType, output.Terminal, false});
    }
}

void TerminalUse::Add(std::string_view type, std::string_view terminal, bool withProtocol) {
    users_.push_back({std::string(type), std::string(terminal), withProtocol});
}

bool TerminalUse::IsFree(std::string_view type, const TZelTerminal& terminal,
                         bool withProtocol) const {
    // A multiuse terminal is free whatever already uses it.
    if (terminal.MultiUse) return true;
    for (const User& user : users_) {
        // The type is compared exactly and the terminal id with SameId. Users of other terminals
        // are ignored.
        if (user.Type != type || !SameId(user.Terminal, terminal.Id)) continue;
        // A bus takes every input that speaks a protocol.
        if (!(withProtocol && user.Protocol)) return false;
    }
    return true;
}

const TZelTerminal* FirstFreeTerminal(const TerminalUse& use, const TZelTerminalType& type,
                                      std::string_view allowed, std::string_view board,
                                      bool withProtocol, bool* offered) {
    // `offered` is reset first, so it stays false when the list names nothing that exists and
    // suits the board.
    if (offered != nullptr) *offered = false;
    for (const TZelTerminal* terminal : Candidates(type, allowed)) {
        // Terminals that do not support the fitted board are skipped before `offered` is set.
        // Callers can then tell a full list, which is refused, from an unusable one, which gets no
        // message.
        if (!board.empty() && !terminal->SupportsOptionBoard(board)) continue;
        if (offered != nullptr) *offered = true;
        if (use.IsFree(type.Id, *terminal, withProtocol)) return terminal;
    }
    return nullptr;
}

std::string PlaceNewSensorInputs(const TZelConfigXml& document, const TZelDeviceMask& mask,
                                 TZelSensor& sensor) {
    // Built once with the whole new sensor excluded. Each placed input is then added, so later
    // inputs of the same sensor see it and cannot take the same terminal except under the multiuse
    // or bus rules.
    TerminalUse use(document, mask, &sensor);
    const std::string board = BoardOf(document);
    for (TZelSensorInput& input : ListItems(sensor.Inputs.get())) {
        const TZelSensorInputDriver* definition = InputDefinition(mask, sensor, input.Id);
        // Inputs with no catalogue definition, or whose type has no terminals, keep whatever
        // terminal they already had.
        if (definition == nullptr) continue;
        const TZelTerminalType* type = mask.FindTerminalType(definition->TerminalType);
        // A type the hardware lacks is the check's to report.
        if (type == nullptr || type->FirstTerminal() == nullptr) continue;
        const bool protocol = SpeaksProtocol(input, definition);
        bool offered = false;
        const TZelTerminal* terminal =
            FirstFreeTerminal(use, *type, definition->Terminals, board, protocol, &offered);
        // The first input that finds only taken terminals ends placement with the refusal. Inputs
        // placed before it keep their new ids; AddNewSensor then removes the whole sensor.
        if (terminal == nullptr && offered)
            return NoFreeTerminal(sensor.Name, type, definition->TerminalType);
        if (terminal == nullptr) continue;
        input.Terminal = terminal->Id;
        use.Add(type->Id, terminal->Id, protocol);
    }
    return {};
}

std::string PlaceNewSensorInput(const TZelConfigXml& document, const TZelDeviceMask& mask,
                                const TZelSensor& sensor, TZelSensorInput& input) {
    const TZelSensorInputDriver* definition = InputDefinition(mask, sensor, input.Id);
    const TZelTerminalType* type =
        definition != nullptr ? mask.FindTerminalType(definition->TerminalType) : nullptr;
    if (type == nullptr || type->FirstTerminal() == nullptr) return {};
    // The sensor's other inputs count: only this one is new.
    const TerminalUse use(document, mask, &input);
    const bool protocol = SpeaksProtocol(input, definition);
    bool offered = false;
    const TZelTerminal* terminal =
        FirstFreeTerminal(use, *type, definition->Terminals, BoardOf(document), protocol, &offered);
    // No terminal and nothing offered returns empty with the input untouched, leaving the report
    // to the item's own check.
    if (terminal == nullptr)
        return offered ? NoFreeTerminal(sensor.Name, type, definition->TerminalType)
                       : std::string();
    input.Terminal = terminal->Id;
    return {};
}

std::string PlaceNewActuatorOutput(const TZelConfigXml& document, const TZelDeviceMask& mask,
                                   const TZelXmlNode& owner, TZelActuatorOutput& output,
                                   std::string_view name) {
    // `owner` is read as the data output whose driver is looked up.
    const auto& dataOutput = static_cast<const TZelActuator&>(owner);
    const TZelActuatorDriver* driver = mask.FindActuatorDriver(dataOutput.Driver);
    const TZelActuatorOutputDriver* definition =
        driver != nullptr ? FirstListItem(driver->Outputs.get()) : nullptr;
    if (definition == nullptr) return {};
    // A first definition with id "*" serves every output. Otherwise the output's own definition is
    // used when found, else the first one.
    if (definition->Id != "*") {
        if (const TZelActuatorOutputDriver* own = FindListItem(driver->Outputs.get(), output.Id))
            definition = own;
    }
    // The terminal type comes from the output itself, not from the definition.
    const TZelTerminalType* type = mask.FindTerminalType(output.TerminalType);
    if (type == nullptr || type->FirstTerminal() == nullptr) return {};
    // The other outputs of the same data output count too: only this one is new.
    const TerminalUse use(document, mask, &output);
    bool offered = false;
    const TZelTerminal* terminal =
        FirstFreeTerminal(use, *type, definition->Terminals, BoardOf(document), false, &offered);
    if (terminal == nullptr)
        return offered ? NoFreeTerminal(name, type, output.TerminalType) : std::string();
    output.Terminal = terminal->Id;
    return {};
}

std::string AddNewSensor(TZelConfigXml& document, const TZelDeviceMask& mask,
                         const TZelSensorDriver& driver, TZelSensor*& added) {
    // The sensor is appended first, so placement and naming see it as part of the document.
    // TerminalUse excludes it by address, so its catalogue defaults never block themselves.
    TZelSensor& sensor = AppendSensor(document, driver);
    std::string refusal = PlaceNewSensorInputs(document, mask, sensor);
    if (!refusal.empty()) {
        RemoveSensor(document, sensor);
        added = nullptr;
        return refusal;
    }
    // Names are made unique only after placement succeeds. Each output is checked against the
    // document, which already holds this sensor's earlier outputs with their new names.
    for (TZelInternalOutput& output : ListItems(sensor.Outputs.get()))
        GiveUnusedNames(document, output);
    added = &sensor;
    return {};
}

std::string AddNewSensorOutput(TZelConfigXml& document, const TZelDeviceMask& mask,
                               TZelSensor& sensor, const TZelInternalOutputDriver& definition) {
    // AddSensorOutput may bring an analog input with the new value. Only then is a terminal
    // needed.
    const SensorOutputAdd added = AddSensorOutput(&mask, sensor, definition);
    if (added.Input != nullptr) {
        std::string refusal = PlaceNewSensorInput(document, mask, sensor, *added.Input);
        if (!refusal.empty()) {
            // On refusal both new nodes are unlinked from their lists, so the sensor's lists read
            // as before the call.
            UnlinkNode(sensor.Inputs->Child, added.Input);
            UnlinkNode(sensor.Outputs->Child, added.Output);
            return refusal;
        }
    }
    GiveUnusedNames(document, *added.Output);
    return {};
}

void GiveUnusedNames(const TZelConfigXml& document, TZelInternalOutput& output,
                     const std::vector<const TZelInternalOutput*>& siblings) {
    output.Name = Unused(output.Name, " ", document.TagNameSize, [&](const std::string& text) {
        return Taken(document, output, siblings, text, &TZelInternalOutput::Name);
    });
    // Families whose traits say codes are numbered keep their codes; only the tag name is made
    // unique.
    if (FamilyOffers(document.DeviceFamily, &FamilyTraits::NumberedCodes)) return;
    // Codes get no separator, so "AI" becomes "AI2", cut to fit CodeSize.
    output.Code = Unused(output.Code, "", document.CodeSize, [&](const std::string& text) {
        return Taken(document, output, siblings, text, &TZelInternalOutput::Code);
    });
}

}  // namespace zel
