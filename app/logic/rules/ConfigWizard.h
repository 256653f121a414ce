#pragma once
// The configuration menu as a wizard: a step's button is offered only when every earlier step
// validates against the device mask; the first step that fails is marked red and, when the user
// has started it (its list is not empty), its error text is shown once. The rules read the
// document, the mask, the row counts of the pages' lists and the station fields, and return
// every button's state; the page only applies it.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class TZelConfigXml;
class TZelDeviceMask;
class TZelProgramXml;

namespace zel {

enum class WizardStep : int {
    SubstationBTN,
    SensorsBTN,
    ParameterListBTN,
    TagListBTN,
    DataOutputBTN,
    AnalogueOutputBTN,
    ModemBTN,
    DialOutCommunicationBTN,
    AlarmHandlingBTN,
    TimeSyncSettingsBTN,
    AutoUpgradeSettingsBTN,
    PlanDeploymentBTN,
    AdvancedConfigBTN,
    PrintConfigBTN,
    SaveConfigurationBTN,
};
inline constexpr std::size_t WizardStepCount = 15;

// The button's object name ("SensorsBTN").
std::string_view WizardStepName(WizardStep step);

// Plain: not judged in this run; Navy: validates; Red: the step to mend.
enum class StepMark { Plain, Navy, Red };

struct WizardStepState {
    bool Enabled = false;
    StepMark Mark = StepMark::Plain;
};

// The station fields as they stand on the station page.
struct StationFields {
    bool DeviceTypeChosen = false;
    std::string SystemName;
    std::string SystemId;
};

// The rule of the station page's OK button and of the wizard's first step: a device type
// chosen, a system name, and a system id unless the family has none (family 4); blanks alone
// are no name and no id.
bool StationComplete(const StationFields& fields, int family);

struct WizardInput {
    TZelConfigXml* Document = nullptr;
    // What the items are checked against; either may be null.
    TZelDeviceMask* Mask = nullptr;
    // Its use marks are cleared before the sensors are checked.
    TZelProgramXml* Catalogue = nullptr;
    StationFields Station;
    int SensorRows = 0;     // sensors page list
    int ParameterRows = 0;  // chosen parameters (calculations)
    int TagRows = 0;        // tag tree
    int TimeSyncRows = 0;
    int DialOutRows = 0;
    int TcpIpRows = 0;
    int AutoUpgradeRows = 0;
    int DeploymentRows = 0;
};

struct WizardState {
    std::array<WizardStepState, WizardStepCount> Steps{};
    // The failing step's error text, to show once; empty: nothing to show.
    std::string Message;
    bool TcpIpListVisible = false;
    // The station step failed: the station page's OK is disabled.
    bool DisableStationOk = false;
    // The station step passed: the device type can no longer change.
    bool LockDeviceType = false;

    const WizardStepState& operator[](WizardStep step) const {
        return Steps[static_cast<std::size_t>(step)];
    }
    WizardStepState& operator[](WizardStep step) { return Steps[static_cast<std::size_t>(step)]; }
};

// One run of the wizard. The items are checked in place (names refreshed as every check does);
// their outputs are detached for the first checks and always put back.
WizardState UpdateConfigPageButtons(const WizardInput& input);

}  // namespace zel
