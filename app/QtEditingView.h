#pragma once
// The window's side of the editing of the configuration pages (app/logic/workflows/EditingFlow.h): the
// item dialogs, built for one use and run through the DialogRunner seam; the snapshot undo of
// the document (a failure said in a box; a restore drops every page's rows first and shows the
// document again after); the access-password gate; boxes over the window; the station page's
// fields; and what the pages show after an edit.

#include <functional>
#include <memory>
#include <string>

#include "app/logic/workflows/ConfigurationSlots.h"
#include "app/logic/workflows/EditingView.h"
#include "ui/Seams.h"

class QWidget;
class TZelProgramXml;

namespace zel {

class AdvancedPage;
class ConfigPage;
class EmailPage;
class Page;
class StationPage;

// The pages the editing reads and sets besides the lists.
struct EditingPages {
    StationPage& Station;
    EmailPage& Email;
    AdvancedPage& Advanced;
    ConfigPage& Config;
};

// What the editing changes on the window itself.
struct EditingWindow {
    std::function<Page*(PageId)> PageOf;
    std::function<void(PageId)> ShowPage;
    std::function<void(const std::string&)> SetStationCaption;
    std::function<void()> UpdateConfigPageButtons;
    std::function<void()> FillSensorLists;
    std::function<void()> FillTagLists;
    std::function<void()> FillOutputLists;
    std::function<void()> FillSystemParameterLists;
    // Every page drops its rows (before a restore replaces the document's items).
    std::function<void()> ResetModels;
    // The document shown again (after a restore).
    std::function<void()> SelectConfiguredDeviceType;
    std::function<void(const std::string&)> StartSensorProbe;
};

class QtEditingView final : public EditingView {
public:
    // `owner` owns the boxes and the dialogs; the seams and the pages outlive the view. The item
    // dialogs edit the document of `configuration` against its mask, with `catalogue` (the
    // window's program-definition catalogue), as they stand when a dialog opens.
    QtEditingView(QWidget& owner, const Seams& seams, EditingPages pages, EditingWindow window,
                  ConfigurationSlots configuration,
                  const std::unique_ptr<TZelProgramXml>& catalogue);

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

    void ShowPage(PageId page) override { window_.ShowPage(page); }
    void UpdateConfigPageButtons() override { window_.UpdateConfigPageButtons(); }
    void SelectConfiguredDeviceType() override { window_.SelectConfiguredDeviceType(); }
    void ClearProvider() override;
    void ShowSystemInfoList(bool enabled, bool visible) override;
    StationPageFields StationPage() const override;
    void OfferStationOk(bool offered) override;
    void SetSystemName(const std::string& name) override;
    void SetStationCaption(const std::string& name) override { window_.SetStationCaption(name); }

    void FillSensorLists() override { window_.FillSensorLists(); }
    void FillTagLists() override { window_.FillTagLists(); }
    void FillOutputLists() override { window_.FillOutputLists(); }
    void FillSystemParameterLists() override { window_.FillSystemParameterLists(); }
    void OfferChange(PageId page, bool offered) override;
    void ShowParameterValue(const ParameterRowAt& at, const std::string& value) override;
    void StartSensorProbe(const std::string& sensorId) override {
        window_.StartSensorProbe(sensorId);
    }

private:
    // Builds the dialog, runs it and tells whether it was accepted; the dialog is gone when
    // this returns.
    template <class Dialog, class... Args>
    bool Run(Args&&... args);
    // The document the dialogs edit; std::logic_error when there is none (the editing opens a
    // dialog only while there is one).
    TZelConfigXml& Document() const;

    QWidget& owner_;
    const Seams& seams_;
    EditingPages pages_;
    EditingWindow window_;
    ConfigurationSlots configuration_;
    const std::unique_ptr<TZelProgramXml>& catalogue_;
};

}  // namespace zel
