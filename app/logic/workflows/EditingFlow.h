#pragma once
// Editing the configuration (the window's document, against its device mask and catalogue) from the
// configuration pages: the sub-pages of the configuration menu and the modem menu entered and left
// with their undo; the station's fields; sensors added from their drivers, changed in the sensor
// dialog or removed with their outputs; values added (a further sensor output, a calculation,
// an averaging calculation), changed in their dialogs or removed with whatever referred to
// them; tags opened by column; parameter rows edited in place; data outputs and analog outputs.
//
// The rules of the undo: a sub-page is entered with the snapshot of its level
// (app/logic/rules/SubPages.h), its Cancel restores it and its OK keeps the edits; a dialog on an
// existing item runs under snapshot 2 (no dialog when it cannot be saved) and is undone by it
// when not accepted, so no partial edit survives; a new item opens its dialog only when it is
// not valid as it was made (a new averaging calculation always opens it), and its cancelled
// dialog leaves the document as it was: a new calculation or data output stays outside the
// document until accepted, while a new sensor (its inputs placed, its outputs named), a new
// averaging calculation and a new analog output (when the document has its analog data output
// already) go into the document at once and are taken out again when the dialog is cancelled.
// A further output of a sensor or calculation already there is added without a dialog. What the
// document becomes is decided by app/logic/rules/ItemEditing.h, app/logic/rules/NewItems.h and
// app/logic/rules/StationRules.h; the dialogs, the snapshots, the pages and the lists are the
// view's.
//
// Each handler takes what the page's user chose (a row's value, never a pointer into the
// document) and finds the item again in the document; a row whose item has gone does nothing.

#include <string>
#include <vector>

#include "app/logic/rows/CatalogueChoices.h"
#include "app/logic/rows/OutputLists.h"
#include "app/logic/rows/ParameterEntry.h"
#include "app/logic/rows/ParameterLists.h"
#include "app/logic/rows/TagRows.h"
#include "app/logic/workflows/ConfigurationSlots.h"
#include "app/logic/workflows/EditingView.h"
#include "app/logic/workflows/OperationSlots.h"

namespace zel {

struct SubPage;
class ValidationPass;

class EditingFlow {
public:
    // `operation`: the link choice and the access level, as the window holds them.
    EditingFlow(EditingView& view, ConfigurationSlots configuration, OperationSlots operation)
        : view_(view), configuration_(configuration), operation_(operation) {}

    EditingFlow(const EditingFlow&) = delete;
    EditingFlow& operator=(const EditingFlow&) = delete;

    // ---- The sub-pages of the configuration menu and the modem menu ----
    // Entered with the snapshot of its level; the advanced page behind its access gate.
    void EnterSubPage(PageId page);
    void AcceptSubPage(PageId page);
    void CancelSubPage(PageId page);

    // ---- The station page's fields, edited by the user ----
    // The name goes into the document, into the remembered substation that follows it, and
    // into the title panel.
    void SystemNameChange();
    void SystemIdChange();
    // Only a number the delay takes is stored; the page's OK names what is wrong with another.
    void DataSendDelayChange();
    // A provider chosen on the e-mail page (`providerId` empty: none): after a Yes its presets
    // go into the document's communication settings and every list is rebuilt.
    void ProviderCBChange(const std::string& providerId);

    // ---- Sensors (sensorsPage) ----
    // `changeOffered`: whether the page's change button is on; a change waits for it.
    void AddSensorBtnClick(const CatalogueChoice* driver);
    void ChangeSensorBtnClick(const SensorRow* row, bool changeOffered);
    void RemoveSensorBtnClick(const SensorRow* row);
    // A newly chosen sensor: its check decides whether it may be changed.
    void SensorListClick(const SensorRow* row);

    // ---- Values (parameterPage) ----
    void AddParametersBtnClick(const TParameterListEntry* available);
    void ChangeCalculationBtnClick(const TParameterListEntry* chosen, bool changeOffered);
    void RemoveParametersBtnClick(const TParameterListEntry* chosen);
    void ParameterListClick(const TParameterListEntry* chosen);

    // ---- Tags (tagPage): a cell's column group opens the ID-settings or the alarm dialog ----
    void TagListDblClick(const std::vector<TagRow>& rows, int row, int column);

    // ---- Parameter rows edited in place ----
    // A row of a parameter-group list; `shown` is what it shows (null: none).
    void SysParameterListDblClick(const ParameterRowAt& at, const ParameterGroupRow* shown);
    // A row of the ZEL-6912 list: two parameters behind the access gate, and the system name
    // kept in step with the system id.
    void SysCfg6912ListDblClick(int row, const ParameterGroupRow* shown);

    // ---- Data outputs (dataOutputPage) ----
    void AddDataOutputBtnClick(const CatalogueChoice* driver);
    void ChangeDataOutputBtnClick(const DataOutputRow* row, bool changeOffered);
    void RemoveDataOutputBtnClick(const DataOutputRow* row);
    void DataOutputListClick(const DataOutputRow* row);

    // ---- Analog outputs (analogOutputPage) ----
    // An analog output on the chosen value.
    void AddAnalogOutputBtnClick(const TParameterListEntry* value);
    void ChangeAnalogOutputBtnClick(const AnalogOutputRow* row, bool changeOffered);
    void RemoveAnalogOutputBtnClick(const AnalogOutputRow* row);

private:
    // The snapshot level of a dialog on an existing item.
    static constexpr int ItemSnapshot = 2;

    // The advanced page behind the access gate (none for family 4), its system-information
    // list enabled and shown by the access level and the configuration's origin.
    void AdvancedConfigBTNClick();
    void StationOKBTNClick();
    // Back to the configuration menu with the station row's snapshot restored, or to the load
    // page while the device type is still to be chosen.
    void StationCancelBTNClick(const SubPage& station);
    void ParametersOKBTNlick();
    // Saves the sub-page's snapshot, then shows it; nothing when the snapshot fails.
    void ShowSubPage(PageId page, int level);
    // The station page's OK: a device type chosen, a system name, and a system id where the
    // family has one.
    void ApplyStationButtonRule();

    // A dialog on an existing item under snapshot ItemSnapshot: whether it was accepted.
    template <class Dialog>
    bool EditUnderSnapshot(Dialog dialog);
    // Whether a new item may stay: valid as created, or its dialog accepted.
    template <class Dialog>
    bool NewItemAccepted(bool validAsCreated, Dialog dialog);
    bool EditAveraging(TZelCalculation& calculation);
    // The parameter-value dialog on the parameter of an editable row; accepted, the row shows
    // the value as its check formats it, or every list is rebuilt when the check fails.
    void EditParameterRow(const ParameterRowAt& at, TZelParameter& parameter,
                          TZelXmlNode* definitions);

    TZelConfigXml* Document() const { return configuration_.Document.get(); }
    TZelDeviceMask* Mask() const { return configuration_.Mask; }
    // A validation pass over the document (which must be there) with its mask and the
    // catalogue, for one check.
    ValidationPass CheckPass() const;
    // What `build` makes from a driver, made in such a pass: a new input takes the first output
    // its definition accepts among the document's, judged with the mask.
    template <class Build>
    auto BuiltInPass(Build build) const;

    EditingView& view_;
    ConfigurationSlots configuration_;
    OperationSlots operation_;
};

}  // namespace zel
