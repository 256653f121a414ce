#pragma once
// What the editing of the configuration pages (app/logic/workflows/EditingFlow.h) needs of the window:
// the item dialogs, the document's snapshots, the access gate, boxes, the page shown, what the
// station page holds, and the lists and rows it shows again after an edit. The window's
// adapter is zel::QtEditingView; tests script it.

#include <string>

#include "app/logic/rules/ConfigWizard.h"
#include "app/logic/rules/PageId.h"
#include "app/logic/rows/SystemParameterLists.h"

class TZelActuator;
class TZelActuatorOutput;
class TZelCalculation;
class TZelInternalOutput;
class TZelParameter;
class TZelSensor;
class TZelXmlNode;

namespace zel {

// A row of a parameter-group list: the page that shows it, the list and the row.
struct ParameterRowAt {
    PageId Page;
    ParameterListId List;
    int Row;
};

// What the station page holds.
struct StationPageFields {
    StationFields Fields;
    // The device type is still to be chosen (an empty configuration).
    bool DeviceTypeOpen = false;
    bool AsksDataSendDelay = false;
    std::string DataSendDelay;
};

class EditingView {
public:
    virtual ~EditingView() = default;

    // ---- The item dialogs, each on the item as it stands; true when accepted ----
    // `readParameters` becomes true when the user asked for the sensor's parameters to be read
    // from the device.
    virtual bool EditSensor(TZelSensor& sensor, bool& readParameters) = 0;
    virtual bool EditCalculation(TZelCalculation& calculation) = 0;
    // The averaging dialog, which may also remove the calculation's outputs (and with the last
    // one the calculation).
    struct AveragingEdit {
        bool Accepted = false;
        bool Removed = false;
    };
    virtual AveragingEdit EditAveraging(TZelCalculation& calculation) = 0;
    // The analog-input settings of a sensor's value `output`, shown as `label`.
    virtual bool EditAnalogSettings(const std::string& label, TZelSensor& sensor,
                                    TZelInternalOutput& output) = 0;
    virtual bool EditDataOutput(TZelActuator& dataOutput) = 0;
    virtual bool EditAnalogOutput(const std::string& label, TZelActuatorOutput& output,
                                  TZelActuator& dataOutput) = 0;
    // The ID settings and the alarm of a tag (`owner` the sensor or calculation of `output`).
    virtual bool EditIdSettings(const std::string& label, bool isSensor, TZelXmlNode& owner,
                                TZelInternalOutput& output) = 0;
    virtual bool EditAlarm(const std::string& label, bool isSensor, TZelXmlNode& owner,
                           TZelInternalOutput& output) = 0;
    // The parameter-value dialog; `definitions` is the chain that holds its definition.
    virtual bool EditParameter(TZelParameter& parameter, TZelXmlNode* definitions) = 0;

    // ---- Undo ----
    // Saves snapshot `level` of the document; false (and said why) when it cannot be saved.
    virtual bool TakeSnapshot(int level) = 0;
    // Restores snapshot `level` and shows the document again.
    virtual void RestoreSnapshot(int level) = 0;

    // Asks for the access password while AccessLevel is 0; whether a level is granted.
    virtual bool AskAccessLevel() = 0;
    // A warning box: why an edit was refused.
    virtual void Refuse(const std::string& text) = 0;
    // A yes/no question; true for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;

    // ---- The configuration menu and its sub-pages ----
    virtual void ShowPage(PageId page) = 0;
    // The configuration menu's wizard applied to its buttons again.
    virtual void UpdateConfigPageButtons() = 0;
    // The document shown again: its device type selected, every list and field rebuilt.
    virtual void SelectConfiguredDeviceType() = 0;
    // The e-mail page's provider choice cleared.
    virtual void ClearProvider() = 0;
    // The advanced page's system-information list.
    virtual void ShowSystemInfoList(bool enabled, bool visible) = 0;
    // ---- The station page ----
    virtual StationPageFields StationPage() const = 0;
    virtual void OfferStationOk(bool offered) = 0;
    // The system name field (not its edit: SystemNameChange takes it over).
    virtual void SetSystemName(const std::string& name) = 0;
    // The station's name in the title panel.
    virtual void SetStationCaption(const std::string& name) = 0;

    // ---- What the pages show again ----
    virtual void FillSensorLists() = 0;
    virtual void FillTagLists() = 0;
    virtual void FillOutputLists() = 0;
    virtual void FillSystemParameterLists() = 0;
    // Whether the change button of a choice-lists page is offered for its chosen row.
    virtual void OfferChange(PageId page, bool offered) = 0;
    // A parameter row shows its new value.
    virtual void ShowParameterValue(const ParameterRowAt& at, const std::string& value) = 0;
    // The parameters of the sensor are to be read from the device.
    virtual void StartSensorProbe(const std::string& sensorId) = 0;
};

}  // namespace zel
