// Actuator outputs: building one from its definition (with the family 2 name numbering) and
// the check against the hardware, where terminals are shared with the sensor inputs.

#include <set>
#include <string>

#include "model/Globals.h"
#include "model/WorkingDocument.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputDriver.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelProgramXml.h"
#include "model/ZelReferences.h"
#include "model/ZelValidation.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

void TZelActuatorOutput::SetFromDriver(const TZelActuatorOutputDriver& definition) {
    AssignIdName(definition);
    // A definition serving every output names none: the output is the first, "1", as the
    // input made from such a definition is; an analog output and its input share their id.
    if (definition.Id == "*") Id = "1";
    TerminalType = definition.TerminalType;
    Terminal = FirstListItem(definition.Terminals);
    TerminalMode = FirstListItem(definition.TerminalModes);
    BaudRate = FirstListItem(definition.BaudRates);
    MinRange = definition.MinRange;
    MaxRange = definition.MaxRange;
    if (zel::WorkingDeviceFamily() != 2 || definition.Name.empty()) return;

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
    TerminalType = definition->TerminalType;
    if (Terminal.empty()) Terminal = FirstListItem(definition->Terminals);
    if (TerminalMode.empty()) TerminalMode = FirstListItem(definition->TerminalModes);
    if (BaudRate.empty()) BaudRate = FirstListItem(definition->BaudRates);

    if (TrackUse) {
        if (definition->Used) return zel::FailRule(Ok, Text, "ALREADY_USED", definition);
        definition->Used = true;
    }

    // Family 2: the name is the code, the definition's letter and a sequence number.
    if (zel::WorkingDeviceFamily() == 2 && !definition->Name.empty()) {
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

    if (Fixed != nullptr &&
        (zel::OffersChoice(definition->Terminals) || zel::OffersChoice(definition->TerminalModes) ||
         zel::OffersChoice(definition->BaudRates)))
        *Fixed = false;
    TerminalName.clear();

    const TZelDeviceMask* mask = CurrentDeviceType;
    const TZelTerminalType* terminalType =
        mask != nullptr ? mask->FindTerminalType(TerminalType) : nullptr;
    if (terminalType == nullptr || terminalType->FirstTerminal() == nullptr)
        return zel::FailWith(Ok, Text,
                             "; " + zel::Text("TERMINAL_TYPE") + "=" + TerminalType + "<" +
                                 zel::Text("DOESNT_EXIST") + ">",
                             definition);

    if (!Text.empty()) Text += "; ";
    Text += terminalType->Name + "=";
    TZelTerminal* terminal = terminalType->FindTerminal(Terminal);
    if (terminal == nullptr)
        return zel::FailWith(Ok, Text, Terminal + "<" + zel::Text("DOESNT_EXIST") + ">",
                             definition);
    TerminalName = terminal->Name;
    Text += terminal->Name;
    if (TrackUse) {
        if (terminal->Used && !terminal->MultiUse)
            return zel::FailWith(Ok, Text, "<" + zel::Text("ALREADY_USED") + ">", definition);
        terminal->Used = true;
    }

    if (!TerminalMode.empty() && terminalType->FirstMode() != nullptr &&
        terminalType->FindMode(TerminalMode) == nullptr)
        return zel::FailWith(
            Ok, Text,
            "; " + zel::Text("MODE") + "=" + TerminalMode + "<" + zel::Text("DOESNT_EXIST") + ">",
            definition);

    const TZelProgramXml* catalogue = ProgramXml;
    if (!BaudRate.empty() && catalogue != nullptr && catalogue->BaudRates &&
        catalogue->BaudRates->First() != nullptr && catalogue->FindBaudRate(BaudRate) == nullptr)
        return zel::FailWith(
            Ok, Text,
            "; " + zel::Text("BAUDRATE") + "=" + BaudRate + "<" + zel::Text("DOESNT_EXIST") + ">",
            definition);

    if (TerminalType == "AOUT" && MinRange == MaxRange)
        return zel::FailWith(Ok, Text,
                             "; " + zel::FormatValue(MinRange) + "..." +
                                 zel::FormatValue(MaxRange) + "<" +
                                 zel::Text("INVALID_PARAMETER_RANGE") + ">",
                             definition);
    return definition;
}
