#pragma once
// The configuration's system parameters rebuilt from the device mask's definitions and shown
// group by group in twelve two-column lists spread over the configuration pages. The builder
// works on the document's parameter tree without changing it; the caller installs the result
// with InstallSystemParameters.
//
//     zel::SystemParameterBuild build = zel::BuildSystemParameters(document, mask, catalogue);
//     zel::InstallSystemParameters(document, build);

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TZelActuator;
class TZelConfigXml;
class TZelDeviceMask;
class TZelDeviceParameter;
class TZelDeviceParameters;
class TZelParameter;
class TZelParameters;
class TZelProgramXml;
class TZelXmlNode;

namespace zel {

enum class ParameterListId : int {
    SysCfgParameterList,
    SysInfoParameterList,
    SysCfg6912List,
    GPRSSettingsList,
    EmailFTPSettingsList,
    TCPIPSettingsList,
    DialInSettingsList,
    DialOutSettingsList,
    DeploymentList,
    AlarmSettingsList,
    TimeSyncSettingsList,
    AutoUpgradeSettingsList,
};
inline constexpr std::size_t ParameterListCount = 12;

// The object name of a list ("SysCfgParameterList").
std::string_view ParameterListName(ParameterListId list);

// Put before the key of each member of a group shown under a heading row.
inline constexpr std::string_view kHeadingIndent = "\u00B7   ";

struct ParameterGroupRow {
    std::string Key;    // heading indents, then the parameter's name
    std::string Value;  // the shown value (secrets masked, a failure note after it); "" for a
                        // heading
    bool Heading = false;
    bool ReadOnly = false;
    // Ids from the top level down to the parameter, to find it again in the document.
    std::vector<std::string> Path;
};

using ParameterGroupRows = std::vector<ParameterGroupRow>;

struct SystemParameterBuild {
    // False without a device mask or its parameter definitions: the lists are empty and the
    // document keeps its parameters.
    bool Rebuilt = false;
    // The document's new parameter list (installed by InstallSystemParameters).
    std::unique_ptr<TZelParameters> Parameters;
    std::array<ParameterGroupRows, ParameterListCount> Lists;
    // "SYSCFG"/"SYSID"; empty when there is none.
    std::string SystemId;
    // "HARDWARE"/"DSTD"; none: the send-delay field is hidden.
    std::optional<std::string> DataSendDelay;
    bool LoggingAvailable = true;
    // The "log" data output that can no longer log, the very node (another one may share its
    // id); null: none to remove. Valid until the document changes: install right after.
    const TZelActuator* LogOutputToRemove = nullptr;

    const ParameterGroupRows& List(ParameterListId list) const {
        return Lists[static_cast<std::size_t>(list)];
    }
};

// Rebuilds the parameter tree of `document` from the mask's definitions (kept values by id, new
// parameters at their defaults, parameters the definitions or the option board exclude
// dropped) and the rows of every list, the rows' checks run as one validation pass against
// `mask` and `catalogue`. Either may be null.
SystemParameterBuild BuildSystemParameters(const TZelConfigXml& document,
                                           const TZelDeviceMask* mask,
                                           const TZelProgramXml* catalogue);

// Puts the new parameter list into the document and removes the data output the build names.
// Returns the name of the removed data output (its id when it has no name); empty when none.
std::string InstallSystemParameters(TZelConfigXml& document, SystemParameterBuild& build);

// The parameter a row's path names; null when there is none.
TZelParameter* FindParameterByPath(const TZelParameters* parameters,
                                   const std::vector<std::string>& path);

// The definition of the parameter at `path` among the mask's parameter definitions, with the
// head of the chain that holds it (the parameter's check runs against that chain); nulls when
// the path leads nowhere.
struct ParameterDefinitionAt {
    TZelDeviceParameter* Definition = nullptr;
    TZelXmlNode* Chain = nullptr;
};
ParameterDefinitionAt FindDefinitionByPath(const TZelDeviceParameters* definitions,
                                           const std::vector<std::string>& path);

// The value of the member `memberId` of the top-level group `groupId`; none when either is
// missing.
std::optional<std::string> GroupMemberValue(const TZelParameters* parameters,
                                            std::string_view groupId, std::string_view memberId);

}  // namespace zel
