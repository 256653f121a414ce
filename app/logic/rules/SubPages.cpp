/*
 * The sub-pages of the configuration and modem menus are described in one constant table, which is
 * read through SubPages and SubPageOf. The rest of the file holds the gate rules of the advanced
 * page and the clean-up run before the configuration is left. RemoveSensorsWithoutOutputs edits
 * the document's sensor lists in place by relinking their owning pointers.
 */
#include "app/logic/rules/SubPages.h"

#include <array>
#include <memory>

#include "model/FamilyTraits.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"
#include "ui/logic/MainGlobals.h"

namespace zel {

namespace {

using enum PageId;
using Ok = SubPageOk;
using Cancel = SubPageCancel;

// The order of the rows is the order SubPages returns. Pages reached from the configuration menu
// use level 1 and return to configPage. The e-mail and dial-in/out pages use level 2 and return to
// modemPage, and only the advanced page is gated.
constexpr std::array<SubPage, 15> kSubPages = {{
    {sensorsPage, "SensorsBTN", 1, Ok::Refresh, Cancel::Restore, configPage, false},
    {stationPage, "SubstationBTN", 1, Ok::Station, Cancel::Station, configPage, false},
    {dataOutputPage, "DataOutputBTN", 1, Ok::Refresh, Cancel::Restore, configPage, false},
    {analogOutputPage, "AnalogueOutputBTN", 1, Ok::Refresh, Cancel::Restore, configPage, false},
    {parameterPage, "ParameterListBTN", 1, Ok::Parameters, Cancel::Restore, configPage, false},
    {tagPage, "TagListBTN", 1, Ok::Refresh, Cancel::Restore, configPage, false},
    {alarmPage, "AlarmHandlingBTN", 1, Ok::Refresh, Cancel::Restore, configPage, false},
    {deploymentPage, "PlanDeploymentBTN", 1, Ok::Refresh, Cancel::Restore, configPage, false},
    {timeSyncPage, "TimeSyncSettingsBTN", 1, Ok::NoRefresh, Cancel::Restore, configPage, false},
    {autoUpgradePage, "AutoUpgradeSettingsBTN", 1, Ok::NoRefresh, Cancel::Restore, configPage,
     false},
    {modemPage, "ModemBTN", 1, Ok::Modem, Cancel::ClearProvider, configPage, false},
    {advancedPage, "AdvancedConfigBTN", 1, Ok::SystemParameters, Cancel::Restore, configPage, true},
    {emailPage, "EmailFTPBTN", 2, Ok::NoRefresh, Cancel::Restore, modemPage, false},
    {dialinPage, "DialInCommunicationBTN", 2, Ok::NoRefresh, Cancel::Restore, modemPage, false},
    {dialoutPage, "DialOutCommunicationBTN", 2, Ok::NoRefresh, Cancel::Restore, modemPage, false},
}};

// A node that is not a sensor never counts. A sensor counts when it has no outputs list, or when
// that list has no first child.
bool LacksOutputs(const TZelXmlNode& node) {
    const auto* sensor = dynamic_cast<const TZelSensor*>(&node);
    return sensor != nullptr && !(sensor->Outputs && sensor->Outputs->Child);
}

}  // namespace

std::span<const SubPage> SubPages() { return kSubPages; }

// This is a linear scan of 15 rows. The returned pointer refers to the static table and stays
// valid for the whole run.
const SubPage* SubPageOf(PageId page) {
    for (const SubPage& row : kSubPages) {
        if (row.Page == page) return &row;
    }
    return nullptr;
}

bool AdvancedPageAsksPassword(int deviceFamily, int accessLevel) {
    // The password is asked only at access level 0, and never for families that open the advanced
    // page freely.
    return !FamilyOffers(deviceFamily, &FamilyTraits::OpenAdvancedPage) && accessLevel == 0;
}

SystemInfoListState SystemInfoListFor(int deviceFamily, int accessLevel, bool hasSystemInfo,
                                      int operationMode) {
    SystemInfoListState state;
    state.Enabled =
        !FamilyOffers(deviceFamily, &FamilyTraits::OpenAdvancedPage) && accessLevel == 2;
    // Without a "SYSINFO" group the list is always hidden; it is also hidden when read-only in
    // mode omWriteConfiguration.
    state.Visible = hasSystemInfo && !(!state.Enabled && operationMode == omWriteConfiguration);
    return state;
}

int RemoveSensorsWithoutOutputs(TZelConfigXml& document) {
    int removed = 0;
    // The loop walks the Sensors node and its siblings, and clears the child list of each one that
    // is a container.
    for (TZelXmlNode* node = document.Sensors.get(); node != nullptr; node = node->Next.get()) {
        auto* list = dynamic_cast<TZelXmlContainer*>(node);
        if (list == nullptr) continue;
        // `link` points at the owning pointer, not at the node, so a removal relinks without
        // keeping track of the previous node.
        std::unique_ptr<TZelXmlNode>* link = &list->Child;
        while (*link) {
            if (!LacksOutputs(**link)) {
                link = &(*link)->Next;
                continue;
            }
            // The sensor is moved out first so that its Next can be spliced into the gap. The
            // sensor is freed when `gone` leaves scope, and `link` stays in place to test the node
            // that follows.
            std::unique_ptr<TZelXmlNode> gone = std::move(*link);
            *link = std::move(gone->Next);
            ++removed;
        }
    }
    return removed;
}

}  // namespace zel
