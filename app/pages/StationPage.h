#pragma once
// stationPage: the device type of the configuration, its version, system name, system id and
// data send delay. The language switch fills the device types from the catalogue; each entry
// carries the catalogue entry's id and version range, never a pointer into it.
//
// The system id's edits by the user come through SystemIdEdited with the forbidden characters
// already turned into spaces; text the program sets raises no signal.

#include <optional>
#include <string>
#include <vector>

#include "app/logic/rows/CatalogueChoices.h"
#include "app/pages/Page.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zel {

class StationPage : public Page {
    Q_OBJECT
public:
    explicit StationPage(QWidget* parent = nullptr);

    // Device types in catalogue order; nothing selected.
    void FillDeviceTypes(const std::vector<DeviceTypeChoice>& types);
    // The entries, in combo order.
    std::vector<DeviceTypeRef> DeviceTypeRefs() const;
    // Selects entry `index` (-1: none); a configuration whose type an entry matches cannot
    // change it, so the combo is usable only while nothing is selected.
    void SelectDeviceType(int index);
    std::optional<DeviceTypeRef> SelectedDeviceType() const;

    // The version, name and id fields hidden and emptied (no device type usable).
    void HideFields();
    // The fields a family shows, with the limits of its device text fields (bytes, the
    // terminating zero included; 0 or less: none); `repeated`: they refuse '>' and "Error" as
    // typed, the device repeating them in its answers.
    void ShowFields(bool versionAndName, bool systemId, int systemNameSize, int systemIdSize,
                    bool repeated = false);
    // Set by the program: no change signal.
    void SetVersion(const std::string& text);
    void SetSystemName(const std::string& text);
    void SetSystemId(const std::string& text);
    // None: the send-delay field is hidden and empty.
    void SetDataSendDelay(const std::optional<std::string>& text);

    std::string SystemNameText() const;
    std::string SystemIdText() const;
    std::string DataSendDelayText() const;
    // Whether the send-delay field is shown (the family has one).
    bool AsksDataSendDelay() const;

    // The device type can still be chosen (nothing selected yet, or not yet locked).
    bool DeviceTypeOpen() const;
    // The wizard passed the station: the type can no longer change.
    void LockDeviceType();
    // The OK button offered or not.
    void OfferOk(bool offered);

signals:
    // The user chose a device type in the list.
    void DeviceTypeChosen();
    // A user's edit of each field (typed or pasted).
    void SystemNameEdited();
    void SystemIdEdited();
    void DataSendDelayEdited();

private:
    void FilterSystemId(const QString& edited);

    QLabel* TypeLoggerLBL;
    QComboBox* DeviceType;
    QLabel* VersionLBL;
    QLineEdit* Version;  // read-only: the document's version
    QLabel* StationNameLBL;
    QLineEdit* SystemName;
    QLabel* SystemIdLBL;
    QLineEdit* SystemId;
    QLabel* DataSendDelayLBL;
    QLineEdit* DataSendDelay;
    QPushButton* StationOKBTN;
    QString systemIdBefore_;
};

}  // namespace zel
