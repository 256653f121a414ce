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
#include "tests/uisupport/DeviceWorld.h"
#include "tests/uisupport/FixtureFolder.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/ScriptedSeams.h"

namespace zel::test {

// The family 1 catalogue in the window, loaded by the language switch as at start-up (so the
// device-type list offers its types), and links that neither settle nor wait for a restart
// long.
inline void UseFamily1World(TMainForm& form, const FixtureFolder& folder) {
    folder.Write("zelprogrammer.xml",
                 ReadWholeFile(zel::sim::FixturesDir() + "catalogue_family1.xml"));
    QVERIFY(form.LanguageCBChange());
    ShortenLinkPauses();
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
        Named<QLineEdit>(dialog, "UserEdit")->setText(user);
        Named<QLineEdit>(dialog, "PasswordEdit")->setText(password);
        dialog.OKBTN()->click();
    };
}

// The device gets the configuration of FillFamily1Configuration from a document of its own,
// over the direct cable.
inline void SeedFamily1Device(zel::sim::Family1Sim& device, const std::string& deviceType,
                              int major, int minor, const char* sdCard = nullptr) {
    const std::string error = SeedFamily1(device, deviceType, major, minor, sdCard);
    QVERIFY2(error.empty(), error.c_str());
}

}  // namespace zel::test
