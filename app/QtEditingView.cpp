#include "app/QtEditingView.h"

#include <iostream>
#include <stdexcept>
#include <utility>

#include "app/logic/rules/AccessLevelGrant.h"
#include "app/logic/rules/ConfigWizard.h"
#include "app/pages/ChoiceListsPage.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/ParameterGroupPage.h"
#include "app/pages/StationPage.h"
#include "dialogs/ActuatorForm.h"
#include "dialogs/AlarmForm.h"
#include "dialogs/AnalogOutputForm.h"
#include "dialogs/AnalogSettingsForm.h"
#include "dialogs/CalculationForm.h"
#include "dialogs/CalculationMiddleForm.h"
#include "dialogs/IDSettingsForm.h"
#include "dialogs/ParameterForm.h"
#include "dialogs/PasswordForm.h"
#include "dialogs/SensorForm.h"
#include "model/FamilyTraits.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

namespace zel {

QtEditingView::QtEditingView(QWidget& owner, const Seams& seams, EditingPages pages,
                             EditingWindow window, ConfigurationSlots configuration,
                             const std::unique_ptr<TZelProgramXml>& catalogue)
    : owner_(owner),
      seams_(seams),
      pages_(pages),
      window_(std::move(window)),
      configuration_(configuration),
      catalogue_(catalogue) {}

TZelConfigXml& QtEditingView::Document() const {
    if (!configuration_.Document) throw std::logic_error("no configuration to edit");
    return *configuration_.Document;
}

template <class Dialog, class... Args>
bool QtEditingView::Run(Args&&... args) {
    Dialog dialog(&owner_, seams_, std::forward<Args>(args)...);
    return seams_.Dialogs->Run(dialog);
}

bool QtEditingView::EditSensor(TZelSensor& sensor, bool& readParameters) {
    return Run<TSensorForm>(Document(), configuration_.Mask, catalogue_.get(), sensor,
                            &readParameters);
}

bool QtEditingView::EditCalculation(TZelCalculation& calculation) {
    return Run<TCalculationForm>(Document(), configuration_.Mask, calculation);
}

EditingView::AveragingEdit QtEditingView::EditAveraging(TZelCalculation& calculation) {
    TCalculationMiddleForm dialog(&owner_, seams_, Document(), configuration_.Mask, calculation);
    AveragingEdit edit;
    edit.Accepted = seams_.Dialogs->Run(dialog);
    edit.Removed = dialog.Removed();
    return edit;
}

bool QtEditingView::EditAnalogSettings(const std::string& label, TZelSensor& sensor,
                                       TZelInternalOutput& output) {
    return Run<TAnalogSettingsForm>(Document(), configuration_.Mask, label, sensor, output);
}

bool QtEditingView::EditDataOutput(TZelActuator& dataOutput) {
    return Run<TActuatorForm>(Document(), configuration_.Mask, catalogue_.get(), dataOutput);
}

bool QtEditingView::EditAnalogOutput(const std::string& label, TZelActuatorOutput& output,
                                     TZelActuator& dataOutput) {
    return Run<TAnalogOutputForm>(Document(), configuration_.Mask, label, output, dataOutput);
}

bool QtEditingView::EditIdSettings(const std::string& label, bool isSensor, TZelXmlNode& owner,
                                   TZelInternalOutput& output) {
    return Run<TIDSettingsForm>(Document(), configuration_.Mask, label, isSensor, owner, output);
}

bool QtEditingView::EditAlarm(const std::string& label, bool isSensor, TZelXmlNode& owner,
                              TZelInternalOutput& output) {
    // The SMS column follows the alarm step as the menu's last update left it.
    return Run<TAlarmForm>(Document(), configuration_.Mask, label, isSensor, owner, output,
                           pages_.Config.StepOffered(WizardStep::AlarmHandlingBTN));
}

bool QtEditingView::EditParameter(TZelParameter& parameter, TZelXmlNode* definitions) {
    // The device may repeat the value in its answers (the system records of family 2).
    const bool repeated =
        ConfigXml != nullptr &&
        zel::FamilyOffers(ConfigXml->DeviceFamily, &zel::FamilyTraits::TextsRepeatedInAnswers);
    return Run<TParameterForm>(parameter, definitions, repeated);
}

bool QtEditingView::TakeSnapshot(int level) {
    if (ConfigXml == nullptr) return false;
    if (ConfigXml->SaveToTempFile(level)) return true;
    seams_.Boxes->Show(&owner_, Q(FormatText(Text("SNAPSHOT_SAVE_FAILED"), {ConfigXml->LastError})),
                       MessageBoxes::Kind::Error);
    return false;
}

void QtEditingView::RestoreSnapshot(int level) {
    if (ConfigXml == nullptr) return;
    // The load replaces every item object; no page may keep rows of the old ones.
    window_.ResetModels();
    if (!ConfigXml->LoadFromTempFile(level)) {
        seams_.Boxes->Show(&owner_,
                           Q(FormatText(Text("SNAPSHOT_RESTORE_FAILED"), {ConfigXml->LastError})),
                           MessageBoxes::Kind::Error);
    }
    window_.SelectConfiguredDeviceType();
}

bool QtEditingView::AskAccessLevel() {
    return GrantAccessLevel(
        AccessLevel, *seams_.AccessTrust, std::cerr, [this](const AccessPasswords& passwords) {
            TPasswordForm dialog(AccessLevel, passwords, *seams_.Boxes, &owner_);
            seams_.Dialogs->Run(dialog);
        });
}

void QtEditingView::Refuse(const std::string& text) {
    seams_.Boxes->Show(&owner_, Q(text), MessageBoxes::Kind::Warning);
}

bool QtEditingView::AskYesNo(const std::string& question) {
    return seams_.Boxes->AskYesNo(&owner_, Q(question));
}

void QtEditingView::ClearProvider() { pages_.Email.ClearProvider(); }

void QtEditingView::ShowSystemInfoList(bool enabled, bool visible) {
    pages_.Advanced.EnableList(ParameterListId::SysInfoParameterList, enabled);
    pages_.Advanced.ShowList(ParameterListId::SysInfoParameterList, visible);
}

StationPageFields QtEditingView::StationPage() const {
    const zel::StationPage& page = pages_.Station;
    StationPageFields station;
    station.Fields = {page.SelectedDeviceType().has_value(), page.SystemNameText(),
                      page.SystemIdText()};
    station.DeviceTypeOpen = page.DeviceTypeOpen();
    station.AsksDataSendDelay = page.AsksDataSendDelay();
    station.DataSendDelay = page.DataSendDelayText();
    return station;
}

void QtEditingView::OfferStationOk(bool offered) { pages_.Station.OfferOk(offered); }

void QtEditingView::SetSystemName(const std::string& name) { pages_.Station.SetSystemName(name); }

void QtEditingView::OfferChange(PageId page, bool offered) {
    if (auto* lists = qobject_cast<ChoiceListsPage*>(window_.PageOf(page)))
        lists->SetChangeEnabled(offered);
}

void QtEditingView::ShowParameterValue(const ParameterRowAt& at, const std::string& value) {
    if (auto* lists = qobject_cast<ParameterGroupPage*>(window_.PageOf(at.Page)))
        lists->SetRowValue(at.List, at.Row, value);
}

}  // namespace zel
