// A sensor input made from its definition and checked against it and the working device mask:
// the terminal binding's checks, with the sensor's own steps between them: the sharing of a
// terminal and its bus in this validation run, the protocol with its address range, and the
// range an analog input takes from its definition.

#include <array>
#include <string_view>

#include "model/FamilyTraits.h"
#include "model/ValidationPass.h"
#include "model/WorkingDocument.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorInput.h"
#include "model/ZelSensorInputDriver.h"
#include "model/ZelTerminalType.h"
#include "model/ZelValidation.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace {

// Where only listed modes make a terminal a bus, these are they.
bool IsListedBusMode(std::string_view mode) {
    constexpr std::array<std::string_view, 5> busModes{"2", "64", "128", "256", "4"};
    for (std::string_view bus : busModes)
        if (mode == bus) return true;
    return false;
}

void ClearFixed(bool* Fixed) {
    if (Fixed != nullptr) *Fixed = false;
}

// Display name of a mode of the terminal type; the id itself when it is not there.
std::string ModeName(const TZelTerminalType& type, std::string_view id) {
    const TZelTerminalMode* mode = type.FindMode(id);
    return mode != nullptr ? mode->Name : std::string(id);
}

std::string BaudRateName(std::string_view id) {
    const TZelProgramXml* catalogue = zel::WorkingCatalogue();
    const TZelBaudRate* rate = catalogue != nullptr ? catalogue->FindBaudRate(id) : nullptr;
    return rate != nullptr ? rate->Name : std::string(id);
}

// "; " + label + "=" + value + "<MUST_BE_THE_SAME_FOR_PROTOCOL_TERMINALS", then "=>" + the
// bus's value + ">" when that is known, else ">".
std::string MismatchText(std::string_view labelKey, std::string_view value,
                         const std::string* required) {
    std::string text = "; " + zel::Text(labelKey) + "=" + std::string(value) + "<" +
                       zel::Text("MUST_BE_THE_SAME_FOR_PROTOCOL_TERMINALS");
    if (required != nullptr) text += "=>" + *required;
    return text + ">";
}

}  // namespace

void TZelSensorInput::SetFromDriver(const TZelSensorInputDriver& definition) {
    BindFrom(definition);
    if (MinRange == 0 && MaxRange == 0) {
        // A range the user sets starts where the definition suggests, else at 0 to 1.
        MinRange = definition.DefaultMinRange;
        MaxRange = definition.DefaultMaxRange;
        if (MinRange == MaxRange) {
            MinRange = 0;
            MaxRange = 1.0F;
        }
    }
    InitialValue = 0;
    AutoCalibration = false;
}

bool TZelSensorInput::ShareTerminal(bool& Ok, std::string& Text, TZelTerminalType& type,
                                    TZelTerminal& terminal, TZelSensorInputDriver& definition) {
    const bool listedBusModes =
        zel::FamilyOffers(zel::WorkingDeviceFamily(), &zel::FamilyTraits::ListedBusModes);
    const bool hasProtocol = !Protocol.empty();
    const auto fail = [&](const std::string& reason) {
        zel::FailWith(Ok, Text, reason, &definition);
        return false;
    };
    if (terminal.Used && !terminal.MultiUse && !(terminal.ProtocolUse && hasProtocol))
        return fail(zel::Bracketed("ALREADY_USED"));
    terminal.Used = true;
    const bool joinsBus = terminal.ProtocolUse && hasProtocol;
    if (joinsBus) {
        // Every input on one bus must talk at the mode and rate of the one that started it;
        // compared before this input leaves its own record on the terminal.
        if (!listedBusModes && !terminal.BusMode.empty() &&
            !zel::SameId(terminal.BusMode, TerminalMode)) {
            const std::string required = ModeName(type, terminal.BusMode);
            return fail(MismatchText("MODE", ModeName(type, TerminalMode), &required));
        }
        if (!listedBusModes && !terminal.BusBaudRate.empty() &&
            !zel::SameId(terminal.BusBaudRate, BaudRate)) {
            const std::string required = BaudRateName(terminal.BusBaudRate);
            return fail(MismatchText("BAUDRATE", BaudRateName(BaudRate), &required));
        }
        terminal.ProtocolMode = TerminalMode;
        terminal.ProtocolBaudRate = BaudRate;
    }
    bool sharingFailed = false;
    if (listedBusModes && joinsBus && !IsListedBusMode(TerminalMode)) {
        Text += terminal.Name + zel::Bracketed("ALREADY_USED");
        Ok = false;
        sharingFailed = true;
    }
    const bool busAfter = hasProtocol && (!listedBusModes || IsListedBusMode(TerminalMode));
    if (busAfter && !terminal.ProtocolUse) {
        terminal.BusMode = TerminalMode;
        terminal.BusBaudRate = BaudRate;
    } else if (!busAfter) {
        terminal.BusMode.clear();
        terminal.BusBaudRate.clear();
    }
    terminal.ProtocolUse = busAfter;
    return !sharingFailed;
}

TZelXmlNode* TZelSensorInput::Validate(bool& Ok, std::string& Text, bool* Fixed,
                                       TZelXmlNode* Definitions, bool TrackUse) {
    TZelXmlNode* found = TZelXmlNode::Validate(Ok, Text, Fixed, Definitions, TrackUse);
    if (!Ok) return nullptr;
    auto* definition = dynamic_cast<TZelSensorInputDriver*>(found);
    if (definition == nullptr) {
        zel::NoDefinition(Ok, Text, Id);
        return nullptr;
    }
    auto fail = [&](const std::string& reason) {
        return zel::FailWith(Ok, Text, reason, definition);
    };

    Name = definition->Name;
    Text = Name;
    FillFrom(*definition);
    if (Protocol.empty()) Protocol = FirstListItem(definition->Protocols);
    if (Address.empty()) Address = definition->DefaultAddress;
    if (!TakeDefinition(Ok, Text, *definition, TrackUse)) return definition;

    TZelTerminalType* type = nullptr;
    TZelTerminal* terminal = nullptr;
    if (!CheckTerminal(Ok, Text, Fixed, *definition, type, terminal)) return definition;
    if (TrackUse && !ShareTerminal(Ok, Text, *type, *terminal, *definition)) return definition;

    // Mode and baud rate, each also against the bus the input joins.
    const bool listedBusModes =
        zel::FamilyOffers(zel::WorkingDeviceFamily(), &zel::FamilyTraits::ListedBusModes);
    const TZelTerminalMode* mode = nullptr;
    if (!CheckMode(Ok, Text, *type, *definition, mode)) return definition;
    if (mode != nullptr && !listedBusModes && terminal->ProtocolUse &&
        !terminal->ProtocolMode.empty() && !zel::SameId(terminal->ProtocolMode, TerminalMode)) {
        const TZelTerminalMode* recorded = type->FindMode(terminal->ProtocolMode);
        return fail(
            MismatchText("MODE", mode->Name, recorded != nullptr ? &recorded->Name : nullptr));
    }
    const TZelProgramXml* catalogue = zel::WorkingCatalogue();
    const TZelBaudRate* rate = nullptr;
    if (!CheckBaudRate(Ok, Text, *definition, rate)) return definition;
    if (rate != nullptr && !listedBusModes && terminal->ProtocolUse &&
        !terminal->ProtocolBaudRate.empty() && !zel::SameId(terminal->ProtocolBaudRate, BaudRate)) {
        // A baud rate was checked, so there is a catalogue.
        const TZelBaudRate* recorded = catalogue->FindBaudRate(terminal->ProtocolBaudRate);
        return fail(
            MismatchText("BAUDRATE", rate->Name, recorded != nullptr ? &recorded->Name : nullptr));
    }

    // Protocol and bus address.
    if (!Protocol.empty() && catalogue != nullptr && !catalogue->ProtocolItems().empty()) {
        const TZelProtocol* protocol = catalogue->FindProtocol(Protocol);
        if (protocol == nullptr)
            return fail("; " + zel::Text("PROTOCOL") + "=" + Protocol +
                        zel::Bracketed("DOESNT_EXIST"));
        if (protocol->Addressable) {
            if (protocol->MinAddr != protocol->MaxAddr) ClearFixed(Fixed);
            if (Address.empty())
                return fail("; " + zel::Text("ADDRESS") + "=" + zel::Bracketed("INVALID_ADDRESS"));
            if (protocol->MinAddr >= 0 && protocol->MaxAddr >= 0) {
                // An address that is not a number is refused rather than read as 0.
                const int address = zel::ReadInt(Address, 0);
                const bool number = address == zel::ReadInt(Address, 1);
                if (!number || address < protocol->MinAddr || address > protocol->MaxAddr)
                    return fail("; " + zel::Text("ADDRESS") + "=" + Address +
                                zel::Bracketed("INVALID_ADDRESS"));
            }
        }
    }

    // An analog input measures over its definition's range when that fixes one.
    if (IsAnalog()) {
        if (definition->MinRange != 0 || definition->MaxRange != 0) {
            MinRange = definition->MinRange;
            MaxRange = definition->MaxRange;
        } else {
            ClearFixed(Fixed);
        }
    }
    CheckRange(Ok, Text, *definition);
    return definition;
}
