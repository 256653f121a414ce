// The ZEL-6912 device side of the configuration document: identification, the "#CF" read into
// the "SYSCFG" group and the write back, one command per value, following the device to its
// new line speed on a direct link.

#include "exchange/ZelConfig6912.h"

#include <charconv>
#include <limits>

#include "exchange/FamilyExchange.h"
#include "exchange/Zel935xxParams.h"
#include "link/NoAnswer.h"
#include "link/Zel6912Interface.h"
#include "model/DocumentDeviceMask.h"
#include "model/FamilyTraits.h"
#include "model/ValidationPass.h"
#include "model/WorkingDocument.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelParameters.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace zel {

namespace {

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// An optional sign and at least one digit, nothing else, within the 32-bit range.
bool IsWhole32(std::string_view text) {
    std::string_view digits = text;
    const bool plus = digits.starts_with('+');
    if (plus || digits.starts_with('-')) digits.remove_prefix(1);
    if (digits.empty()) return false;
    for (const char c : digits)
        if (!IsDigitChar(c)) return false;
    if (plus) text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The member `id` of the group, ignoring case as parameter look-ups do; null when missing.
const ParamNode* FindMember(const ParamNode& group, std::string_view id) {
    for (const ParamNode& member : group.Members)
        if (SameId(member.Id, id)) return &member;
    return nullptr;
}

}  // namespace

TZelDeviceParameter* RateDefinition6912(const TZelDeviceMask& mask) {
    const TZelDeviceParameter* group = mask.FindParameter(kConfigGroup6912);
    return group != nullptr ? group->FindMember(kRateId6912) : nullptr;
}

std::int32_t LeadingInt6912(std::string_view text) {
    // A number beyond the 32-bit range counts as no number.
    const std::int64_t value = ReadLeadingInteger(text);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(value);
}

std::string ConfigLineValue6912(std::string_view line) {
    if (line.size() < 3) return "0";
    return std::to_string(LeadingInt6912(line.substr(2)));
}

ParamNode DecodeConfig6912(const std::vector<std::string>& lines) {
    ParamNode group{std::string(kConfigGroup6912), {}, {}};
    for (const ConfigField6912& field : kConfigFields6912) {
        const std::size_t line = static_cast<std::size_t>(field.Line);
        const std::string_view text = line < lines.size() ? lines[line] : std::string_view();
        group.Members.push_back({std::string(field.Id), ConfigLineValue6912(text), {}});
    }
    return group;
}

bool ConfigValues6912(const ParamList& parameters, std::array<std::string, 10>& values,
                      std::string& why) {
    const ParamNode* group = GroupWithMembers(parameters, kConfigGroup6912);
    if (group == nullptr) {
        why = "no " + std::string(kConfigGroup6912) + " values";
        return false;
    }
    for (std::size_t i = 0; i < kConfigFields6912.size(); ++i) {
        const std::string_view id = kConfigFields6912[i].Id;
        const ParamNode* member = FindMember(*group, id);
        if (member == nullptr) {
            why = std::string(id) + " missing";
            return false;
        }
        if (!IsWhole32(member->Value)) {
            why = std::string(id) + " is not a whole number: \"" + member->Value + "\"";
            return false;
        }
        values[i] = member->Value;
    }
    return true;
}

bool IdentifyDevice6912(TZelConfigXml& document, TZel6912Interface& link) {
    return IdentifyByReportedType(document, link);
}

bool ReadConfiguration6912(TZelConfigXml& document, const TZelProgramXml* catalogue,
                           TZel6912Interface& link) {
    const WorkingDocumentScope working(document);
    const TZelDeviceMask* mask = MaskOrVersionError(catalogue, document);
    if (mask == nullptr) return false;
    document.LastError = Text("SYS_CONFIG_GET_FAILED");
    std::vector<std::string> lines;
    if (!link.ExecuteCommand(std::string(kReadCommand6912), "", lines, kReadLines6912)) {
        document.LastError = RequestFailureText("SYS_CONFIG_GET_FAILED", link.DeviceSilent());
        return false;
    }

    const ParamNode group = DecodeConfig6912(lines);
    document.Name = NamedAfterSystemId(kFamily6912, GetValue(group.Members, "SYSID"));
    AppendParamTree(document.Parameters, group);
    // A device reached by modem or TCP would be lost if its line speed changed under it; the
    // mark stays on the catalogue until it is loaded again.
    if (link.LinkKind != TZelInterface::kLinkSerial) {
        if (TZelDeviceParameter* rate = RateDefinition6912(*mask)) rate->ReadOnly = true;
    }
    link.Log("SYSCFG data processed");
    document.LastError.clear();
    return true;
}

namespace {

// The rate a direct link follows the device to: the document's "BD" checked against its
// definition under "SYSCFG" of the mask, the number after the first '=' of the check's text.
// 0 when the parameter or its definitions are missing or the check fails. The check runs
// against `mask` and `catalogue`, whatever the window's current ones are.
int NewLineRate6912(TZelConfigXml& document, const TZelDeviceMask& mask,
                    const TZelProgramXml* catalogue) {
    const TZelDeviceParameter* groupDefinition = mask.FindParameter(kConfigGroup6912);
    if (groupDefinition == nullptr || !groupDefinition->Parameters) return 0;
    if (!document.Parameters) return 0;
    for (TZelParameter& group : document.Parameters->Items()) {
        if (group.Id != kConfigGroup6912) continue;
        TZelParameter* rate = FindListItem(group.Parameters.get(), kRateId6912);
        if (rate == nullptr) return 0;
        bool ok = true;
        std::string text;
        const ValidationPass pass(document, &mask, catalogue);
        rate->Validate(ok, text, nullptr, groupDefinition->Parameters->Child.get(), false);
        const std::size_t equals = text.find('=');
        if (!ok || equals == std::string::npos) return 0;
        return LeadingInt6912(std::string_view(text).substr(equals + 1));
    }
    return 0;
}

}  // namespace

bool WriteConfiguration6912(TZelConfigXml& document, const TZelProgramXml* catalogue,
                            TZel6912Interface& link) {
    const WorkingDocumentScope working(document);
    document.LastError = Text("SYS_CONFIG_UPDATE_FAILED");
    const TZelDeviceMask* mask = DeviceMaskOf(catalogue, document);
    if (mask == nullptr) return false;

    // Everything is checked before the first command: a write refused half-way would leave
    // the device half written, and after "#BD" talking at a speed the PC does not follow.
    std::array<std::string, kConfigFields6912.size()> values;
    std::string why;
    if (!ConfigValues6912(ToParamTree(document.Parameters.get()), values, why)) {
        link.LogText("Configuration does not fit the device", why);
        return false;
    }
    const bool direct = link.LinkKind == TZelInterface::kLinkSerial;
    const int rate = direct ? NewLineRate6912(document, *mask, catalogue) : 0;
    if (direct && rate <= 0) {
        link.LogText("Configuration does not fit the device", "no usable baud rate");
        return false;
    }

    // Every command from here on sets a value.
    if (!document.DeviceChangeStarts()) return false;
    // The values before the failed command are the device's now.
    const auto stopped = [&document] {
        document.LastError += "\n" + Text("WRITE_PARTIAL");
        return false;
    };
    std::vector<std::string> answer;
    for (std::size_t i = 0; i < kConfigFields6912.size(); ++i) {
        const ConfigField6912& field = kConfigFields6912[i];
        if (!link.ExecuteCommand(std::string(field.Command), values[i], answer, 1))
            return stopped();
        if (field.Id != kRateId6912) continue;
        // The device answers at the old speed and talks at the new one from then on.
        link.GetClock().Sleep(link.RateSwitchPause);
        if (direct) {
            document.LastError = link.ChangeBaudrate(rate);
            if (!document.LastError.empty()) return stopped();
            document.LastError = Text("SYS_CONFIG_UPDATE_FAILED");
        }
    }
    if (!link.ExecuteCommand(std::string(kSaveCommand6912), "", answer, 1)) return stopped();
    link.Log("SYSCFG data written");
    document.LastError.clear();
    return true;
}

// --- The family 3 steps of the document's read and write. ---

bool ReadFromDevice6912(TZelConfigXml& document, const TZelProgramXml* catalogue,
                        TZel6912Interface& link) {
    // Only this read's own error answer may follow the failure text.
    link.LastErrorText.clear();
    if (!IdentifyDevice6912(document, link)) return false;
    if (!ReadConfiguration6912(document, catalogue, link)) {
        document.LastError += link.LastErrorText;
        return false;
    }
    document.KeepDeviceSnapshot();
    return true;
}

bool WriteToDevice6912(TZelConfigXml& document, const TZelProgramXml* catalogue,
                       TZel6912Interface& link) {
    link.LastErrorText.clear();
    if (!WriteConfiguration6912(document, catalogue, link))
        document.LastError += link.LastErrorText;
    if (!document.LastError.empty()) return false;
    document.KeepDeviceSnapshot();
    return true;
}

}  // namespace zel
