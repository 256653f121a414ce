/*
 * Rebuilds the system parameter tree from the mask's definitions and sorts the rows into the
 * twelve lists. ListBuilder::Fill walks each level of definitions and recurses into groups through
 * FillGroup. It takes old values by id or defaults, runs each parameter's check in one
 * ValidationPass and appends rows carrying their id paths. The placement table decides, per group
 * id, which list a group feeds and whether it gets a heading. The build then reads the system id,
 * send delay and logging availability from the new tree. InstallSystemParameters later moves the
 * tree into the document and unlinks the log output it found.
 */
#include "app/logic/rows/SystemParameterLists.h"

#include <charconv>
#include <utility>

#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/KeyValueRows.h"
#include "model/FamilyTraits.h"
#include "model/ValidationPass.h"
#include "model/ZelActuators.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelHardware.h"
#include "model/ZelParameters.h"
#include "platform/Text.h"
#include "ui/logic/ValueRemoval.h"

namespace zel {

namespace {

using enum ParameterListId;

// KeepPrefix passes the enclosing prefix on to the members; Heading adds a heading row and indents
// the members under it.
struct Placement {
    std::string_view GroupId;
    ParameterListId List;
    bool KeepPrefix;
    bool Heading;
};

// Groups with a page of their own show their members there without a heading; the
// communication group lends its plain members to the GPRS list and places its sub-groups by
// their own ids. Any other group goes under a heading into the system configuration.
constexpr Placement kPlacements[] = {
    {"SYSINFO", SysInfoParameterList, false, false},
    {"DEPLOYMENT", DeploymentList, false, false},
    {"ALARM", AlarmSettingsList, false, false},
    {"EMAIL", EmailFTPSettingsList, false, false},
    {"BRIDGE", TCPIPSettingsList, false, false},
    {"NAP", GPRSSettingsList, false, false},
    {"DIALIN", DialInSettingsList, false, false},
    {"DIALOUT", DialOutSettingsList, false, false},
    {"TIMESYNC", TimeSyncSettingsList, false, false},
    {"AUTOUPGRADE", AutoUpgradeSettingsList, false, false},
    {"COMMSET", GPRSSettingsList, true, false},
    {"EMAIL_DATA", EmailFTPSettingsList, false, true},
    {"FTP_DATA", EmailFTPSettingsList, false, true},
    {"TCP_DATA", TCPIPSettingsList, false, true},
    {"DTU_DATA", TCPIPSettingsList, false, true},
    {"TCP", DialOutSettingsList, false, true},
    {"UDP", DialOutSettingsList, false, true},
};
// Its empty id matches no group; PlacementOf returns it for any id missing from the table.
constexpr Placement kOtherGroup{{}, SysCfgParameterList, false, true};

// Indexed by the enum's value, so the order must follow ParameterListId.
constexpr std::string_view kListNames[ParameterListCount] = {
    "SysCfgParameterList", "SysInfoParameterList", "SysCfg6912List",
    "GPRSSettingsList",    "EmailFTPSettingsList", "TCPIPSettingsList",
    "DialInSettingsList",  "DialOutSettingsList",  "DeploymentList",
    "AlarmSettingsList",   "TimeSyncSettingsList", "AutoUpgradeSettingsList",
};

// Linear search with an exact, case-sensitive comparison; the first match wins.
const Placement& PlacementOf(std::string_view groupId) {
    for (const Placement& placement : kPlacements)
        if (placement.GroupId == groupId) return placement;
    return kOtherGroup;
}

// The shown value: the check text after the name and "=", a secret masked.
std::string ShownValue(const TZelParameter& parameter, const std::string& checkText) {
    // E.g. name "APN" and check text "APN=internet" give "internet"; a text not starting with the
    // name falls back to whatever follows its first "=".
    const std::string masked = MaskedCheckText(parameter, checkText);
    const std::string head = parameter.Name + "=";
    if (masked.starts_with(head)) return masked.substr(head.size());
    return TextAfterFirstEquals(masked);
}

// Its checks run in `pass`.
class ListBuilder {
public:
    ListBuilder(const ValidationPass& pass, SystemParameterBuild& build, std::string boardId,
                bool flat)
        : pass_(pass), build_(build), boardId_(std::move(boardId)), flat_(flat) {}

    // One level: the definitions from `first` on, the old parameters of that level, the new
    // chain, the list receiving rows (none at the top level) and the key prefix.
    void Fill(const TZelDeviceParameters* definitions, TZelXmlNode* oldFirst, TZelParameters& built,
              std::optional<ParameterListId> list, const std::string& prefix,
              std::vector<std::string>& path) {
        // The head of this level's definitions serves as the chain each parameter's check runs
        // against.
        TZelXmlNode* chain = definitions != nullptr ? definitions->Child.get() : nullptr;
        for (TZelDeviceParameter& definition : ListItems(definitions)) {
            // A definition the option board does not support is dropped together with all its
            // members; an empty board id keeps every definition.
            if (!boardId_.empty() && !definition.SupportsOptionBoard(boardId_)) continue;
            auto made = std::make_unique<TZelParameter>();
            // The old parameter is looked up by the definition's id among the old nodes of the
            // same level; a node that is not a TZelParameter yields null and the defaults are
            // used.
            auto* old =
                dynamic_cast<TZelParameter*>(TZelXmlNode::FindById(oldFirst, definition.Id));
            if (old != nullptr)
                made->Assign(*old);
            else
                made->AssignDefinition(definition);
            // The parameter joins the new chain before recursing, so a group's members are filled
            // into a node the tree already owns.
            TZelParameter& parameter = *built.Add(std::move(made));
            // Pushing here and popping after the row keeps path equal to the ids from the top
            // level down to this parameter.
            path.push_back(parameter.Id);
            if (definition.Type == "group")
                FillGroup(definition, chain, old, parameter, prefix, path);
            else
                AddRow(list, prefix, parameter, RunCheck(pass_, parameter, chain).Text, definition,
                       path, false);
            path.pop_back();
        }
    }

private:
    void FillGroup(const TZelDeviceParameter& definition, TZelXmlNode* chain,
                   const TZelParameter* old, TZelParameter& group, const std::string& prefix,
                   std::vector<std::string>& path) {
        // A group without member definitions stays in the tree with no members, no check and no
        // rows.
        if (definition.FirstMember() == nullptr) return;
        const std::string text = RunCheck(pass_, group, chain).Text;
        // In flat mode, every group feeds SysCfg6912List with no heading and an empty prefix.
        ParameterListId list = SysCfg6912List;
        std::string inner;
        if (!flat_) {
            const Placement& placement = PlacementOf(definition.Id);
            list = placement.List;
            inner = placement.KeepPrefix ? prefix : std::string();
            if (placement.Heading) {
                AddRow(list, inner, group, text, definition, path, true);
                // The heading row keeps the outer prefix while its members get one more indent, so
                // nested headed groups indent step by step.
                inner += kHeadingIndent;
            }
        }
        // The member list is always created anew and filled from the definitions; the old members
        // serve only as the source of kept values.
        group.Parameters = std::make_unique<TZelParameters>();
        TZelXmlNode* oldMembers =
            old != nullptr && old->Parameters ? old->Parameters->Child.get() : nullptr;
        Fill(definition.Parameters.get(), oldMembers, *group.Parameters, list, inner, path);
    }

    void AddRow(std::optional<ParameterListId> list, const std::string& prefix,
                const TZelParameter& parameter, const std::string& text,
                const TZelDeviceParameter& definition, const std::vector<std::string>& path,
                bool heading) {
        // Without a list, the parameter stays in the tree but gets no row.
        if (!list) return;
        ParameterGroupRow row;
        row.Key = prefix + parameter.Name;
        row.Value = heading ? std::string() : ShownValue(parameter, text);
        row.Heading = heading;
        row.ReadOnly = definition.ReadOnly;
        row.Path = path;
        build_.Lists[static_cast<std::size_t>(*list)].push_back(std::move(row));
    }

    const ValidationPass& pass_;
    SystemParameterBuild& build_;
    std::string boardId_;
    bool flat_;
};

// Looks only at the top level of `parameters`.
TZelParameters* MembersOf(const TZelParameters* parameters, std::string_view groupId) {
    if (parameters == nullptr) return nullptr;
    auto* group =
        static_cast<TZelParameter*>(TZelXmlNode::FindById(parameters->Child.get(), groupId));
    return group != nullptr ? group->Parameters.get() : nullptr;
}

// A decimal integer; anything else counts as 0.
int IntegerOrZero(std::string_view text) {
    int value = 0;
    // "12" gives 12, but "12a", "", "-" and out-of-range text all give 0, since the whole text
    // must parse without error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Returns the first actuator of type "log" in document order.
const TZelActuator* FirstLogOutput(const TZelConfigXml& document) {
    if (!document.Actuators) return nullptr;
    for (const TZelActuator& actuator : document.Actuators->Items())
        if (actuator.Type == "log") return &actuator;
    return nullptr;
}

}  // namespace

std::string_view ParameterListName(ParameterListId list) {
    return kListNames[static_cast<std::size_t>(list)];
}

SystemParameterBuild BuildSystemParameters(const TZelConfigXml& document,
                                           const TZelDeviceMask* mask,
                                           const TZelProgramXml* catalogue) {
    SystemParameterBuild build;
    // Without a mask or its parameter definitions, Rebuilt stays false and installing later
    // changes nothing.
    if (mask == nullptr || mask->FirstParameter() == nullptr) return build;
    // The parameters check against this document's family, `mask` and `catalogue`, whatever
    // the window's ones are.
    const ValidationPass pass(document, mask, catalogue);
    std::string boardId;
    if (document.Hardware && document.Hardware->First() != nullptr)
        boardId = document.Hardware->First()->Id;
    build.Rebuilt = true;
    build.Parameters = std::make_unique<TZelParameters>();
    // Groups are listed flat when the document's family has a configuration page of its own.
    ListBuilder builder(pass, build, boardId,
                        FamilyOffers(document.DeviceFamily, &FamilyTraits::OwnConfigurationPage));
    std::vector<std::string> path;
    builder.Fill(mask->Parameters.get(),
                 document.Parameters ? document.Parameters->Child.get() : nullptr,
                 *build.Parameters, std::nullopt, {}, path);

    // These values are read from the rebuilt tree, so a parameter that is new in the document
    // yields its default.
    build.SystemId = GroupMemberValue(build.Parameters.get(), "SYSCFG", "SYSID").value_or("");
    build.DataSendDelay = GroupMemberValue(build.Parameters.get(), "HARDWARE", "DSTD");
    const int family = document.DeviceFamily;
    // Logging is available when the family logs without an SD card or when "SDCARD" parses to a
    // non-zero integer: "1" counts, while "0" and "yes" do not.
    build.LoggingAvailable =
        FamilyOffers(family, &FamilyTraits::LogsWithoutSdCard) ||
        IntegerOrZero(
            GroupMemberValue(build.Parameters.get(), "HARDWARE", "SDCARD").value_or("")) != 0;
    // Points into the document's actuators and is only stored here; InstallSystemParameters
    // unlinks it.
    if (!build.LoggingAvailable) build.LogOutputToRemove = FirstLogOutput(document);
    return build;
}

std::string InstallSystemParameters(TZelConfigXml& document, SystemParameterBuild& build) {
    // Nothing is installed or removed when the build did not rebuild.
    if (!build.Rebuilt) return {};
    document.Parameters = std::move(build.Parameters);
    // The pointer is cleared, so a second install with the same build removes nothing more.
    const TZelActuator* output = std::exchange(build.LogOutputToRemove, nullptr);
    if (output == nullptr || !document.Actuators) return {};
    // The name is read before unlinking, because output points into the list being changed.
    std::string shown = output->Name.empty() ? output->Id : output->Name;
    // The node found goes, not the first one that happens to carry its id.
    if (!UnlinkNode(document.Actuators->Child, output)) return {};
    return shown;
}

// An empty path gives null; each id is looked up among the members of the parameter found before
// it.
TZelParameter* FindParameterByPath(const TZelParameters* parameters,
                                   const std::vector<std::string>& path) {
    TZelParameter* found = nullptr;
    for (const std::string& id : path) {
        if (parameters == nullptr) return nullptr;
        found = static_cast<TZelParameter*>(TZelXmlNode::FindById(parameters->Child.get(), id));
        if (found == nullptr) return nullptr;
        parameters = found->Parameters.get();
    }
    return found;
}

// Chain ends as the head of the level holding the last id; an empty path, or any id not found,
// gives both pointers null.
ParameterDefinitionAt FindDefinitionByPath(const TZelDeviceParameters* definitions,
                                           const std::vector<std::string>& path) {
    ParameterDefinitionAt found;
    for (const std::string& id : path) {
        if (definitions == nullptr) return {};
        found.Chain = definitions->Child.get();
        found.Definition =
            static_cast<TZelDeviceParameter*>(TZelXmlNode::FindById(found.Chain, id));
        if (found.Definition == nullptr) return {};
        definitions = found.Definition->Parameters.get();
    }
    return found;
}

std::optional<std::string> GroupMemberValue(const TZelParameters* parameters,
                                            std::string_view groupId, std::string_view memberId) {
    // Only a top-level group is looked in, and the member must be its direct child.
    const TZelParameters* members = MembersOf(parameters, groupId);
    if (members == nullptr) return std::nullopt;
    auto* member =
        static_cast<TZelParameter*>(TZelXmlNode::FindById(members->Child.get(), memberId));
    if (member == nullptr) return std::nullopt;
    return member->Value;
}

}  // namespace zel
