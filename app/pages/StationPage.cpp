/*
 * Builds the station form and keeps its fields in step with the window: the device-type combo, the
 * read-only version, the system name, the system id and the send delay. Each combo entry stores a
 * DeviceTypeRef packed into a four-part QVariant list, which Decode unpacks when the window reads
 * entries back. Program setters block signals, and the user's edits raise the Edited signals. The
 * system id passes through FilterSystemId first, which keeps systemIdBefore_ as the last accepted
 * text, the baseline for the next edit.
 */
#include "app/pages/StationPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/logic/rules/StationRules.h"
#include "app/pages/ComboFill.h"
#include "dialogs/DeviceTextEdit.h"
#include "dialogs/logic/TextLimits.h"

namespace zel {

namespace {

// The order Id, Major, Minor, MinorMax must match the indices 0 to 3 that Decode reads.
QVariant Encode(const DeviceTypeRef& ref) {
    return QVariantList{Q(ref.Id), ref.Major, ref.Minor, ref.MinorMax};
}

DeviceTypeRef Decode(const QVariant& data) {
    const QVariantList parts = data.toList();
    // Anything that is not a four-part list decodes to a default DeviceTypeRef, such as the
    // invalid QVariant of index -1.
    if (parts.size() != 4) return {};
    return {S(parts[0].toString()), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()};
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(width);
    return edit;
}

// Programmatic text raises nothing for listeners of the edit's change signals.
void SetQuietly(QLineEdit& edit, const std::string& text) {
    const QSignalBlocker quiet(edit);
    edit.setText(Q(text));
}

}  // namespace

StationPage::StationPage(QWidget* parent) : Page(PageId::stationPage, parent) {
    TypeLoggerLBL = MakeLabel("TypeLoggerLBL", "TYPE_LOGGER");
    DeviceType = new QComboBox(this);
    DeviceType->setObjectName("DeviceType");
    DeviceType->setMinimumWidth(240);
    TypeLoggerLBL->setBuddy(DeviceType);
    VersionLBL = MakeLabel("VersionLBL", "VERSION_LOGGER");
    Version = MakeEdit(this, "Version", 80);
    Version->setReadOnly(true);
    // With no focus, Version is left out of the tab chain below.
    Version->setFocusPolicy(Qt::NoFocus);
    StationNameLBL = MakeLabel("StationNameLBL", "STATION_NAME");
    SystemName = MakeEdit(this, "SystemName", 240);
    StationNameLBL->setBuddy(SystemName);
    SystemIdLBL = MakeLabel("SystemIdLBL", "SYSTEM_ID");
    SystemId = MakeEdit(this, "SystemId", 160);
    SystemIdLBL->setBuddy(SystemId);
    DataSendDelayLBL = MakeLabel("DataSendDelayLBL", "DATA_SEND_TIME_DELAY");
    DataSendDelay = MakeEdit(this, "DataSendDelay", 80);
    DataSendDelayLBL->setBuddy(DataSendDelay);
    StationOKBTN = MakeAcceptButton();
    QPushButton* const cancel = MakeCancelButton();

    QFormLayout* form = FieldForm();
    form->addRow(TypeLoggerLBL, DeviceType);
    form->addRow(VersionLBL, Version);
    form->addRow(StationNameLBL, SystemName);
    form->addRow(SystemIdLBL, SystemId);
    form->addRow(DataSendDelayLBL, DataSendDelay);
    LayOutFields(form, {StationOKBTN, cancel});
    ChainTabOrder({DeviceType, SystemName, SystemId, DataSendDelay, StationOKBTN, cancel});

    // textEdited: only the user's edits, typed or pasted.
    connect(DeviceType, &QComboBox::activated, this, &StationPage::DeviceTypeChosen);
    connect(SystemName, &QLineEdit::textEdited, this, &StationPage::SystemNameEdited);
    connect(SystemId, &QLineEdit::textEdited, this, &StationPage::FilterSystemId);
    connect(DataSendDelay, &QLineEdit::textEdited, this, &StationPage::DataSendDelayEdited);
    // The fields stay hidden and the send delay hidden and empty until the window shows a family.
    HideFields();
    SetDataSendDelay(std::nullopt);
}

void StationPage::FillDeviceTypes(const std::vector<DeviceTypeChoice>& types) {
    FillCombo(*DeviceType, types, [](const DeviceTypeChoice& type) { return Encode(type.Ref); });
}

std::vector<DeviceTypeRef> StationPage::DeviceTypeRefs() const {
    std::vector<DeviceTypeRef> refs;
    // Entries without four-part data come back as default refs, so the result always has one ref
    // per combo entry.
    for (int i = 0; i < DeviceType->count(); ++i) refs.push_back(Decode(DeviceType->itemData(i)));
    return refs;
}

void StationPage::SelectDeviceType(int index) {
    const QSignalBlocker quiet(DeviceType);
    DeviceType->setCurrentIndex(index);
    // The combo is usable only at -1: SelectDeviceType(2) selects entry 2 and disables it, and
    // SelectDeviceType(-1) clears and reopens it.
    DeviceType->setEnabled(index < 0);
}

std::optional<DeviceTypeRef> StationPage::SelectedDeviceType() const {
    if (DeviceType->currentIndex() < 0) return std::nullopt;
    return Decode(DeviceType->currentData());
}

void StationPage::HideFields() {
    Version->clear();
    // SetSystemId instead of clear() also empties systemIdBefore_, so the filter's baseline
    // matches the empty field.
    SetSystemId({});
    // The send delay is not touched here; SetDataSendDelay alone shows, hides or empties it.
    for (QWidget* widget :
         {static_cast<QWidget*>(VersionLBL), static_cast<QWidget*>(Version),
          static_cast<QWidget*>(StationNameLBL), static_cast<QWidget*>(SystemName),
          static_cast<QWidget*>(SystemIdLBL), static_cast<QWidget*>(SystemId)})
        widget->setVisible(false);
}

void StationPage::ShowFields(bool versionAndName, bool systemId, int systemNameSize,
                             int systemIdSize, bool repeated) {
    for (QWidget* widget :
         {static_cast<QWidget*>(VersionLBL), static_cast<QWidget*>(Version),
          static_cast<QWidget*>(StationNameLBL), static_cast<QWidget*>(SystemName)})
        widget->setVisible(versionAndName);
    SystemIdLBL->setVisible(systemId);
    SystemId->setVisible(systemId);
    // The limits are applied even to hidden fields, so they already hold when the fields are shown
    // later.
    LimitToDeviceText(*SystemName, systemNameSize, repeated);
    LimitToDeviceText(*SystemId, systemIdSize, repeated);
    const int nameChars = TextLimitChars(systemNameSize);
    // A negative character count means no limit, so 32767, QLineEdit's default maximum, is
    // restored.
    SystemName->setMaxLength(nameChars < 0 ? 32767 : nameChars);
    const int idChars = TextLimitChars(systemIdSize);
    SystemId->setMaxLength(idChars < 0 ? 32767 : idChars);
}

void StationPage::SetVersion(const std::string& text) { Version->setText(Q(text)); }

void StationPage::SetSystemName(const std::string& text) { SetQuietly(*SystemName, text); }

void StationPage::SetSystemId(const std::string& text) {
    SetQuietly(*SystemId, text);
    // The baseline is read back from the edit, which truncates text longer than its maximum
    // length.
    systemIdBefore_ = SystemId->text();
}

void StationPage::SetDataSendDelay(const std::optional<std::string>& text) {
    // A missing value also empties the field, so a hidden send delay never keeps old text.
    SetQuietly(*DataSendDelay, text.value_or(""));
    DataSendDelayLBL->setVisible(text.has_value());
    DataSendDelay->setVisible(text.has_value());
}

std::string StationPage::SystemNameText() const { return S(SystemName->text()); }
std::string StationPage::SystemIdText() const { return S(SystemId->text()); }
std::string StationPage::DataSendDelayText() const { return S(DataSendDelay->text()); }
bool StationPage::AsksDataSendDelay() const { return !DataSendDelay->isHidden(); }

// The enabled state stands for openness: -1 in SelectDeviceType enables the combo, while a
// selection or LockDeviceType disables it.
bool StationPage::DeviceTypeOpen() const { return DeviceType->isEnabled(); }
void StationPage::LockDeviceType() { DeviceType->setEnabled(false); }
void StationPage::OfferOk(bool offered) { StationOKBTN->setEnabled(offered); }

void StationPage::FilterSystemId(const QString& edited) {
    // The filter compares the previously accepted text with the edited one, and its result becomes
    // the field's text.
    const QString filtered = Q(FilterSystemIdEdit(S(systemIdBefore_), S(edited)));
    if (filtered != edited) {
        // Same length: the caret stays where the user left it.
        const int caret = SystemId->cursorPosition();
        // setText would move the caret to the end, so it is saved and restored, and the blocker
        // keeps the program's rewrite silent.
        const QSignalBlocker quiet(SystemId);
        SystemId->setText(filtered);
        SystemId->setCursorPosition(caret);
    }
    // Stored even when nothing changed, so the next edit is compared with what the field now
    // shows.
    systemIdBefore_ = filtered;
    // Raised after every user edit, filtered or not, once the field holds its final text.
    emit SystemIdEdited();
}

}  // namespace zel
