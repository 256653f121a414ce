// Actuator outputs: building one from its definition (with the family 2 name numbering) and
// the check against the hardware: the terminal binding's checks, with the output's family 2
// code and its plain use of a terminal (shared with the sensor inputs only when multiuse).

#include <set>
#include <string>

#include "model/FamilyTraits.h"
#include "model/WorkingDocument.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputDriver.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelConfigXml.h"
#include "model/ZelReferences.h"
#include "model/ZelTerminalType.h"
#include "model/ZelValidation.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

void TZelActuatorOutput::SetFromDriver(const TZelActuatorOutputDriver& definition) {
    BindFrom(definition);
    // A definition serving every output names none: the output is the first, "1", as the
    // input made from such a definition is; an analog output and its input share their id.
    if (definition.Id == "*") Id = "1";
    if (!zel::FamilyOffers(zel::WorkingDeviceFamily(), &zel::FamilyTraits::NumberedCodes) ||
        definition.Name.empty())
        return;

    // The smallest number no output of an actuator of the same driver letter holds.
    const std::string letter = Name;
    std::set<int> taken;
    if (const TZelActuators* actuators = zel::DocumentActuators(); actuators != nullptr) {
        for (const TZelActuator& actuator : actuators->Items()) {
            if (!actuator.Outputs || !zel::BeginsWith(actuator.Driver, letter)) continue;
            for (const TZelActuatorOutput& output : actuator.Outputs->Items())
                if (&output != this && zel::BeginsWith(output.Name, letter))
                    taken.insert(zel::SequenceNumber(output.Name, letter));
        }
    }
    Name = letter + std::to_string(zel::FreeSequenceNumber(taken));
}

TZelXmlNode* TZelActuatorOutput::Validate(bool& Ok, std::string& Text, bool* Fixed,
                                          TZelXmlNode* Definitions, bool TrackUse) {
    TZelXmlNode::Validate(Ok, Text, Fixed, Definitions, TrackUse);
    if (!Ok) return nullptr;

    // A first definition "*" stands for every output; then nothing is marked or tested.
    auto* definition = dynamic_cast<TZelActuatorOutputDriver*>(
        zel::FindDefinitionOrAll(Definitions, Id, TrackUse));
    if (definition == nullptr) {
        zel::NoDefinition(Ok, Text, Id);
        return nullptr;
    }

    Text = Name.empty() ? Id : Name;
    FillFrom(*definition);
    if (!TakeDefinition(Ok, Text, *definition, TrackUse)) return definition;

    // Numbered codes: the name is the code, the definition's letter and a sequence number.
    if (zel::FamilyOffers(zel::WorkingDeviceFamily(), &zel::FamilyTraits::NumberedCodes) &&
        !definition->Name.empty()) {
        if (Name.empty()) return zel::FailRule(Ok, Text, "NO_CODE_DEFINED", definition);
        if (!zel::BeginsWith(Name, definition->Name))
            return zel::FailWith(Ok, Text,
                                 "=" + Name + "<" + zel::Text("CODE_SHOULD_START_WITH_LETTER") +
                                     definition->Name + ">",
                                 definition);
        if (zel::SequenceNumber(Name, definition->Name) <= 0)
            return zel::FailWith(
                Ok, Text, "=" + Name + "<" + zel::Text("CODE_SHOULD_HAVE_SEQUENCE_NUMBER") + ">",
                definition);
    }

    TZelTerminalType* terminalType = nullptr;
    TZelTerminal* terminal = nullptr;
    if (!CheckTerminal(Ok, Text, Fixed, *definition, terminalType, terminal)) return definition;
    // An output takes its terminal alone unless the terminal is multiuse.
    if (TrackUse) {
        if (terminal->Used && !terminal->MultiUse)
            return zel::FailWith(Ok, Text, zel::Bracketed("ALREADY_USED"), definition);
        terminal->Used = true;
    }
    const TZelTerminalMode* mode = nullptr;
    const TZelBaudRate* rate = nullptr;
    if (CheckMode(Ok, Text, *terminalType, *definition, mode) &&
        CheckBaudRate(Ok, Text, *definition, rate))
        CheckRange(Ok, Text, *definition);
    return definition;
}
