// The configuration menu's wizard, the device type and the option board of the station and
// advanced pages, and the system-parameter lists of the configuration pages.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <string>

#include "app/MainForm.h"
#include "app/logic/rows/CatalogueChoices.h"
#include "app/logic/rules/ConfigWizard.h"
#include "app/logic/workflows/EditingFlow.h"
#include "app/logic/rules/StationRules.h"
#include "app/logic/rows/SystemParameterLists.h"
#include "app/pages/ChoiceListsPage.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/ItemList.h"
#include "app/pages/ParameterGroupPage.h"
#include "app/pages/StationPage.h"
#include "app/pages/TagPages.h"
#include "app/pages/TagTables.h"
#include "dialogs/KeyValueList.h"
#include "model/FamilyTraits.h"
#include "model/Globals.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensors.h"
#include "model/ZelSubStation.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

// Returns the nine parameter-group pages. FillSystemParameterLists resets and fills each page
// through this list, so a page missing here would keep the rows of the previous device type.
std::vector<zel::ParameterGroupPage*> TMainForm::ParameterPages() const {
    return {emailPage,      advancedPage, config6912Page, dialinPage,     dialoutPage,
            deploymentPage, alarmPage,    timeSyncPage,   autoUpgradePage};
}

void TMainForm::SelectConfiguredDeviceType() {
    // The Rebuild guard lasts for the whole call, so the DeviceTypeChange below and the list
    // rebuilds it starts all run under it.
    const zel::UnsavedChanges::Rebuild rebuild(unsaved_, ConfigXml);
    // Without a document the index is -1, and it reaches SelectDeviceType unchanged.
    // DeviceTypeChange is then called directly so the pages follow the selection.
    const int index =
        ConfigXml ? zel::ConfiguredDeviceTypeIndex(stationPage->DeviceTypeRefs(), *ConfigXml) : -1;
    stationPage->SelectDeviceType(index);
    DeviceTypeChange();
}

void TMainForm::DeviceTypeChange() {
    // The option boards, the station fields and the data-send delay are cleared first, so each
    // early return below leaves the pages empty instead of showing the previous type.
    advancedPage->FillOptionBoards({}, -1, false);
    stationPage->HideFields();
    stationPage->SetDataSendDelay(std::nullopt);
    const std::optional<zel::DeviceTypeRef> chosen = stationPage->SelectedDeviceType();
    if (!chosen || ConfigXml == nullptr) return;
    // CurrentDeviceType becomes null without a catalogue, or when the catalogue has no mask for
    // the chosen type. Either way OK is refused.
    CurrentDeviceType = ProgramXml ? zel::DeviceMaskOf(*ProgramXml, *chosen) : nullptr;
    const TZelDeviceMask* mask = CurrentDeviceType;
    if (mask == nullptr) {
        stationPage->OfferOk(false);
        return;
    }
    TZelConfigXml& document = *ConfigXml;
    // Only a type the user is choosing goes into the document; a known one stays.
    if (stationPage->DeviceTypeOpen() &&
        !document.SetDeviceType(mask->DeviceType, mask->Major, mask->Minor)) {
        stationPage->OfferOk(false);
        return;
    }
    // The current substation takes the document's family as its protocol only when
    // StationFollowsDocument allows it.
    if (zel::StationFollowsDocument(CurrentSubStation, LinkKind, OperationMode))
        CurrentSubStation->Protocol = document.DeviceFamily;
    const int family = document.DeviceFamily;
    const zel::StationFieldsShown shown = zel::StationFieldsOf(family);
    stationPage->ShowFields(shown.VersionAndName, shown.SystemId, document.SystemNameSize,
                            document.SystemIdSize, shown.TextsRepeated);
    stationPage->SetVersion(zel::VersionText(document.Major, document.Minor));
    stationPage->SetSystemName(document.Name);
    editing_->SystemNameChange();

    const std::vector<zel::CatalogueChoice> boards = zel::OptionBoardChoices(mask);
    // The board list, the document's current board and the visibility rule all come from the
    // mask's choices. Visibility also depends on how many boards there are, the family and whether
    // the type is still open.
    advancedPage->FillOptionBoards(boards, zel::OptionBoardIndex(boards, document),
                                   zel::OptionBoardVisible(static_cast<int>(boards.size()), family,
                                                           stationPage->DeviceTypeOpen()));
    // Stores the selected board and rebuilds the parameter, sensor and output lists, so a type
    // change refills every list.
    OptionBoardChange();

    // OK is offered when the family has its own configuration page or the station entries are
    // complete for the family. This statement only turns OK on.
    if (zel::FamilyOffers(family, &zel::FamilyTraits::OwnConfigurationPage) ||
        zel::StationComplete({true, document.Name, stationPage->SystemIdText()}, family))
        stationPage->OfferOk(true);
}

void TMainForm::OptionBoardChange() {
    // With no board selected, StoreOptionBoard receives null. The lists are then filled in order:
    // system parameters, sensors, outputs.
    if (ConfigXml == nullptr) return;
    const std::optional<zel::CatalogueChoice> board = advancedPage->SelectedOptionBoard();
    zel::StoreOptionBoard(*ConfigXml, board ? &*board : nullptr);
    FillSystemParameterLists();
    FillSensorLists();
    FillOutputLists();
}

void TMainForm::FillSystemParameterLists() {
    // All nine pages are reset before the document check, so without a document, or without a
    // rebuilt build, they stay empty.
    const zel::UnsavedChanges::Rebuild rebuild(unsaved_, ConfigXml);
    for (zel::ParameterGroupPage* page : ParameterPages()) page->ResetModels();
    if (ConfigXml == nullptr) return;
    zel::SystemParameterBuild build =
        zel::BuildSystemParameters(*ConfigXml, CurrentDeviceType, ProgramXml);
    if (!build.Rebuilt) return;
    // Returns the names it dropped. When there are any, they fill the LOG_OUTPUT_REMOVED warning,
    // which is shown after the pages, the station id, the delay and LoggingAvailable are updated.
    const std::string removed = zel::InstallSystemParameters(*ConfigXml, build);
    for (zel::ParameterGroupPage* page : ParameterPages()) page->ShowLists(build);
    stationPage->SetSystemId(build.SystemId);
    stationPage->SetDataSendDelay(build.DataSendDelay);
    LoggingAvailable = build.LoggingAvailable;
    if (!removed.empty())
        ShowMessage(zel::FormatText(zel::Text("LOG_OUTPUT_REMOVED"), {removed}),
                    zel::MessageBoxes::Kind::Warning);
}

void TMainForm::UpdateConfigPageButtons() {
    const zel::UnsavedChanges::Rebuild rebuild(unsaved_, ConfigXml);
    // Gathers the station entries and the row counts of the sensor, parameter and tag pages and
    // the five parameter lists for the wizard rule.
    zel::WizardInput input;
    input.Document = ConfigXml;
    input.Mask = CurrentDeviceType;
    input.Catalogue = ProgramXml;
    input.Station = {stationPage->SelectedDeviceType().has_value(), stationPage->SystemNameText(),
                     stationPage->SystemIdText()};
    input.SensorRows = sensorsPage->ChosenCount();
    input.ParameterRows = parameterPage->ChosenCount();
    input.TagRows = tagPage->RowCount();
    const auto rows = [&](zel::ParameterGroupPage* page, zel::ParameterListId list) {
        return page->RowCount(list);
    };
    using enum zel::ParameterListId;
    input.TimeSyncRows = rows(timeSyncPage, TimeSyncSettingsList);
    input.DialOutRows = rows(dialoutPage, DialOutSettingsList);
    input.TcpIpRows = rows(emailPage, TCPIPSettingsList);
    input.AutoUpgradeRows = rows(autoUpgradePage, AutoUpgradeSettingsList);
    input.DeploymentRows = rows(deploymentPage, DeploymentList);

    // One state drives the wizard on both the configuration and the modem pages. This function can
    // only disable the station OK and lock the device type; it does not reverse either.
    const zel::WizardState state = zel::UpdateConfigPageButtons(input);
    configPage->ShowWizard(state);
    modemPage->ShowWizard(state);
    emailPage->ShowList(TCPIPSettingsList, state.TcpIpListVisible);
    if (state.DisableStationOk) stationPage->OfferOk(false);
    if (state.LockDeviceType) stationPage->LockDeviceType();
    if (!state.Message.empty()) ShowMessage(state.Message, zel::MessageBoxes::Kind::Warning);
}
