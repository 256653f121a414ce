// The configuration menu with its wizard, the station page, and the pages of system
// parameters (advanced, e-mail, alarm handling, the ZEL-6912 page), and new items of a shipped
// device type. The pictures of other configurations come first; the pump station of the walk
// is open again after the last.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/pages/ChoiceListsPage.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/ItemList.h"
#include "app/pages/ParameterGroupPage.h"
#include "app/pages/StationPage.h"
#include "dialogs/AnalogOutputForm.h"
#include "dialogs/DeviceTextEdit.h"
#include "dialogs/SensorForm.h"
#include "model/Globals.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorOutput.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelConfigXml.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensors.h"
#include "tests/uisupport/FixtureFolder.h"
#include "tests/uisupport/Named.h"
#include "tools/zelshots/ShotRegistry.h"
#include "ui/MessageBoxes.h"
#include "ui/QtText.h"

using zel::test::Named;

namespace zel::shots {

namespace {

// A new configuration of a type with the given mask, its lists built from the definitions.
void NewOfMask(Context& c, const char* type, int major, int minor, int minorMax) {
    c.Form.ReplaceDocument(std::make_unique<TZelConfigXml>());
    ConfigXml->SetDeviceType(type, major, minor);
    ConfigXml->Name = "Dam";
    CurrentDeviceType = nullptr;
    for (TZelDeviceMask& mask : ListItems(ProgramXml->DeviceMasks.get()))
        if (mask.DeviceType == type && mask.Major == major && mask.Minor == minor &&
            mask.MinorMax == minorMax && CurrentDeviceType == nullptr)
            CurrentDeviceType = &mask;
    c.Form.FillSystemParameterLists();
}

// The window reads `catalogue` as its catalogue, as at a language switch.
void UseCatalogue(Context& c, const std::string& catalogue) {
    std::filesystem::copy_file(catalogue, c.App.Folder.File("zelprogrammer.xml"),
                               std::filesystem::copy_options::overwrite_existing);
    c.Form.LanguageCBChange();
}

const Register kConfigNew(200, "config-menu-new", [](Context& c) {
    c.Form.ReplaceDocument(std::make_unique<TZelConfigXml>());
    c.Form.SelectConfiguredDeviceType();
    c.Form.UpdateConfigPageButtons();
    return ShowPage(c, PageId::configPage, "CONFIGURE_SUBSTATION");
});

const Register kConfig(220, "config-menu", [](Context& c) {
    OpenFixture(c, "config_full.xml");
    Pages(c.Form).stationPage->SetSystemId("0042");
    c.Form.UpdateConfigPageButtons();
    return ShowPage(c, PageId::configPage, "CONFIGURE_SUBSTATION", kPumpStation);
});

// Leaving the configuration with changes unsaved: the question over the configuration menu.
const Register kSaveChanges(221, "save-changes-question", [](Context& c) {
    OpenFixture(c, "config_full.xml");
    ShowPage(c, PageId::configPage, "CONFIGURE_SUBSTATION", ConfigXml->Name.c_str());
    std::unique_ptr<QMessageBox> box = YesNoCancelBox(&c.Form, KeyText("SAVE_CONFIG_CHANGES"));
    box->setWindowModality(Qt::NonModal);
    return c.Keep(std::move(box));
});

const Register kStationNew(205, "station-page-new", [](Context& c) {
    c.Form.ReplaceDocument(std::make_unique<TZelConfigXml>());
    c.Form.SelectConfiguredDeviceType();
    return ShowPage(c, PageId::stationPage, "CONFIGURE_SUBSTATION");
});

const Register kStation(225, "station-page", [](Context& c) {
    OpenFixture(c, "config_full.xml");
    // The test file has no id: given as the user would, so the page's rule sees it.
    Pages(c.Form).stationPage->SetSystemId("0042");
    emit Pages(c.Form).stationPage->SystemIdEdited();
    return ShowPage(c, PageId::stationPage, "CONFIGURE_SUBSTATION", kPumpStation);
});

// A ZEL-717 name refuses a '>' as typed and says why under the field.
const Register kStationRefusal(226, "station-page-refusal", [](Context& c) {
    OpenFixture(c, "config_full.xml");
    QWidget* page = ShowPage(c, PageId::stationPage, "CONFIGURE_SUBSTATION", kPumpStation);
    auto* name = Pages(c.Form).stationPage->findChild<QLineEdit*>(QStringLiteral("SystemName"));
    if (name == nullptr) throw std::runtime_error("station page without its name field");
    name->end(false);
    name->insert(QStringLiteral(" > 1"));
    // The next pictures of the page show no refusal.
    c.After = [name] {
        if (QLabel* note = RefusalNote(*name)) note->hide();
    };
    return page;
});

const Register kAdvanced(230, "advanced-page", [](Context& c) {
    OpenFixture(c, "config_full.xml");
    return ShowPage(c, PageId::advancedPage, "CONFIGURE_SUBSTATION", kPumpStation);
});

const Register kEmail(235, "email-page", [](Context& c) {
    OpenFixture(c, "config_full.xml");
    return ShowPage(c, PageId::emailPage, "CONFIGURE_SUBSTATION", kPumpStation);
});

const Register kModem(240, "modem-menu", [](Context& c) {
    OpenFixture(c, "config_full.xml");
    return ShowPage(c, PageId::modemPage, "CONFIGURE_SUBSTATION", kPumpStation);
});

const Register kAlarm(210, "alarm-page", [](Context& c) {
    NewOfMask(c, "ZEL717", 2, 0, 9);
    return ShowPage(c, PageId::alarmPage, "CONFIGURE_SUBSTATION", "Dam");
});

const Register kSixNineOneTwo(215, "config-6912-page", [](Context& c) {
    NewOfMask(c, "ZEL6912", 1, 0, 0);
    return ShowPage(c, PageId::config6912Page, "CONFIGURE_SUBSTATION", "Dam");
});

// A new configuration of the device type named `typeName` on the catalogue the program ships
// with, chosen on the station page; the test catalogue is back for the pictures that follow.
void NewOnShippedCatalogue(Context& c, const QString& typeName) {
    UseCatalogue(c, test::FixtureFolder::ShippedFile("zelprogrammer.xml"));
    c.After = [&c] { UseCatalogue(c, test::FixtureFolder::FixtureFile("zelprogrammer.xml")); };
    c.Form.ReplaceDocument(std::make_unique<TZelConfigXml>());
    c.Form.SelectConfiguredDeviceType();
    QComboBox& types = *Named<QComboBox>(*Pages(c.Form).stationPage, "DeviceType");
    types.setCurrentIndex(types.findText(typeName));
    emit types.activated(types.currentIndex());
}

// The station page offers the shipped device types by name.
const Register kStationShipped(884, "station-page-shipped", [](Context& c) {
    NewOnShippedCatalogue(c, QStringLiteral("ZEL-93 III 1.x"));
    return ShowPage(c, PageId::stationPage, "CONFIGURE_SUBSTATION");
});

// The system parameters of a shipped mask: group names come from the shipped language file.
const Register kAdvancedShipped(886, "advanced-page-shipped", [](Context& c) {
    NewOnShippedCatalogue(c, QStringLiteral("ZEL-070 2.x"));
    return ShowPage(c, PageId::advancedPage, "CONFIGURE_SUBSTATION");
});

// Chooses the row of `list` whose text is `text` (as a click does) and presses `button`.
void AddFromList(ItemList* list, const std::string& text, QPushButton* button) {
    const std::vector<std::string>& texts = list->Texts();
    const auto row = std::find(texts.begin(), texts.end(), text);
    if (row == texts.end()) throw std::runtime_error("no row " + text + " in the walk");
    list->setCurrentIndex(list->model()->index(static_cast<int>(row - texts.begin()), 0));
    button->click();
}

// New items of a ZEL-93 III each on a free analog input, the second analog sensor's value
// named apart: AI 0, AI 1 and AI 2 for the pair, AI 3.
const Register kSensorsShipped(888, "sensors-page-new-items-shipped", [](Context& c) {
    NewOnShippedCatalogue(c, QStringLiteral("ZEL-93 III 1.x"));
    SensorsPage& page = *Pages(c.Form).sensorsPage;
    for (const char* driver : {"Analog sensor", "Two analog inputs", "Analog sensor"})
        AddFromList(Named<zel::ItemList>(page, "AvailableSensorList"), driver,
                    Named<QPushButton>(page, "AddSensorBtn"));
    Named<zel::ItemList>(page, "SensorList")
        ->setCurrentIndex(Named<zel::ItemList>(page, "SensorList")->model()->index(2, 0));
    return ShowPage(c, PageId::sensorsPage, "CONFIGURE_SUBSTATION");
});

// The GPS receiver of a ZEL-070 as its dialog shows it: the receiver's own terminal only.
const Register kGpsReceiverShipped(890, "sensor-gps-receiver-shipped", [](Context& c) {
    NewOnShippedCatalogue(c, QStringLiteral("ZEL-070 2.x"));
    SensorsPage& page = *Pages(c.Form).sensorsPage;
    AddFromList(Named<zel::ItemList>(page, "AvailableSensorList"), "GPS receiver",
                Named<QPushButton>(page, "AddSensorBtn"));
    if (!ConfigXml->Sensors || !ConfigXml->Sensors->First())
        throw std::runtime_error("no GPS receiver in the walk");
    auto& receiver = static_cast<TZelSensor&>(*ConfigXml->Sensors->First());
    return c.Keep(std::make_unique<TSensorForm>(&c.Form, c.App.AllSeams(),
                                                DialogContext(*ConfigXml), receiver, nullptr));
});

// The second analog output of a ZEL-93 III: the outputs the first leaves free, its own chosen.
const Register kSecondAnalogOutput(893, "analog-output-second-shipped", [](Context& c) {
    NewOnShippedCatalogue(c, QStringLiteral("ZEL-93 III 1.x"));
    SensorsPage& sensors = *Pages(c.Form).sensorsPage;
    AddFromList(Named<zel::ItemList>(sensors, "AvailableSensorList"), "Analog sensor",
                Named<QPushButton>(sensors, "AddSensorBtn"));
    AnalogOutputPage& page = *Pages(c.Form).analogOutputPage;
    for (int i = 0; i < 2; ++i) {
        Named<zel::ItemList>(page, "ParameterAnalogList")
            ->setCurrentIndex(
                Named<zel::ItemList>(page, "ParameterAnalogList")->model()->index(0, 0));
        Named<QPushButton>(page, "AddAnalogOutputBTN")->click();
    }
    TZelActuator& analog = *ConfigXml->Actuators->First();
    auto& second = static_cast<TZelActuatorOutput&>(*analog.Outputs->First()->Next);
    return c.Keep(std::make_unique<TAnalogOutputForm>(
        &c.Form, c.App.AllSeams(), DialogContext(*ConfigXml), "Value", second, analog));
});

// The pages of one settings group each, and the e-mail page, with the settings of a shipped
// device type, as the help shows them.
struct GroupShot {
    int Order;
    const char* Name;
    const char* TypeName;
    PageId Page;
};

constexpr GroupShot kGroupShots[] = {
    {900, "email-page-shipped", "ZEL-93 III 1.x", PageId::emailPage},
    {901, "dial-in-page", "ZEL-93 III 1.x", PageId::dialinPage},
    {902, "dial-out-page", "ZEL-93 III 1.x", PageId::dialoutPage},
    {903, "alarm-page-shipped", "ZEL-070 2.x", PageId::alarmPage},
    {904, "deployment-page", "ZEL-070 2.x", PageId::deploymentPage},
    {905, "time-sync-page", "ZEL-070 2.x", PageId::timeSyncPage},
    {906, "auto-upgrade-page", "ZEL-070 2.x", PageId::autoUpgradePage},
};

const bool kGroupPagesRegistered = [] {
    for (const GroupShot& shot : kGroupShots)
        Register(shot.Order, shot.Name, [shot](Context& c) {
            NewOnShippedCatalogue(c, QString::fromUtf8(shot.TypeName));
            return ShowPage(c, shot.Page, "CONFIGURE_SUBSTATION");
        });
    return true;
}();

}  // namespace

}  // namespace zel::shots
