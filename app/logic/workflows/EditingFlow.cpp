/*
 * Turns the configuration pages' clicks into edits of the window's document. Each handler finds
 * the chosen row's item again through a lookup helper, then applies a rule. It runs a view dialog
 * and refreshes the affected lists. All handlers share the view, the configuration slots
 * (document, mask, catalogue) and the operation slots. An existing item is edited under snapshot
 * ItemSnapshot and restored when refused. A new item is built inside a validation pass and
 * checked; its dialog opens only when the check fails, and refusing the dialog removes or undoes
 * the item.
 */
#include "app/logic/workflows/EditingFlow.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/logic/rules/ItemEditing.h"
#include "app/logic/rules/Navigation.h"
#include "app/logic/rules/NewItems.h"
#include "app/logic/rules/StationRules.h"
#include "app/logic/rules/SubPages.h"
#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/KeyValueRows.h"
#include "dialogs/logic/TagItems.h"
#include "model/FamilyTraits.h"
#include "model/ValidationPass.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelCalculation.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelInternalOutput.h"
#include "model/ZelInternalOutputDriver.h"
#include "model/ZelParameter.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelProvider.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "model/ZelSubStation.h"
#include "platform/Text.h"

namespace zel {
namespace {

// Compared with a driver's or calculation's Type to send averaging calculations to their own
// dialog instead of the general calculation dialog.
constexpr std::string_view kAveragingType = "middle";
// Id searched for among the document's parameters; whether it is found decides the hasSystemInfo
// input of the advanced page's list state.
constexpr const char* kSystemInfoGroup = "SYSINFO";

// Gives kNoFamily for a null document, so family rules can be asked without the caller checking
// for the document first.
int DocumentFamily(const TZelConfigXml* document) {
    return document ? document->DeviceFamily : kNoFamily;
}

// The configured sensor of a sensor-list row; null when it has gone.
TZelSensor* SensorOf(TZelConfigXml* document, const SensorRow* row) {
    // Either pointer null gives null; the lookup takes both the row's position and its sensor id.
    if (row == nullptr || document == nullptr) return nullptr;
    return static_cast<TZelSensor*>(
        NodeAt(FirstListItem(document->Sensors.get()), row->Position, row->SensorId));
}

// A chosen value in use, resolved: a sensor output or a calculation output.
struct ChosenValue {
    // A copy of the row's entry, so its Label can still be read while the dialog runs.
    TParameterListEntry Entry;
    // ValueOf fills exactly one of Sensor and Calculation; callers that find Sensor null treat
    // Calculation as set.
    TZelSensor* Sensor = nullptr;
    TZelCalculation* Calculation = nullptr;
    // Always non-null in a value ValueOf returns.
    TZelInternalOutput* Output = nullptr;
};

// Gives nullopt when the entry or document is null, or when Resolve finds no owner or no output.
// Otherwise a kSensorEntry entry fills Sensor and any other kind fills Calculation.
std::optional<ChosenValue> ValueOf(TZelConfigXml* document, const TZelDeviceMask* mask,
                                   const TParameterListEntry* entry) {
    if (entry == nullptr || document == nullptr) return std::nullopt;
    ChosenValue value{*entry};
    // The mask may be null; it is passed on as is.
    const ResolvedEntry found = Resolve(*entry, *document, mask);
    if (found.Owner == nullptr || found.Output == nullptr) return std::nullopt;
    if (entry->Kind == kSensorEntry)
        value.Sensor = static_cast<TZelSensor*>(found.Owner);
    else
        value.Calculation = static_cast<TZelCalculation*>(found.Owner);
    // The output is cast to TZelInternalOutput for both kinds of owner.
    value.Output = static_cast<TZelInternalOutput*>(found.Output);
    return value;
}

// Same lookup as SensorOf, run over the actuator list with the row's actuator id.
TZelActuator* DataOutputOf(TZelConfigXml* document, const DataOutputRow* row) {
    if (row == nullptr || document == nullptr) return nullptr;
    return static_cast<TZelActuator*>(
        NodeAt(FirstListItem(document->Actuators.get()), row->Position, row->ActuatorId));
}

// The chosen analog output: the analog data output and the output of the row's id.
struct ChosenAnalog {
    // The document's analog data output, as AnalogDataOutputOf finds it.
    TZelActuator* DataOutput = nullptr;
    // Null when the data output has no output with the row's input id.
    TZelActuatorOutput* Output = nullptr;
};

// Only the document's analog data output counts: a row whose ActuatorId differs from that output's
// Id gives nullopt. The output found by the row's InputId may still be null.
std::optional<ChosenAnalog> AnalogOutputOf(TZelConfigXml* document, const AnalogOutputRow* row) {
    if (row == nullptr || document == nullptr) return std::nullopt;
    TZelActuator* dataOutput = AnalogDataOutputOf(*document);
    // No analog data output in the document, or one with another id, ends the lookup.
    if (dataOutput == nullptr || dataOutput->Id != row->ActuatorId) return std::nullopt;
    auto* output = static_cast<TZelActuatorOutput*>(
        TZelXmlNode::FindById(FirstListItem(dataOutput->Outputs.get()), row->InputId));
    return ChosenAnalog{dataOutput, output};
}

// The parameter behind a list row and its definition, when the row may be edited: not a
// heading, not read-only.
struct EditableParameter {
    // The document's parameter at the row's path.
    TZelParameter* Parameter = nullptr;
    // The mask's definition at the same path, with the definition chain passed on to the parameter
    // dialog.
    ParameterDefinitionAt At;
};

// Unlike ValueOf, this also needs the mask, because the definition comes from it. A missing
// parameter or missing definition gives nullopt.
std::optional<EditableParameter> EditableAt(TZelConfigXml* document, const TZelDeviceMask* mask,
                                           const ParameterGroupRow* shown) {
    if (shown == nullptr || document == nullptr || mask == nullptr)
        return std::nullopt;
    EditableParameter editable;
    editable.Parameter = FindParameterByPath(document->Parameters.get(), shown->Path);
    editable.At = FindDefinitionByPath(mask->Parameters.get(), shown->Path);
    const TZelDeviceParameter* definition = editable.At.Definition;
    if (editable.Parameter == nullptr || definition == nullptr) return std::nullopt;
    // Group definitions are the list's headings and cannot be edited; read-only definitions cannot
    // be edited either.
    if (definition->Type == "group" || definition->ReadOnly) return std::nullopt;
    return editable;
}

}  // namespace

// Takes and restores the same level, ItemSnapshot. A failed snapshot returns false before the
// dialog runs.
template <class Dialog>
bool EditingFlow::EditUnderSnapshot(Dialog dialog) {
    if (!view_.TakeSnapshot(ItemSnapshot)) return false;
    // The view's dialog is gone when it returns: it never sees the items a restore replaces.
    const bool accepted = dialog();
    // Only a refused dialog restores. An accepted edit stays, and the snapshot is not otherwise
    // released here.
    if (!accepted) view_.RestoreSnapshot(ItemSnapshot);
    return accepted;
}

// Short-circuits: the dialog runs only when the item was not valid as created.
template <class Dialog>
bool EditingFlow::NewItemAccepted(bool validAsCreated, Dialog dialog) {
    return validAsCreated || dialog();
}

// Only the dialog's Accepted flag counts here; its Removed flag matters only for a new averaging
// calculation in AddParametersBtnClick.
bool EditingFlow::EditAveraging(TZelCalculation& calculation) {
    return EditUnderSnapshot([&] { return view_.EditAveraging(calculation).Accepted; });
}

// Every caller reaches this after checking Document() or after a lookup that already needs the
// document.
ValidationPass EditingFlow::CheckPass() const {
    return ValidationPass(*Document(), Mask(), configuration_.Catalogue.get());
}

// The pass is never used by name. Build runs while the pass exists, and the pass ends when this
// returns.
template <class Build>
auto EditingFlow::BuiltInPass(Build build) const {
    const ValidationPass pass = CheckPass();
    return build();
}

// ---- The sub-pages ----

void EditingFlow::ShowSubPage(PageId page, int level) {
    // A failed snapshot leaves the current page showing.
    if (!view_.TakeSnapshot(level)) return;
    view_.ShowPage(page);
}

// An unknown page does nothing. A gated row goes to AdvancedConfigBTNClick, which applies the
// access check and shows the advanced page with that page's own level.
void EditingFlow::EnterSubPage(PageId page) {
    const SubPage* row = SubPageOf(page);
    if (row == nullptr) return;
    if (row->Gated) {
        AdvancedConfigBTNClick();
        return;
    }
    ShowSubPage(page, row->Level);
}

void EditingFlow::AcceptSubPage(PageId page) {
    const SubPage* row = SubPageOf(page);
    if (row == nullptr) return;
    // Station and Parameters rows hand over entirely to their own handlers, which choose the next
    // page. Modem and SystemParameters rows first clear or refill, then fall through to the parent
    // page.
    switch (row->Ok) {
        case SubPageOk::Station:
            StationOKBTNClick();
            return;
        case SubPageOk::Parameters:
            ParametersOKBTNlick();
            return;
        case SubPageOk::Modem:
            view_.ClearProvider();
            break;
        case SubPageOk::SystemParameters:
            view_.FillSystemParameterLists();
            break;
        case SubPageOk::Refresh:
        case SubPageOk::NoRefresh:
            break;
    }
    view_.ShowPage(row->Parent);
    // NoRefresh still shows the parent page; it skips only the button update.
    if (row->Ok != SubPageOk::NoRefresh) view_.UpdateConfigPageButtons();
}

void EditingFlow::CancelSubPage(PageId page) {
    const SubPage* row = SubPageOf(page);
    if (row == nullptr) return;
    // The station row's cancel may go to the load page instead of the parent, so it has its own
    // handler.
    if (row->Cancel == SubPageCancel::Station) {
        StationCancelBTNClick(*row);
        return;
    }
    // The provider is cleared before the snapshot is restored.
    if (row->Cancel == SubPageCancel::ClearProvider) view_.ClearProvider();
    view_.RestoreSnapshot(row->Level);
    view_.ShowPage(row->Parent);
}

// Each check must pass before the page is left. A refused delay keeps the page showing with the
// refusal. Families with their own configuration page have the system name derived from the system
// id and pushed through SystemNameChange, so the document, the station and the caption all agree.
void EditingFlow::StationOKBTNClick() {
    const StationPageFields station = view_.StationPage();
    if (station.AsksDataSendDelay) {
        // Checked only when the page asks for the delay; an empty refusal means the value is
        // accepted.
        const std::string refusal = DataSendDelayRefusal(Mask(), station.DataSendDelay);
        if (!refusal.empty()) {
            view_.Refuse(refusal);
            return;
        }
    }
    view_.FillSystemParameterLists();
    if (Document() && FamilyOffers(Document()->DeviceFamily, &FamilyTraits::OwnConfigurationPage)) {
        view_.SetSystemName(
            NamedAfterSystemId(Document()->DeviceFamily, view_.StationPage().Fields.SystemId));
        SystemNameChange();
    }
    // The menu page depends on the family, and on kNoFamily without a document.
    view_.ShowPage(ConfigMenuPage(DocumentFamily(Document())));
    view_.UpdateConfigPageButtons();
}

void EditingFlow::StationCancelBTNClick(const SubPage& station) {
    // The type is still to be chosen (an empty configuration): back to the load page as it is.
    if (view_.StationPage().DeviceTypeOpen) {
        view_.ShowPage(PageId::loadPage);
        return;
    }
    view_.RestoreSnapshot(station.Level);
    view_.ShowPage(station.Parent);
}

void EditingFlow::ParametersOKBTNlick() {
    // Sensors left without outputs are removed before the sensor lists are rebuilt, so the lists
    // never show them.
    if (Document()) RemoveSensorsWithoutOutputs(*Document());
    view_.FillSensorLists();
    view_.ShowPage(PageId::configPage);
    view_.UpdateConfigPageButtons();
}

void EditingFlow::AdvancedConfigBTNClick() {
    if (Document() == nullptr) return;
    const int family = Document()->DeviceFamily;
    // Where the family and access level require it, a refused access prompt stops here with
    // nothing shown.
    if (AdvancedPageAsksPassword(family, operation_.AccessLevel) && !view_.AskAccessLevel()) return;
    // Searched from the first child of the document's parameters; a document without parameters
    // counts as having no system information.
    const bool hasSystemInfo =
        Document()->Parameters &&
        TZelXmlNode::FindById(Document()->Parameters->Child.get(), kSystemInfoGroup) != nullptr;
    const SystemInfoListState state =
        SystemInfoListFor(family, operation_.AccessLevel, hasSystemInfo, operation_.Mode);
    view_.ShowSystemInfoList(state.Enabled, state.Visible);
    const SubPage* row = SubPageOf(PageId::advancedPage);
    // Without an advanced-page row the list state is set but no page is shown.
    if (row != nullptr) ShowSubPage(PageId::advancedPage, row->Level);
}

// ---- The station page ----

void EditingFlow::ApplyStationButtonRule() {
    // Recomputed after each field change, from the page's current fields and the document's
    // family.
    view_.OfferStationOk(StationComplete(view_.StationPage().Fields, DocumentFamily(Document())));
}

void EditingFlow::SystemNameChange() {
    const std::string name = view_.StationPage().Fields.SystemName;
    if (Document() != nullptr) Document()->Name = name;
    // The remembered substation takes the name only when the link choice says it follows the
    // document.
    if (StationFollowsDocument(operation_.Station, operation_.LinkKind, operation_.Mode))
        operation_.Station->Name = name;
    view_.SetStationCaption(name);
    ApplyStationButtonRule();
}

void EditingFlow::SystemIdChange() {
    // Only stores the id; the system name is derived from it at the station OK and in the ZEL-6912
    // list.
    if (Document() != nullptr)
        StoreSystemId(Document()->Parameters.get(), view_.StationPage().Fields.SystemId);
    ApplyStationButtonRule();
}

void EditingFlow::DataSendDelayChange() {
    const std::string text = view_.StationPage().DataSendDelay;
    // Text with a refusal is neither stored nor reported here; the page's OK reports it.
    if (Document() != nullptr && DataSendDelayRefusal(Mask(), text).empty())
        StoreDataSendDelay(Document()->Parameters.get(), text);
}

void EditingFlow::ProviderCBChange(const std::string& providerId) {
    const TZelProgramXml* catalogue = configuration_.Catalogue.get();
    // No catalogue or an empty id gives a null provider.
    const TZelProvider* provider = catalogue != nullptr && !providerId.empty()
                                       ? FindListItem(catalogue->Providers.get(), providerId)
                                       : nullptr;
    // Only a provider with presets asks the question.
    if (!ProviderHasPresets(provider)) return;
    // Answering No clears the choice and leaves the document unchanged.
    if (!view_.AskYesNo(Text("LOAD_PROVIDER_DEFAULTS"))) {
        view_.ClearProvider();
        return;
    }
    // The configured device type is selected again only when the presets were applied.
    if (Document() != nullptr && ApplyProviderPresets(Document()->Parameters.get(), *provider))
        view_.SelectConfiguredDeviceType();
}

// ---- Sensors ----

void EditingFlow::AddSensorBtnClick(const CatalogueChoice* choice) {
    if (choice == nullptr || Document() == nullptr || Mask() == nullptr) return;
    const TZelSensorDriver* driver = Mask()->FindSensorDriver(choice->Id);
    if (driver == nullptr) return;
    // Made valid: free terminals and unused names, or not added at all.
    TZelSensor* added = nullptr;
    // When the sensor cannot be placed, `added` stays null and the refusal is shown.
    const std::string refusal = AddNewSensor(*Document(), *Mask(), *driver, added);
    if (added == nullptr) {
        view_.Refuse(refusal);
        return;
    }
    TZelSensor& sensor = *added;
    bool readParameters = false;
    // The new sensor is checked with its multi-input flag false, whereas SensorListClick passes
    // whether it has more than one input.
    if (!NewItemAccepted(CheckSensor(CheckPass(), sensor, false).Ok,
                         [&] { return view_.EditSensor(sensor, readParameters); })) {
        // The sensor is already in the document, so a refused dialog takes it out again.
        RemoveSensor(*Document(), sensor);
        return;
    }
    // The probe starts only after an accepted dialog in which the user asked to read parameters.
    if (readParameters) view_.StartSensorProbe(sensor.Id);
    view_.FillSensorLists();
}

void EditingFlow::ChangeSensorBtnClick(const SensorRow* row, bool changeOffered) {
    if (!changeOffered) return;
    TZelSensor* sensor = SensorOf(Document(), row);
    if (sensor == nullptr) return;
    // The id is copied before the dialog, so the probe uses the id the sensor had when chosen.
    const std::string sensorId = sensor->Id;
    bool readParameters = false;
    if (!EditUnderSnapshot([&] { return view_.EditSensor(*sensor, readParameters); })) return;
    if (readParameters) view_.StartSensorProbe(sensorId);
    view_.FillSensorLists();
}

void EditingFlow::SensorListClick(const SensorRow* row) {
    TZelSensor* sensor = SensorOf(Document(), row);
    if (sensor == nullptr) return;
    int inputs = 0;
    // Counts the sensor's inputs; more than one is passed to the check as a flag.
    for ([[maybe_unused]] const TZelSensorInput& input : ListItems(sensor->Inputs.get())) ++inputs;
    view_.OfferChange(PageId::sensorsPage,
                      CheckSensor(CheckPass(), *sensor, inputs > 1).ChangeEnabled());
}

void EditingFlow::RemoveSensorBtnClick(const SensorRow* row) {
    TZelSensor* sensor = SensorOf(Document(), row);
    if (sensor == nullptr) return;
    // A refusal is shown, but both lists are refreshed either way.
    const RemovalOutcome outcome = RemoveSensorWithOutputs(*Document(), *sensor);
    if (!outcome.Removed) view_.Refuse(outcome.Refusal);
    view_.FillSensorLists();
    view_.FillOutputLists();
}

// ---- Values ----

void EditingFlow::AddParametersBtnClick(const TParameterListEntry* chosen) {
    if (chosen == nullptr || Document() == nullptr) return;
    const TParameterListEntry entry = *chosen;
    const ResolvedEntry found = Resolve(entry, *Document(), Mask());
    // A sensor entry adds a further output to a sensor already there, without a dialog.
    if (entry.Kind == kSensorEntry) {
        // An output whose sensor has gone adds nothing; the lists are refreshed all the same.
        std::string refusal;
        if (found.Owner != nullptr && found.Output != nullptr && Mask() != nullptr)
            refusal = AddNewSensorOutput(*Document(), *Mask(),
                                         static_cast<TZelSensor&>(*found.Owner),
                                         static_cast<TZelInternalOutputDriver&>(*found.Output));
        if (!refusal.empty()) view_.Refuse(refusal);
        view_.FillTagLists();
        return;
    }
    // Any other entry's owner is the calculation driver.
    const auto* driver = static_cast<const TZelCalculationDriver*>(found.Owner);
    if (driver == nullptr) return;
    // An averaging calculation already there is edited. A new one goes into the document at once
    // and always opens its dialog.
    if (driver->Type == kAveragingType) {
        TZelCalculation* existing = CalculationOfDriver(*Document(), driver->Id);
        if (existing == nullptr) {
            TZelCalculation& made = AppendCalculation(
                *Document(), BuiltInPass([&] { return CalculationFromDriver(*driver, false); }));
            const EditingView::AveragingEdit edit = view_.EditAveraging(made);
            if (!edit.Accepted) {
                // When the dialog reports that it removed the calculation itself, it is not
                // removed a second time here.
                if (!edit.Removed) RemoveCalculation(*Document(), made);
                return;
            }
        } else if (!EditAveraging(*existing)) {
            return;
        }
        view_.FillTagLists();
        return;
    }
    if (found.Output == nullptr) return;
    auto output = OutputFromDefinition(static_cast<TZelInternalOutputDriver&>(*found.Output));
    // The output is named before it is placed, whether into an existing calculation or a new one.
    GiveUnusedNames(*Document(), *output);
    // One calculation per driver: a further output of the driver extends it.
    if (TZelCalculation* existing = CalculationOfDriver(*Document(), driver->Id)) {
        InsertOutput(*existing, std::move(output));
        view_.FillTagLists();
        return;
    }
    std::unique_ptr<TZelCalculation> calculation =
        BuiltInPass([&] { return CalculationFromDriver(*driver, true); });
    // A difference of a value with itself is shown first, as an invalid calculation is.
    const bool valid =
        CheckCalculation(CheckPass(), *calculation).Ok && !DifferenceOfOneValue(*calculation);
    InsertOutput(*calculation, std::move(output));
    // Outside the document and without id until accepted.
    if (!NewItemAccepted(valid, [&] { return view_.EditCalculation(*calculation); })) return;
    AppendCalculation(*Document(), std::move(calculation));
    view_.FillTagLists();
}

void EditingFlow::ChangeCalculationBtnClick(const TParameterListEntry* chosen, bool changeOffered) {
    if (!changeOffered) return;
    const std::optional<ChosenValue> value = ValueOf(Document(), Mask(), chosen);
    if (!value) return;
    bool accepted = false;
    if (value->Sensor != nullptr) {
        // Of a sensor's values only the analog ones have settings of their own.
        if (AnalogInputOf(*value->Sensor, value->Output->Id) == nullptr) return;
        accepted = EditUnderSnapshot([&] {
            return view_.EditAnalogSettings(value->Entry.Label, *value->Sensor, *value->Output);
        });
    } else if (value->Calculation->Type == kAveragingType) {
        accepted = EditAveraging(*value->Calculation);
    } else {
        accepted = EditUnderSnapshot([&] { return view_.EditCalculation(*value->Calculation); });
    }
    if (accepted) view_.FillTagLists();
}

void EditingFlow::ParameterListClick(const TParameterListEntry* chosen) {
    const std::optional<ChosenValue> value = ValueOf(Document(), Mask(), chosen);
    if (!value) return;
    if (value->Sensor != nullptr) {
        bool offered = false;
        // When the check gives nothing, the change button stays off.
        if (const auto check = CheckAnalogInput(CheckPass(), *value->Sensor, value->Output->Id))
            offered = check->ChangeEnabled();
        view_.OfferChange(PageId::parameterPage, offered);
        return;
    }
    view_.OfferChange(PageId::parameterPage,
                      CheckCalculation(CheckPass(), *value->Calculation).ChangeEnabled());
}

void EditingFlow::RemoveParametersBtnClick(const TParameterListEntry* chosen) {
    const std::optional<ChosenValue> value = ValueOf(Document(), Mask(), chosen);
    if (!value) return;
    // An averaging calculation is removed through its dialog, never through RemoveValue.
    if (value->Calculation != nullptr && value->Calculation->Type == kAveragingType) {
        // The averaging dialog removes its outputs itself.
        if (EditAveraging(*value->Calculation)) view_.FillTagLists();
        return;
    }
    const RemovalOutcome outcome =
        RemoveValue(*Document(), value->Sensor, value->Calculation, *value->Output);
    // A refused removal shows why and refreshes nothing.
    if (!outcome.Removed) {
        view_.Refuse(outcome.Refusal);
        return;
    }
    view_.FillTagLists();
    view_.FillOutputLists();
}

// ---- Tags and parameter rows ----

void EditingFlow::TagListDblClick(const std::vector<TagRow>& rows, int row, int column) {
    // The row index is bounds-checked here; the column is left to GroupOfTagColumn.
    if (row < 0 || row >= static_cast<int>(rows.size()) || Document() == nullptr) return;
    const TagRow& tag = rows[static_cast<std::size_t>(row)];
    const ResolvedEntry found = Resolve(tag.Entry, *Document(), Mask());
    if (found.Owner == nullptr || found.Output == nullptr) return;
    // The row's text in the tagListParameter column labels the dialog.
    const std::string label = tag.Text[tagListParameter];
    const bool isSensor = tag.Entry.Kind == kSensorEntry;
    auto& output = static_cast<TZelInternalOutput&>(*found.Output);
    const TagColumnGroup group = GroupOfTagColumn(column);
    if (group == TagColumnGroup::Analog) {
        // The snapshot is taken for these columns too, though nothing follows.
        view_.TakeSnapshot(ItemSnapshot);
        return;
    }
    // The result is not used: both lists are refreshed whether or not the dialog was accepted.
    EditUnderSnapshot([&] {
        if (group == TagColumnGroup::Identification)
            return view_.EditIdSettings(label, isSensor, *found.Owner, output);
        return view_.EditAlarm(label, isSensor, *found.Owner, output);
    });
    view_.FillOutputLists();
    view_.FillTagLists();
}

void EditingFlow::EditParameterRow(const ParameterRowAt& at, TZelParameter& parameter,
                                   TZelXmlNode* definitions) {
    // A refused dialog changes nothing and restores nothing here; the snapshot taken when the page
    // was entered is what undoes it.
    if (!view_.EditParameter(parameter, definitions)) return;
    const CheckOutcome check = RunCheck(CheckPass(), parameter, definitions);
    // A passing check updates only this row's value cell, formatted with the check's text; a
    // failing check rebuilds every list.
    if (check.Ok)
        view_.ShowParameterValue(at, ParameterValueCell(parameter, check.Text));
    else
        view_.FillSystemParameterLists();
}

void EditingFlow::SysParameterListDblClick(const ParameterRowAt& at,
                                           const ParameterGroupRow* shown) {
    // No snapshot here: the one taken when the page was entered covers the edit.
    if (const std::optional<EditableParameter> edit = EditableAt(Document(), Mask(), shown))
        EditParameterRow(at, *edit->Parameter, edit->At.Chain);
}

void EditingFlow::SysCfg6912ListDblClick(int row, const ParameterGroupRow* shown) {
    const std::optional<EditableParameter> edit = EditableAt(Document(), Mask(), shown);
    if (!edit) return;
    const std::string id = edit->At.Definition->Id;
    // The row goes with a rebuild of the lists.
    const std::vector<std::string> path = shown->Path;
    // Only the PT and RT parameters ask for the access level; a refusal opens no dialog.
    if ((id == "PT" || id == "RT") && !view_.AskAccessLevel()) return;
    EditParameterRow({PageId::config6912Page, ParameterListId::SysCfg6912List, row},
                     *edit->Parameter, edit->At.Chain);
    // Only the system-id row also updates the system name.
    if (id != "SYSID") return;
    // Accepted or not; a rebuild may have replaced the parameter, so it is looked up again.
    const TZelParameter* systemId = FindParameterByPath(Document()->Parameters.get(), path);
    // A system id no longer found gives an empty id to NamedAfterSystemId.
    view_.SetSystemName(NamedAfterSystemId(DocumentFamily(Document()),
                                           systemId != nullptr ? systemId->Value : ""));
    SystemNameChange();
}

// ---- Data outputs and analog outputs ----

void EditingFlow::AddDataOutputBtnClick(const CatalogueChoice* choice) {
    // The data output is built in a pass and kept outside the document until it is appended.
    if (choice == nullptr || Document() == nullptr || Mask() == nullptr) return;
    const TZelActuatorDriver* driver = Mask()->FindActuatorDriver(choice->Id);
    if (driver == nullptr) return;
    std::unique_ptr<TZelActuator> dataOutput =
        BuiltInPass([&] { return DataOutputFromDriver(*driver); });
    // A data output without outputs skips placement. A placement refusal drops the data output,
    // which is destroyed on return.
    if (TZelActuatorOutput* output = FirstListItem(dataOutput->Outputs.get())) {
        const std::string refusal = PlaceNewActuatorOutput(*Document(), *Mask(),
                                                           *dataOutput, *output, driver->Name);
        if (!refusal.empty()) {
            view_.Refuse(refusal);
            return;
        }
    }
    // Outside the document and without id until accepted.
    if (!NewItemAccepted(CheckDataOutput(CheckPass(), *dataOutput).Ok,
                         [&] { return view_.EditDataOutput(*dataOutput); }))
        return;
    // Appended only after the data output was valid as built or its dialog was accepted.
    AppendDataOutputItem(*Document(), std::move(dataOutput));
    view_.FillOutputLists();
}

void EditingFlow::ChangeDataOutputBtnClick(const DataOutputRow* row, bool changeOffered) {
    if (!changeOffered) return;
    TZelActuator* dataOutput = DataOutputOf(Document(), row);
    if (dataOutput == nullptr) return;
    if (EditUnderSnapshot([&] { return view_.EditDataOutput(*dataOutput); }))
        view_.FillOutputLists();
}

void EditingFlow::RemoveDataOutputBtnClick(const DataOutputRow* row) {
    TZelActuator* dataOutput = DataOutputOf(Document(), row);
    if (dataOutput == nullptr) return;
    // Removal here has no refusal. Tags are refreshed too, since they may refer to the removed
    // outputs.
    RemoveDataOutput(*Document(), *dataOutput);
    view_.FillTagLists();
    view_.FillOutputLists();
}

void EditingFlow::DataOutputListClick(const DataOutputRow* row) {
    TZelActuator* dataOutput = DataOutputOf(Document(), row);
    if (dataOutput == nullptr) return;
    view_.OfferChange(PageId::dataOutputPage,
                      CheckDataOutput(CheckPass(), *dataOutput).ChangeEnabled());
}

void EditingFlow::AddAnalogOutputBtnClick(const TParameterListEntry* value) {
    if (value == nullptr || Document() == nullptr) return;
    // The first actuator driver of type analog; without one nothing is added.
    const TZelActuatorDriver* driver = FirstActuatorDriverOfType(Mask(), "analog");
    if (driver == nullptr) return;
    // Started from the chosen value's reference; nullopt means nothing can be added.
    std::optional<AnalogOutputAdd> add = BeginAnalogOutput(*Document(), *driver, value->Reference());
    if (!add) return;
    // The first free analog output, or none added.
    if (Mask() != nullptr) {
        const std::string refusal = PlaceNewActuatorOutput(
            *Document(), *Mask(), *add->DataOutput, *add->Output, value->Label);
        if (!refusal.empty()) {
            // Undone both on a placement refusal and on a refused dialog, so the document stays as
            // it was.
            UndoAnalogOutput(*add);
            view_.Refuse(refusal);
            return;
        }
    }
    if (!NewItemAccepted(CheckDataOutput(CheckPass(), *add->DataOutput).Ok, [&] {
            return view_.EditAnalogOutput(value->Label, *add->Output, *add->DataOutput);
        })) {
        UndoAnalogOutput(*add);
        return;
    }
    // Finished only after the output passed its check or its dialog was accepted.
    FinishAnalogOutput(*Document(), *add);
    view_.FillOutputLists();
}

void EditingFlow::ChangeAnalogOutputBtnClick(const AnalogOutputRow* row, bool changeOffered) {
    if (!changeOffered) return;
    const std::optional<ChosenAnalog> chosen = AnalogOutputOf(Document(), row);
    // A missing output means no dialog.
    if (!chosen || chosen->Output == nullptr) return;
    if (EditUnderSnapshot([&] {
            return view_.EditAnalogOutput(row->Text, *chosen->Output, *chosen->DataOutput);
        }))
        view_.FillOutputLists();
}

void EditingFlow::RemoveAnalogOutputBtnClick(const AnalogOutputRow* row) {
    const std::optional<ChosenAnalog> chosen = AnalogOutputOf(Document(), row);
    if (!chosen) return;
    // Removal uses the row's input id, so the looked-up output itself is not needed.
    RemoveAnalogOutput(*Document(), *chosen->DataOutput, row->InputId);
    view_.FillOutputLists();
}

}  // namespace zel
