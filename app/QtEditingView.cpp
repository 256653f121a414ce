/*
 * Carries the editing workflow's requests into the window. Each item dialog is built on the stack
 * with the window widget, the seams and a fresh edit context, run through the dialog runner and
 * destroyed on return, so whether it was accepted is the only result besides the objects it
 * edited. Snapshots go through the document's temp files, and a failure is told in an error box.
 * The access gate, boxes and questions go through the window's seams; page updates and list fills
 * are passed on to the window or to the pages held in EditingPages.
 */
#include "app/QtEditingView.h"

#include <iostream>
#include <stdexcept>
#include <utility>

#include "app/WindowServices.h"
#include "app/logic/rules/AccessLevelGrant.h"
#include "app/logic/rules/ConfigWizard.h"
#include "app/logic/workflows/LinkChoiceFlow.h"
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
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/QtText.h"
#include "ui/Seams.h"

namespace zel {

QtEditingView::QtEditingView(WindowServices& window, EditingPages pages, LinkChoiceFlow& linkChoice)
    : window_(window), pages_(pages), linkChoice_(linkChoice) {}

EditContext QtEditingView::Context() const {
    TZelConfigXml* document = window_.Document();
    // Every dialog path calls this first, so editing without a document throws before any dialog
    // is built rather than dereferencing a null document.
    if (document == nullptr) throw std::logic_error("no configuration to edit");
    return {*document, window_.Mask(), window_.Catalogue()};
}

template <class Dialog, class... Args>
bool QtEditingView::Run(Args&&... args) {
    // The window widget and the seams go first; the remaining arguments are forwarded in order to
    // the dialog's constructor, so their order must match that constructor.
    Dialog dialog(window_.Widget(), window_.UiSeams(), std::forward<Args>(args)...);
    return window_.UiSeams().Dialogs->Run(dialog);
}

bool QtEditingView::EditSensor(TZelSensor& sensor, bool& readParameters) {
    return Run<TSensorForm>(Context(), sensor, &readParameters);
}

bool QtEditingView::EditCalculation(TZelCalculation& calculation) {
    return Run<TCalculationForm>(Context(), calculation);
}

EditingView::AveragingEdit QtEditingView::EditAveraging(TZelCalculation& calculation) {
    const Seams& seams = window_.UiSeams();
    // Built here rather than through Run because the caller also needs the dialog's Removed flag,
    // which is read after the dialog closes and before it is destroyed.
    TCalculationMiddleForm dialog(window_.Widget(), seams, Context(), calculation);
    AveragingEdit edit;
    edit.Accepted = seams.Dialogs->Run(dialog);
    edit.Removed = dialog.Removed();
    return edit;
}

bool QtEditingView::EditAnalogSettings(const std::string& label, TZelSensor& sensor,
                                       TZelInternalOutput& output) {
    return Run<TAnalogSettingsForm>(Context(), label, sensor, output);
}

bool QtEditingView::EditDataOutput(TZelActuator& dataOutput) {
    return Run<TActuatorForm>(Context(), dataOutput);
}

bool QtEditingView::EditAnalogOutput(const std::string& label, TZelActuatorOutput& output,
                                     TZelActuator& dataOutput) {
    return Run<TAnalogOutputForm>(Context(), label, output, dataOutput);
}

bool QtEditingView::EditIdSettings(const std::string& label, bool isSensor, TZelXmlNode& owner,
                                   TZelInternalOutput& output) {
    return Run<TIDSettingsForm>(Context(), label, isSensor, owner, output, window_.CanLog());
}

bool QtEditingView::EditAlarm(const std::string& label, bool isSensor, TZelXmlNode& owner,
                              TZelInternalOutput& output) {
    // The SMS column follows the alarm step as the menu's last update left it.
    const AlarmConditions conditions{window_.CanLog(),
                                     pages_.Config.StepOffered(WizardStep::AlarmHandlingBTN)};
    return Run<TAlarmForm>(Context(), label, isSensor, owner, output, conditions);
}

bool QtEditingView::EditParameter(TZelParameter& parameter, TZelXmlNode* definitions) {
    // The device may repeat the value in its answers (the system records of family 2).
    const EditContext context = Context();
    // The context is built once, so the family check and the dialog work on the same document.
    const bool repeated = zel::FamilyOffers(context.Document.DeviceFamily,
                                            &zel::FamilyTraits::TextsRepeatedInAnswers);
    return Run<TParameterForm>(context, parameter, definitions, repeated);
}

bool QtEditingView::TakeSnapshot(int level) {
    TZelConfigXml* document = window_.Document();
    if (document == nullptr) return false;
    // A successful save needs no message; a failure shows the document's LastError in an error box
    // and returns false.
    if (document->SaveToTempFile(level)) return true;
    window_.UiSeams().Boxes->Show(
        window_.Widget(), Q(FormatText(Text("SNAPSHOT_SAVE_FAILED"), {document->LastError})),
        MessageBoxes::Kind::Error);
    return false;
}

void QtEditingView::RestoreSnapshot(int level) {
    TZelConfigXml* document = window_.Document();
    if (document == nullptr) return;
    // The load replaces every item object; no page may keep rows of the old ones.
    window_.ResetPageModels();
    // A failed load is only reported; the device type is selected again either way, after the page
    // models were already reset.
    if (!document->LoadFromTempFile(level)) {
        window_.UiSeams().Boxes->Show(
            window_.Widget(), Q(FormatText(Text("SNAPSHOT_RESTORE_FAILED"), {document->LastError})),
            MessageBoxes::Kind::Error);
    }
    window_.SelectConfiguredDeviceType();
}

bool QtEditingView::AskAccessLevel() {
    const Seams& seams = window_.UiSeams();
    int& level = window_.Access();
    // The lambda given to GrantAccessLevel shows the password dialog on the window's level; the
    // dialog's own accepted result is ignored, and the answer is whatever GrantAccessLevel
    // returns. Its messages go to standard error.
    return GrantAccessLevel(level, *seams.AccessTrust, std::cerr,
                            [this, &seams, &level](const AccessPasswords& passwords) {
                                TPasswordForm dialog(level, passwords, *seams.Boxes,
                                                     window_.Widget());
                                seams.Dialogs->Run(dialog);
                            });
}

void QtEditingView::Refuse(const std::string& text) {
    window_.UiSeams().Boxes->Show(window_.Widget(), Q(text), MessageBoxes::Kind::Warning);
}

bool QtEditingView::AskYesNo(const std::string& question) {
    return window_.UiSeams().Boxes->AskYesNo(window_.Widget(), Q(question));
}

// This call and the ones below only pass the request on to the window, the pages or the
// link-choice flow; the work is done there.
void QtEditingView::ShowPage(PageId page) { window_.ShowPage(page); }

void QtEditingView::UpdateConfigPageButtons() { window_.UpdateConfigPageButtons(); }

void QtEditingView::SelectConfiguredDeviceType() { window_.SelectConfiguredDeviceType(); }

void QtEditingView::SetStationCaption(const std::string& name) { window_.SetStationCaption(name); }

void QtEditingView::FillSensorLists() { window_.FillSensorLists(); }

void QtEditingView::FillTagLists() { window_.FillTagLists(); }

void QtEditingView::FillOutputLists() { window_.FillOutputLists(); }

void QtEditingView::FillSystemParameterLists() { window_.FillSystemParameterLists(); }

void QtEditingView::StartSensorProbe(const std::string& sensorId) {
    linkChoice_.StartSensorProbe(sensorId);
}

void QtEditingView::ClearProvider() { pages_.Email.ClearProvider(); }

void QtEditingView::ShowSystemInfoList(bool enabled, bool visible) {
    // Enabling and showing are set separately, so the list can be visible yet disabled.
    pages_.Advanced.EnableList(ParameterListId::SysInfoParameterList, enabled);
    pages_.Advanced.ShowList(ParameterListId::SysInfoParameterList, visible);
}

StationPageFields QtEditingView::StationPage() const {
    const zel::StationPage& page = pages_.Station;
    StationPageFields station;
    // Fields holds whether a device type is selected, then the system name and id as the page's
    // text, not parsed.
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
    // qobject_cast yields null for a null page or a page of another class, and such a page is left
    // as it is.
    if (auto* lists = qobject_cast<ChoiceListsPage*>(window_.PageOf(page)))
        lists->SetChangeEnabled(offered);
}

void QtEditingView::ShowParameterValue(const ParameterRowAt& at, const std::string& value) {
    // As in OfferChange, a page that is not a ParameterGroupPage is left unchanged; the row is
    // addressed by at.List and at.Row.
    if (auto* lists = qobject_cast<ParameterGroupPage*>(window_.PageOf(at.Page)))
        lists->SetRowValue(at.List, at.Row, value);
}

}  // namespace zel
