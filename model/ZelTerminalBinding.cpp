/*
 * Fills a terminal-bound item from its definition and checks its settings against the working
 * device mask and catalogue. Each check appends its part to Text and reports failure through
 * FailWith or FailRule. It then returns false, so the caller can stop at the first failed step.
 * CheckTerminal hands the found type to CheckMode, so it must run first.
 */
#include "model/ZelTerminalBinding.h"

#include "model/ValidationPass.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelProgramXml.h"
#include "model/ZelTerminalDefinition.h"
#include "model/ZelTerminalType.h"
#include "model/ZelValidation.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

namespace {

// "; " + the label + "=" + the value + "<DOESNT_EXIST>".
std::string MissingSetting(std::string_view labelKey, std::string_view value) {
    // For example, label text "Mode" and value "M3" give "; Mode=M3" followed by the bracketed
    // DOESNT_EXIST text.
    return "; " + zel::Text(labelKey) + "=" + std::string(value) + zel::Bracketed("DOESNT_EXIST");
}

}  // namespace

// Overwrites every setting. Each choice list contributes its first item as the default.
void TZelTerminalBinding::BindFrom(const TZelTerminalDefinition& definition) {
    AssignIdName(definition);
    TerminalType = definition.TerminalType;
    Terminal = FirstListItem(definition.Terminals);
    TerminalMode = FirstListItem(definition.TerminalModes);
    BaudRate = FirstListItem(definition.BaudRates);
    MinRange = definition.MinRange;
    MaxRange = definition.MaxRange;
}

// The terminal type is always taken from the definition. Terminal, mode and baud rate are filled
// only where empty, so choices already made are kept.
void TZelTerminalBinding::FillFrom(const TZelTerminalDefinition& definition) {
    TerminalType = definition.TerminalType;
    if (Terminal.empty()) Terminal = FirstListItem(definition.Terminals);
    if (TerminalMode.empty()) TerminalMode = FirstListItem(definition.TerminalModes);
    if (BaudRate.empty()) BaudRate = FirstListItem(definition.BaudRates);
}

bool TZelTerminalBinding::TakeDefinition(bool& Ok, std::string& Text,
                                         TZelTerminalDefinition& definition, bool TrackUse) {
    // Without TrackUse no definition is marked, so nothing can fail as already used.
    if (!TrackUse) return true;
    // A second item that binds the same definition in one run fails. The mark stays set for the
    // rest of the run.
    if (definition.Used) {
        zel::FailRule(Ok, Text, "ALREADY_USED", &definition);
        return false;
    }
    definition.Used = true;
    return true;
}

bool TZelTerminalBinding::CheckTerminal(bool& Ok, std::string& Text, bool* Fixed,
                                        TZelTerminalDefinition& definition, TZelTerminalType*& type,
                                        TZelTerminal*& terminal) {
    // The item is marked as not fixed before any check, even if a later check fails.
    if (Fixed != nullptr && definition.OffersChoice()) *Fixed = false;
    // Cleared first, so a failed check leaves no stale name.
    TerminalName.clear();
    const TZelDeviceMask* mask = zel::WorkingDeviceMask();
    type = mask != nullptr ? mask->FindTerminalType(TerminalType) : nullptr;
    // A type that has no terminals counts as missing, the same as an unknown type.
    if (type == nullptr || type->FirstTerminal() == nullptr) {
        zel::FailWith(Ok, Text, MissingSetting("TERMINAL_TYPE", TerminalType), &definition);
        return false;
    }
    // The separator is added only after earlier text. For example, "" becomes "Type=", while "x"
    // becomes "x; Type=".
    if (!Text.empty()) Text += "; ";
    Text += type->Name + "=";
    terminal = type->FindTerminal(Terminal);
    if (terminal == nullptr) {
        // The type name is already in Text, so the failure reads as the type name, "=", the
        // unknown terminal id and the bracketed reason.
        zel::FailWith(Ok, Text, Terminal + zel::Bracketed("DOESNT_EXIST"), &definition);
        return false;
    }
    TerminalName = terminal->Name;
    Text += terminal->Name;
    return true;
}

bool TZelTerminalBinding::CheckMode(bool& Ok, std::string& Text, const TZelTerminalType& type,
                                    TZelTerminalDefinition& definition,
                                    const TZelTerminalMode*& checked) const {
    checked = nullptr;
    // There is nothing to check when no mode is set or the type has no modes. The result is true
    // and `checked` stays null.
    if (TerminalMode.empty() || type.FirstMode() == nullptr) return true;
    checked = type.FindMode(TerminalMode);
    if (checked != nullptr) return true;
    zel::FailWith(Ok, Text, MissingSetting("MODE", TerminalMode), &definition);
    return false;
}

bool TZelTerminalBinding::CheckBaudRate(bool& Ok, std::string& Text,
                                        TZelTerminalDefinition& definition,
                                        const TZelBaudRate*& checked) const {
    checked = nullptr;
    const TZelProgramXml* catalogue = zel::WorkingCatalogue();
    // As with modes: with no baud rate, no catalogue or an empty rate list, the check passes with
    // `checked` null.
    if (BaudRate.empty() || catalogue == nullptr || catalogue->BaudRateItems().empty()) return true;
    checked = catalogue->FindBaudRate(BaudRate);
    if (checked != nullptr) return true;
    zel::FailWith(Ok, Text, MissingSetting("BAUDRATE", BaudRate), &definition);
    return false;
}

bool TZelTerminalBinding::CheckRange(bool& Ok, std::string& Text,
                                     TZelTerminalDefinition& definition) const {
    // Only an analog item whose two bounds are equal fails. For example, 0..0 (the defaults)
    // fails, while 4..20 passes; a minimum above the maximum also passes.
    if (!IsAnalog() || MinRange != MaxRange) return true;
    zel::FailWith(Ok, Text,
                  "; " + zel::FormatValue(MinRange) + "..." + zel::FormatValue(MaxRange) +
                      zel::Bracketed("INVALID_PARAMETER_RANGE"),
                  &definition);
    return false;
}
