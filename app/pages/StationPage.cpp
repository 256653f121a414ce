#include "app/pages/StationPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "app/pages/ComboFill.h"

namespace zel {

namespace {

QVariant Encode(const DeviceTypeRef& ref) {
    return QVariantList{Q(ref.Id), ref.Major, ref.Minor, ref.MinorMax};
}

DeviceTypeRef Decode(const QVariant& data) {
    const QVariantList parts = data.toList();
    if (parts.size() != 4) return {};
    return {S(parts[0].toString()), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()};
}

}  // namespace

StationPage::StationPage(QWidget* parent) : Page(PageId::stationPage, parent) {
    TypeLoggerLBL = MakeLabel("TypeLoggerLBL", "TYPE_LOGGER");
    DeviceType = new QComboBox(this);
    DeviceType->setObjectName("DeviceType");
    DeviceType->setMinimumWidth(240);
    TypeLoggerLBL->setBuddy(DeviceType);
    StationOKBTN = MakeAcceptButton();
    StationCancelBTN = MakeCancelButton();

    QFormLayout* form = FieldForm();
    form->addRow(TypeLoggerLBL, DeviceType);
    LayOutFields(form, {StationOKBTN, StationCancelBTN});
    ChainTabOrder({DeviceType, StationOKBTN, StationCancelBTN});
}

void StationPage::FillDeviceTypes(const std::vector<DeviceTypeChoice>& types) {
    FillCombo(*DeviceType, types, [](const DeviceTypeChoice& type) { return Encode(type.Ref); });
}

std::vector<DeviceTypeRef> StationPage::DeviceTypeRefs() const {
    std::vector<DeviceTypeRef> refs;
    for (int i = 0; i < DeviceType->count(); ++i) refs.push_back(Decode(DeviceType->itemData(i)));
    return refs;
}

void StationPage::SelectDeviceType(int index) {
    const QSignalBlocker quiet(DeviceType);
    DeviceType->setCurrentIndex(index);
    DeviceType->setEnabled(index < 0);
}

std::optional<DeviceTypeRef> StationPage::SelectedDeviceType() const {
    if (DeviceType->currentIndex() < 0) return std::nullopt;
    return Decode(DeviceType->currentData());
}

}  // namespace zel
