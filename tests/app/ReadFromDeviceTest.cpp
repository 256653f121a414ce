// The whole road of reading a configuration: the operation button, the link pages and the
// dispatcher against the family 1 simulator, over a pseudo-terminal (direct cable) and over
// loopback TCP through the device's log-in; a connect that fails, and a Cancel on the wait page.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "app/MainForm.h"
#include "app/MainGlobals.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/SelectPortPage.h"
#include "app/pages/WaitPage.h"
#include "dialogs/KeyValueList.h"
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
#include "tests/sim/LoginGate.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/uisupport/StartedWindowTest.h"

using std::chrono::milliseconds;
using zel::PageId;

namespace {

// A family 1 configuration with one analog sensor of two outputs, as the device keeps it.
void FillConfiguration(TZelConfigXml& doc) {
    doc.Name = "Riverside";
    doc.Parameters = std::make_unique<TZelParameters>();
    TZelParameter* system = doc.Parameters->Add(std::make_unique<TZelParameter>("SYSCFG", ""));
    system->Parameters = std::make_unique<TZelParameters>();
    for (const auto& [id, value] :
         {std::pair{"SYSID", "ST-01"}, std::pair{"TYPE", "River gauge"}, std::pair{"TZ", "-2"},
          std::pair{"NLR", "60"}, std::pair{"ALR", "0.5"}}) {
        system->Parameters->Add(std::make_unique<TZelParameter>(id, value));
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

// The user logs in with `user` and `password`.
zel::test::ScriptedDialogRunner::Act LogIn(QString user, QString password) {
    return [user, password](QDialog& shown) {
        auto& dialog = static_cast<TModemLoginForm&>(shown);
        dialog.UserEdit->setText(user);
        dialog.PasswordEdit->setText(password);
        dialog.OKBTN()->click();
    };
}

}  // namespace

class ReadFromDeviceTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    // The family 1 catalogue, and links that neither settle nor wait for a restart long.
    void PrepareWorld() {
        std::string error;
        auto catalogue = std::make_unique<TZelProgramXml>();
        QVERIFY2(catalogue->LoadFromFile(zel::sim::FixturesDir() + "catalogue_family1.xml"),
                 catalogue->LastError.c_str());
        QVERIFY(form->ReplaceCatalogue(std::move(catalogue)));
        zel::DeviceSideHooks hooks = zel::GetDeviceSideHooks();
        hooks.PrepareLink = [prepare = hooks.PrepareLink](TZelInterface& link) {
            prepare(link);
            link.OpenSettleTime = milliseconds(0);
            link.RestartPause = milliseconds(60);
        };
        zel::SetDeviceSideHooks(hooks);
    }

    // The device gets its configuration from a document of its own, over the direct cable.
    void Seed(zel::sim::Family1Sim& device) {
        auto runner = zel::sim::SimPeerRunner::OnPty(device);
        TZelConfigXml seed;
        QVERIFY(seed.SetDeviceType("ZEL93III", 1, 4));
        FillConfiguration(seed);
        std::atomic<bool> cancel{false};
        QVERIFY2(seed.Connect(TZelInterface::kLinkSerial, runner->SlaveName(), 115200, "", &cancel),
                 seed.LastError.c_str());
        QVERIFY2(seed.WriteConfigurationToDevice(), seed.LastError.c_str());
        seed.CloseInterface();
        runner->Stop();
    }

    TZelSubStation* RememberStation(const std::string& address) {
        SettingsXml->Substations = std::make_unique<TZelSubStations>();
        auto entry = std::make_unique<TZelSubStation>();
        entry->Id = "1";
        entry->Name = "Riverside";
        entry->PortNbr = address;
        entry->Protocol = 1;
        return SettingsXml->Substations->Add(std::move(entry));
    }

    void ReadOverTheCable(const std::string& port) {
        app->Ports.Ports = {port};
        form->ShowPage(PageId::loadPage);
        form->loadPage->ReadConfigurationFromSubstationBTN->click();
        form->selectModemPage->UseDirectCommunicationBTN->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        form->selectPortPage->SelectPortOKBTN->click();
    }

    void ChooseTheStation() {
        form->ShowPage(PageId::loadPage);
        form->loadPage->ReadConfigurationFromSubstationBTN->click();
        form->selectModemPage->UseRemoteCommunicationBTN->click();
        zel::KeyValueList& list = *form->selectStationPage->SubStationsList;
        list.setCurrentIndex(list.model()->index(0, 0));
        form->selectStationPage->SelectStationOKBTN->click();
    }

    static int SensorCount() {
        int count = 0;
        if (ConfigXml->Sensors) {
            for ([[maybe_unused]] const TZelSensor& sensor : ConfigXml->Sensors->Items()) ++count;
        }
        return count;
    }

private slots:
    void readsOverAPseudoTerminal() {
        PrepareWorld();
        zel::sim::Family1Sim device(zel::sim::Family1Sim::Zel93III(1, 4));
        Seed(device);
        auto runner = zel::sim::SimPeerRunner::OnPty(device);
        ReadOverTheCable(runner->SlaveName());
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QCOMPARE(ConfigXml->Name, std::string("Riverside"));
        QCOMPARE(SensorCount(), 1);
        QVERIFY(!ConfigXml->DeviceInterface);
        QCOMPARE(SettingsXml->Settings->ComPort, runner->SlaveName());
        runner->Stop();
        for (const std::string& error : device.Errors()) QFAIL(error.c_str());
    }

    void readsOverTcpThroughTheLogIn() {
        PrepareWorld();
        zel::sim::Family1Sim device(zel::sim::Family1Sim::Zel93III(1, 4));
        Seed(device);
        zel::sim::LoginGate::Config config;
        config.user = "field";
        config.password = "pw-9";
        zel::sim::LoginGate gate(device, config);
        auto runner = zel::sim::SimPeerRunner::OnLoopbackTcp(gate);
        RememberStation("127.0.0.1:" + std::to_string(runner->Port()));
        app->Dialogs.Expect("TModemLoginForm", LogIn("field", "pw-9"));
        ChooseTheStation();
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QCOMPARE(SensorCount(), 1);
        QCOMPARE(LinkKind, int(lkTcpIp));
        runner->Stop();
        QVERIFY(gate.Open());
        for (const std::string& error : gate.Errors()) QFAIL(error.c_str());
    }

    void aFailedConnectReturnsToThePortPage() {
        PrepareWorld();
        form->StationCaptionLabel->setText("North");
        app->Boxes.ExpectMessage("");
        ReadOverTheCable("/nonexistent/ttyZEL");
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        QVERIFY(form->StationCaptionLabel->text().isEmpty());
        QVERIFY(!app->Boxes.Calls().back().Text.isEmpty());
    }

    void aFailedTcpConnectReturnsToTheStationList() {
        PrepareWorld();
        zel::sim::Family1Sim device(zel::sim::Family1Sim::Zel93III(1, 4));
        zel::sim::LoginGate::Config config;
        config.mode = zel::sim::LoginGate::Mode::Silent;
        zel::sim::LoginGate gate(device, config);
        auto runner = zel::sim::SimPeerRunner::OnLoopbackTcp(gate);
        RememberStation("127.0.0.1:" + std::to_string(runner->Port()));
        // Cancel on the wait page while the connect waits for the log-in.
        bool waited = false;
        QTimer::singleShot(300, form.get(), [this, &waited] {
            waited = form->CurrentPageId() == PageId::waitPage;
            form->waitPage->WaitCancelBTN->click();
        });
        app->Boxes.ExpectMessage("");
        ChooseTheStation();
        QVERIFY(waited);
        QCOMPARE(form->CurrentPageId(), PageId::selectStationPage);
        QVERIFY(!app->Boxes.Calls().back().Text.isEmpty());
        QVERIFY(!ConfigXml->DeviceInterface);
        runner->Stop();
    }
};

QTEST_MAIN(ReadFromDeviceTest)
#include "ReadFromDeviceTest.moc"
