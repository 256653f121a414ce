#pragma once
// The window against the family 1 simulator: the family 1 catalogue, links that neither settle
// nor wait long for a restart, and a device whose configuration was written into it by a
// document of its own over the direct cable.

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "app/MainForm.h"
#include "dialogs/ModemLoginForm.h"
#include "exchange/DeviceSideHooks.h"
#include "link/ZelInterface.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "model/ZelSettingsXml.h"
#include "model/ZelSubStations.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/sim/TempFolder.h"
#include "tests/uisupport/FixtureFolder.h"
#include "tests/uisupport/ScriptedSeams.h"

namespace zel::test {

// A family 1 configuration with one analog sensor of two outputs, as the device keeps it; with
// `sdCard` also the "HARDWARE" group naming the data card the records are logged on.
inline void FillFamily1Configuration(TZelConfigXml& doc, const char* sdCard = nullptr) {
    doc.Name = "Riverside";
    doc.Parameters = std::make_unique<TZelParameters>();
    TZelParameter* system = doc.Parameters->Add(std::make_unique<TZelParameter>("SYSCFG", ""));
    system->Parameters = std::make_unique<TZelParameters>();
    for (const auto& [id, value] :
         {std::pair{"SYSID", "ST-01"}, std::pair{"TYPE", "River gauge"}, std::pair{"TZ", "-2"},
          std::pair{"NLR", "60"}, std::pair{"ALR", "0.5"}}) {
        system->Parameters->Add(std::make_unique<TZelParameter>(id, value));
    }
    if (sdCard != nullptr) {
        TZelParameter* hardware =
            doc.Parameters->Add(std::make_unique<TZelParameter>("HARDWARE", ""));
        hardware->Parameters = std::make_unique<TZelParameters>();
        hardware->Parameters->Add(std::make_unique<TZelParameter>("SDCARD", sdCard));
    }
    doc.Sensors = std::make_unique<TZelSensors>();
    auto sensor = std::make_unique<TZelSensor>();
    sensor->Id = "3";
    sensor->Driver = "10";
    sensor->NormalInterval = 60;
    sensor->AlarmInterval = 10;
    sensor->Outputs = std::make_unique<TZelInternalOutputs>();
    const struct {
        const char* id;
        const char* name;
        const char* code;
        int decimals;
    } outputs[] = {{"1", "Level", "LV", 2}, {"2", "Flow", "FL", 3}};
    for (const auto& made : outputs) {
        auto output = std::make_unique<TZelInternalOutput>();
        output->Id = made.id;
        output->Name = made.name;
        output->Code = made.code;
        output->Unit = "m";
        output->Decimals = made.decimals;
        sensor->Outputs->Add(std::move(output));
    }
    sensor->Inputs = std::make_unique<TZelSensorInputs>();
    const struct {
        const char* id;
        const char* terminal;
        const char* mode;
        float min;
        float max;
    } inputs[] = {{"1", "5", "2", -10, 30}, {"2", "0", "1", 0, 2.5F}};
    for (const auto& made : inputs) {
        auto input = std::make_unique<TZelSensorInput>();
        input->Id = made.id;
        input->TerminalType = "AIN1";
        input->Terminal = made.terminal;
        input->TerminalMode = made.mode;
        input->MinRange = made.min;
        input->MaxRange = made.max;
        sensor->Inputs->Add(std::move(input));
    }
    doc.Sensors->Add(std::move(sensor));
}

// The family 1 catalogue in the window, loaded by the language switch as at start-up (so the
// device-type list offers its types), and links that neither settle nor wait for a restart
// long.
inline void UseFamily1World(TMainForm& form, const FixtureFolder& folder) {
    folder.Write("zelprogrammer.xml",
                 ReadWholeFile(zel::sim::FixturesDir() + "catalogue_family1.xml"));
    QVERIFY(form.LanguageCBChange());
    zel::DeviceSideHooks hooks = zel::GetDeviceSideHooks();
    hooks.PrepareLink = [prepare = hooks.PrepareLink](TZelInterface& link) {
        prepare(link);
        link.OpenSettleTime = std::chrono::milliseconds(0);
        link.RestartPause = std::chrono::milliseconds(60);
    };
    zel::SetDeviceSideHooks(hooks);
}

// The settings remember one family 1 substation, "Riverside" at `address`, last downloaded
// on `lastDownload`.
inline TZelSubStation* RememberFamily1Station(const std::string& address,
                                              const std::string& lastDownload = "") {
    SettingsXml->Substations = std::make_unique<TZelSubStations>();
    auto entry = std::make_unique<TZelSubStation>();
    entry->Id = "1";
    entry->Name = "Riverside";
    entry->PortNbr = address;
    entry->Protocol = 1;
    entry->LastDownload = lastDownload;
    return SettingsXml->Substations->Add(std::move(entry));
}

// The user logs in with `user` and `password` in the log-in dialog.
inline zel::test::ScriptedDialogRunner::Act LogIn(QString user, QString password) {
    return [user, password](QDialog& shown) {
        auto& dialog = static_cast<TModemLoginForm&>(shown);
        dialog.UserEdit->setText(user);
        dialog.PasswordEdit->setText(password);
        dialog.OKBTN()->click();
    };
}

// The device gets the configuration of FillFamily1Configuration from a document of its own,
// over the direct cable.
inline void SeedFamily1Device(zel::sim::Family1Sim& device, const std::string& deviceType,
                              int major, int minor, const char* sdCard = nullptr) {
    auto runner = zel::sim::SimPeerRunner::OnPty(device);
    TZelConfigXml seed;
    QVERIFY(seed.SetDeviceType(deviceType, major, minor));
    FillFamily1Configuration(seed, sdCard);
    std::atomic<bool> cancel{false};
    QVERIFY2(seed.Connect(TZelInterface::kLinkSerial, runner->SlaveName(), 115200, "", &cancel),
             seed.LastError.c_str());
    QVERIFY2(seed.WriteConfigurationToDevice(), seed.LastError.c_str());
    seed.CloseInterface();
    runner->Stop();
}

}  // namespace zel::test
