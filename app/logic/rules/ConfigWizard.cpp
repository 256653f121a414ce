#include "app/logic/rules/ConfigWizard.h"

#include <memory>
#include <utility>

#include "model/FamilyTraits.h"
#include "model/ValidationPass.h"
#include "model/ZelActuators.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelHardware.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/Text.h"

namespace zel {

namespace {

using enum WizardStep;

constexpr std::string_view kStepNames[WizardStepCount] = {
    "SubstationBTN",
    "SensorsBTN",
    "ParameterListBTN",
    "TagListBTN",
    "DataOutputBTN",
    "AnalogueOutputBTN",
    "ModemBTN",
    "DialOutCommunicationBTN",
    "AlarmHandlingBTN",
    "TimeSyncSettingsBTN",
    "AutoUpgradeSettingsBTN",
    "PlanDeploymentBTN",
    "AdvancedConfigBTN",
    "PrintConfigBTN",
    "SaveConfigurationBTN",
};

// An item checked without its outputs: they are taken away for the check and put back however
// the check ends.
template <class Item>
class DetachedOutputs {
public:
    explicit DetachedOutputs(Item& item) : item_(item), outputs_(std::move(item.Outputs)) {}
    ~DetachedOutputs() { item_.Outputs = std::move(outputs_); }
    DetachedOutputs(const DetachedOutputs&) = delete;
    DetachedOutputs& operator=(const DetachedOutputs&) = delete;

private:
    Item& item_;
    decltype(Item::Outputs) outputs_;
};

template <class List>
TZelXmlNode* Chain(const std::unique_ptr<List>& list) {
    return list ? list->Child.get() : nullptr;
}

// Checks the items in order against the driver chain, each with or without its outputs, until
// one fails; that one (its text in `text`), or null. No list or no drivers: nothing fails.
template <class List>
typename List::ItemType* FirstFailing(const std::unique_ptr<List>& list, TZelXmlNode* drivers,
                                      bool withoutOutputs, bool trackUse, std::string& text) {
    if (!list || drivers == nullptr) return nullptr;
    for (auto& item : list->Items()) {
        bool ok = true;
        if (withoutOutputs) {
            const DetachedOutputs<typename List::ItemType> detached(item);
            item.ValidateTree(ok, text, nullptr, drivers, trackUse);
        } else {
            item.ValidateTree(ok, text, nullptr, drivers, trackUse);
        }
        if (!ok) return &item;
    }
    return nullptr;
}

bool FirstInputIsAnalog(const TZelSensor& sensor) {
    return sensor.Inputs && sensor.Inputs->First() != nullptr &&
           sensor.Inputs->First()->TerminalType.starts_with("AIN");
}

class Wizard {
public:
    explicit Wizard(const WizardInput& input)
        : in_(input), document_(*input.Document), mask_(input.Mask) {}

    WizardState Run() {
        state_[SubstationBTN].Enabled = true;
        if (Station() && Sensors() && Parameters() && Tags() && DataOutputs() && AnalogueOutputs())
            Rest();
        return std::move(state_);
    }

private:
    void Mark(WizardStep step, StepMark mark) { state_[step].Mark = mark; }
    void Enable(WizardStep step) { state_[step].Enabled = true; }
    // A failed step: red, and its text shown when the user has started it.
    bool Fail(WizardStep step, bool started, const std::string& text) {
        Mark(step, StepMark::Red);
        if (started) state_.Message = text;
        return false;
    }

    bool Station() {
        if (!StationComplete(in_.Station, document_.DeviceFamily)) {
            Mark(SubstationBTN, StepMark::Red);
            state_.DisableStationOk = true;
            return false;
        }
        Mark(SubstationBTN, StepMark::Navy);
        state_.LockDeviceType = true;
        Enable(PrintConfigBTN);
        Enable(AdvancedConfigBTN);
        Enable(SensorsBTN);
        Mark(SensorsBTN, StepMark::Navy);
        Mark(ParameterListBTN, StepMark::Navy);
        return true;
    }

    bool Sensors() {
        bool valid = in_.SensorRows > 0;
        std::string text;
        TZelXmlNode* drivers = mask_ != nullptr ? Chain(mask_->SensorDrivers) : nullptr;
        if (valid && document_.Sensors && drivers != nullptr) {
            if (in_.Catalogue != nullptr) in_.Catalogue->ClearUsed();
            const TZelSensor* failed = FirstFailing(document_.Sensors, drivers, true, true, text);
            valid = failed == nullptr;
            // An analogue input is completed on the parameter page.
            if (failed != nullptr && FirstInputIsAnalog(*failed)) {
                Enable(ParameterListBTN);
                Mark(ParameterListBTN, StepMark::Red);
            }
        }
        if (!valid) return Fail(SensorsBTN, in_.SensorRows > 0, text);
        return true;
    }

    bool Parameters() {
        Enable(ParameterListBTN);
        bool valid = in_.ParameterRows > 0;
        std::string text;
        if (valid && mask_ != nullptr)
            valid = FirstFailing(document_.Calculations, Chain(mask_->CalculationDrivers), true,
                                 false, text) == nullptr;
        if (!valid) return Fail(ParameterListBTN, in_.ParameterRows > 0, text);
        return true;
    }

    bool Tags() {
        Enable(TagListBTN);
        bool valid = in_.TagRows > 0;
        std::string text;
        if (valid && mask_ != nullptr)
            valid = FirstFailing(document_.Sensors, Chain(mask_->SensorDrivers), false, false,
                                 text) == nullptr &&
                    FirstFailing(document_.Calculations, Chain(mask_->CalculationDrivers), false,
                                 false, text) == nullptr;
        if (!valid) return Fail(TagListBTN, in_.TagRows > 0, text);
        Mark(TagListBTN, StepMark::Navy);
        return true;
    }

    // The data outputs of one kind (analogue or not) against the actuator drivers.
    bool OutputsValid(bool analog, std::string& text) {
        bool valid = true;
        TZelXmlNode* drivers = mask_ != nullptr ? Chain(mask_->ActuatorDrivers) : nullptr;
        if (!document_.Actuators || drivers == nullptr) return true;
        for (TZelActuator& actuator : document_.Actuators->Items()) {
            if ((actuator.Type == "analog") != analog) continue;
            actuator.ValidateTree(valid, text, nullptr, drivers, false);
            if (!valid) break;
        }
        return valid;
    }

    bool DataOutputs() {
        Enable(DataOutputBTN);
        std::string text;
        if (!OutputsValid(false, text)) return Fail(DataOutputBTN, true, text);
        Mark(DataOutputBTN, StepMark::Navy);
        return true;
    }

    bool AnalogueOutputs() {
        bool offered = false;
        if (mask_ != nullptr)
            for (const TZelActuatorDriver& driver : ListItems(mask_->ActuatorDrivers.get()))
                offered = offered || driver.Type == "analog";
        if (!offered) return true;
        Enable(AnalogueOutputBTN);
        std::string text;
        if (!OutputsValid(true, text)) return Fail(AnalogueOutputBTN, true, text);
        Mark(AnalogueOutputBTN, StepMark::Navy);
        return true;
    }

    bool ModemOffered() const {
        if (FamilyOffers(document_.DeviceFamily, &FamilyTraits::BuiltInModem)) return true;
        if (mask_ == nullptr || !document_.Hardware || document_.Hardware->First() == nullptr)
            return false;
        const TZelDeviceParameter* hardware = mask_->FindParameter("HARDWARE");
        if (hardware == nullptr || hardware->Type != "group") return false;
        const TZelDeviceParameter* modem = hardware->FindMember("MODEM");
        return modem != nullptr && modem->SupportsOptionBoard(document_.Hardware->First()->Id);
    }

    void Rest() {
        state_[ModemBTN].Enabled = ModemOffered();
        state_[AlarmHandlingBTN].Enabled =
            FamilyOffers(document_.DeviceFamily, &FamilyTraits::AlarmsWithoutModem) ||
            state_[ModemBTN].Enabled;
        state_[TimeSyncSettingsBTN].Enabled = in_.TimeSyncRows > 0;
        state_[DialOutCommunicationBTN].Enabled = in_.DialOutRows > 0;
        state_.TcpIpListVisible = in_.TcpIpRows > 0;
        state_[AutoUpgradeSettingsBTN].Enabled = in_.AutoUpgradeRows > 0;
        state_[PlanDeploymentBTN].Enabled = in_.DeploymentRows > 0;
        Enable(SaveConfigurationBTN);
    }

    const WizardInput& in_;
    TZelConfigXml& document_;
    const TZelDeviceMask* mask_;
    WizardState state_;
};

}  // namespace

std::string_view WizardStepName(WizardStep step) {
    return kStepNames[static_cast<std::size_t>(step)];
}

bool StationComplete(const StationFields& fields, int family) {
    // A name or id of blanks only names nothing.
    return fields.DeviceTypeChosen && !Trim(fields.SystemName).empty() &&
           (!Trim(fields.SystemId).empty() ||
            FamilyOffers(family, &FamilyTraits::SystemIdOptional));
}

WizardState UpdateConfigPageButtons(const WizardInput& input) {
    WizardState disabled;
    disabled[SubstationBTN].Enabled = true;
    if (input.Document == nullptr) {
        disabled[SubstationBTN].Mark = StepMark::Red;
        return disabled;
    }
    // The items check against this document's family, the mask and the catalogue, and look up
    // its outputs, all in one index of the document; the data outputs' checks read the rates
    // the data outputs run on, worked out once for them all. The checks that take an item's
    // outputs away read no output's keys, so the outputs are surveyed whole, by the first check
    // that asks for them.
    const ValidationPass pass(*input.Document, input.Mask, input.Catalogue);
    return Wizard(input).Run();
}

}  // namespace zel
