#pragma once
// stationPage: the device type of the configuration (and, with the configuration menu, its
// version, name and system id). The language switch fills the device types from the catalogue;
// each entry carries the catalogue entry's id and version range, never a pointer into it.

#include <optional>
#include <vector>

#include "app/logic/CatalogueChoices.h"
#include "app/pages/Page.h"

class QComboBox;
class QLabel;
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

    QLabel* TypeLoggerLBL;
    QComboBox* DeviceType;
    QPushButton* StationOKBTN;
    QPushButton* StationCancelBTN;
};

}  // namespace zel
