#pragma once
// The window's side of the editing of the configuration pages (app/logic/workflows/EditingFlow.h):
// the item dialogs, built for one use and run through the DialogRunner seam; the snapshot undo of
// the document (a failure said in a box; a restore drops every page's rows first and shows the
// document again after); the access-password gate; boxes over the window; the station page's
// fields; and what the pages show after an edit. The window is reached through
// zel::WindowServices: its document, mask and catalogue as they stand when a dialog opens.

#include <string>

#include "app/logic/workflows/EditingView.h"
#include "model/CheckContext.h"

namespace zel {

class AdvancedPage;
class ConfigPage;
class EmailPage;
class LinkChoiceFlow;
class StationPage;
class WindowServices;

// The pages the editing reads and sets besides the lists.
struct EditingPages {
    StationPage& Station;
    EmailPage& Email;
    AdvancedPage& Advanced;
    ConfigPage& Config;
};

class QtEditingView final : public EditingView {
public:
    // The window owns the boxes and the dialogs; the pages outlive the view. A sensor probe
    // starts on `linkChoice`.
    QtEditingView(WindowServices& window, EditingPages pages, LinkChoiceFlow& linkChoice);

    bool EditSensor(TZelSensor& sensor, bool& readParameters) override;
    bool EditCalculation(TZelCalculation& calculation) override;
    AveragingEdit EditAveraging(TZelCalculation& calculation) override;
    bool EditAnalogSettings(const std::string& label, TZelSensor& sensor,
                            TZelInternalOutput& output) override;
    bool EditDataOutput(TZelActuator& dataOutput) override;
    bool EditAnalogOutput(const std::string& label, TZelActuatorOutput& output,
                          TZelActuator& dataOutput) override;
    bool EditIdSettings(const std::string& label, bool isSensor, TZelXmlNode& owner,
                        TZelInternalOutput& output) override;
    bool EditAlarm(const std::string& label, bool isSensor, TZelXmlNode& owner,
                   TZelInternalOutput& output) override;
    bool EditParameter(TZelParameter& parameter, TZelXmlNode* definitions) override;

    bool TakeSnapshot(int level) override;
    void RestoreSnapshot(int level) override;
    bool AskAccessLevel() override;
    void Refuse(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;

    void ShowPage(PageId page) override;
    void UpdateConfigPageButtons() override;
    void SelectConfiguredDeviceType() override;
    void ClearProvider() override;
    void ShowSystemInfoList(bool enabled, bool visible) override;
    StationPageFields StationPage() const override;
    void OfferStationOk(bool offered) override;
    void SetSystemName(const std::string& name) override;
    void SetStationCaption(const std::string& name) override;

    void FillSensorLists() override;
    void FillTagLists() override;
    void FillOutputLists() override;
    void FillSystemParameterLists() override;
    void OfferChange(PageId page, bool offered) override;
    void ShowParameterValue(const ParameterRowAt& at, const std::string& value) override;
    void StartSensorProbe(const std::string& sensorId) override;

private:
    // Builds the dialog, runs it and tells whether it was accepted; the dialog is gone when
    // this returns.
    template <class Dialog, class... Args>
    bool Run(Args&&... args);
    // What the dialogs edit and check against: the window's document (std::logic_error when
    // there is none; the editing opens a dialog only while there is one), its mask and the
    // catalogue, as they stand when the dialog opens.
    EditContext Context() const;

    WindowServices& window_;
    EditingPages pages_;
    LinkChoiceFlow& linkChoice_;
};

}  // namespace zel
