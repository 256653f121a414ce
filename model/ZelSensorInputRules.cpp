// A sensor input made from its definition and checked against it and the current device mask:
// terminal type, terminal (and who else uses it in this validation run), mode, baud rate,
// protocol with its address range, and the range of an analog input.

#include <array>
#include <string_view>

#include "model/Globals.h"
#include "model/WorkingDocument.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorInput.h"
#include "model/ZelSensorInputDriver.h"
#include "model/ZelTerminalType.h"
#include "model/ZelValidation.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace {

// Family 4 makes a terminal a bus only in these modes.
bool IsFamily4BusMode(std::string_view mode) {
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
    const TZelBaudRate* rate = ProgramXml != nullptr ? ProgramXml->FindBaudRate(id) : nullptr;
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
    AssignIdName(definition);
    TerminalType = definition.TerminalType;
    Terminal = FirstListItem(definition.Terminals);
    TerminalMode = FirstListItem(definition.TerminalModes);
    BaudRate = FirstListItem(definition.BaudRates);
    MinRange = definition.MinRange;
    MaxRange = definition.MaxRange;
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

TZelXmlNode* TZelSensorInput::Validate(bool& Ok, std::string& Text, bool* Fixed,
                                       TZelXmlNode* Definitions, bool TrackUse) {
    TZelXmlNode* found = TZelXmlNode::Validate(Ok, Text, Fixed, Definitions, TrackUse);
    if (!Ok) return nullptr;
    auto* d = dynamic_cast<TZelSensorInputDriver*>(found);
    if (d == nullptr) {
        zel::NoDefinition(Ok, Text, Id);
        return nullptr;
    }
    auto fail = [&](const std::string& reason) { return zel::FailWith(Ok, Text, reason, d); };

    Name = d->Name;
    Text = Name;
    TerminalType = d->TerminalType;
    if (Terminal.empty()) Terminal = FirstListItem(d->Terminals);
    if (TerminalMode.empty()) TerminalMode = FirstListItem(d->TerminalModes);
    if (BaudRate.empty()) BaudRate = FirstListItem(d->BaudRates);
    if (Protocol.empty()) Protocol = FirstListItem(d->Protocols);
    if (Address.empty()) Address = d->DefaultAddress;

    if (TrackUse) {
        if (d->Used) return fail("=" + zel::Bracketed("ALREADY_USED"));
        d->Used = true;
    }
    if (zel::OffersChoice(d->Terminals) || zel::OffersChoice(d->TerminalModes) ||
        zel::OffersChoice(d->BaudRates))
        ClearFixed(Fixed);
    TerminalName.clear();

    // Terminal type and terminal.
    TZelTerminalType* tt =
        CurrentDeviceType != nullptr ? CurrentDeviceType->FindTerminalType(TerminalType) : nullptr;
    if (tt == nullptr || tt->FirstTerminal() == nullptr)
        return fail("; " + zel::Text("TERMINAL_TYPE") + "=" + TerminalType +
                    zel::Bracketed("DOESNT_EXIST"));
    if (!Text.empty()) Text += "; ";
    Text += tt->Name + "=";
    TZelTerminal* t = tt->FindTerminal(Terminal);
    if (t == nullptr) return fail(Terminal + zel::Bracketed("DOESNT_EXIST"));
    TerminalName = t->Name;

    const bool family4 = zel::WorkingDeviceFamily() == 4;
    const bool hasProtocol = !Protocol.empty();
    if (!TrackUse) {
        Text += t->Name;
    } else {
        if (t->Used && !t->MultiUse && !(t->ProtocolUse && hasProtocol))
            return fail(t->Name + zel::Bracketed("ALREADY_USED"));
        Text += t->Name;
        t->Used = true;
        const bool joinsBus = t->ProtocolUse && hasProtocol;
        if (joinsBus) {
            // Every input on one bus must talk at the mode and rate of the one that started
            // it; compared before this input leaves its own record on the terminal.
            if (!family4 && !t->BusMode.empty() && !zel::SameId(t->BusMode, TerminalMode)) {
                const std::string required = ModeName(*tt, t->BusMode);
                return fail(MismatchText("MODE", ModeName(*tt, TerminalMode), &required));
            }
            if (!family4 && !t->BusBaudRate.empty() && !zel::SameId(t->BusBaudRate, BaudRate)) {
                const std::string required = BaudRateName(t->BusBaudRate);
                return fail(MismatchText("BAUDRATE", BaudRateName(BaudRate), &required));
            }
            t->ProtocolMode = TerminalMode;
            t->ProtocolBaudRate = BaudRate;
        }
        bool sharingFailed = false;
        if (family4 && joinsBus && !IsFamily4BusMode(TerminalMode)) {
            Text += t->Name + zel::Bracketed("ALREADY_USED");
            Ok = false;
            sharingFailed = true;
        }
        const bool busAfter = hasProtocol && (!family4 || IsFamily4BusMode(TerminalMode));
        if (busAfter && !t->ProtocolUse) {
            t->BusMode = TerminalMode;
            t->BusBaudRate = BaudRate;
        } else if (!busAfter) {
            t->BusMode.clear();
            t->BusBaudRate.clear();
        }
        t->ProtocolUse = busAfter;
        if (sharingFailed) return d;
    }

    // Terminal mode.
    if (!TerminalMode.empty() && tt->FirstMode() != nullptr) {
        const TZelTerminalMode* m = tt->FindMode(TerminalMode);
        if (m == nullptr)
            return fail("; " + zel::Text("MODE") + "=" + TerminalMode +
                        zel::Bracketed("DOESNT_EXIST"));
        if (!family4 && t->ProtocolUse && !t->ProtocolMode.empty() &&
            !zel::SameId(t->ProtocolMode, TerminalMode)) {
            const TZelTerminalMode* recorded = tt->FindMode(t->ProtocolMode);
            return fail(
                MismatchText("MODE", m->Name, recorded != nullptr ? &recorded->Name : nullptr));
        }
    }

    // Baud rate.
    if (!BaudRate.empty() && ProgramXml != nullptr && !ProgramXml->BaudRateItems().empty()) {
        const TZelBaudRate* b = ProgramXml->FindBaudRate(BaudRate);
        if (b == nullptr)
            return fail("; " + zel::Text("BAUDRATE") + "=" + BaudRate +
                        zel::Bracketed("DOESNT_EXIST"));
        if (!family4 && t->ProtocolUse && !t->ProtocolBaudRate.empty() &&
            !zel::SameId(t->ProtocolBaudRate, BaudRate)) {
            const TZelBaudRate* recorded = ProgramXml->FindBaudRate(t->ProtocolBaudRate);
            return fail(
                MismatchText("BAUDRATE", b->Name, recorded != nullptr ? &recorded->Name : nullptr));
        }
    }

    // Protocol and bus address.
    if (hasProtocol && ProgramXml != nullptr && !ProgramXml->ProtocolItems().empty()) {
        const TZelProtocol* p = ProgramXml->FindProtocol(Protocol);
        if (p == nullptr)
            return fail("; " + zel::Text("PROTOCOL") + "=" + Protocol +
                        zel::Bracketed("DOESNT_EXIST"));
        if (p->Addressable) {
            if (p->MinAddr != p->MaxAddr) ClearFixed(Fixed);
            if (Address.empty())
                return fail("; " + zel::Text("ADDRESS") + "=" + zel::Bracketed("INVALID_ADDRESS"));
            if (p->MinAddr >= 0 && p->MaxAddr >= 0) {
                // An address that is not a number is refused rather than read as 0.
                const int a = zel::ReadInt(Address, 0);
                const bool number = a == zel::ReadInt(Address, 1);
                if (!number || a < p->MinAddr || a > p->MaxAddr)
                    return fail("; " + zel::Text("ADDRESS") + "=" + Address +
                                zel::Bracketed("INVALID_ADDRESS"));
            }
        }
    }

    // Measuring range of an analog input.
    if (IsAnalog()) {
        if (d->MinRange != 0 || d->MaxRange != 0) {
            MinRange = d->MinRange;
            MaxRange = d->MaxRange;
        } else {
            ClearFixed(Fixed);
        }
        if (MinRange == MaxRange)
            return fail("; " + zel::FormatValue(MinRange) + "..." + zel::FormatValue(MaxRange) +
                        zel::Bracketed("INVALID_PARAMETER_RANGE"));
    }
    return d;
}
