// The sensor parameter probe end to end: a ZEL-070 over a pseudo-terminal with a sonde on its
// first internal port, the dispatcher's branch for the probe, and what the window shows of it.
// What the device and the sonde are asked and what the sensor keeps after a failure:
// tests/uilogic/workflows/SensorParametersReadTest.cpp.

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/SensorProbeView.h"
#include "app/pages/LinkPages.h"
#include "app/pages/SelectPortPage.h"
#include "app/pages/WaitPage.h"
#include "exchange/DeviceSideHooks.h"
#include "link/ZelInterface.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/Family4Images.h"
#include "tests/sim/Family4Sim.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/sim/SondeDriverFixture.h"
#include "tests/sim/SondeSim.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/logic/MainGlobals.h"

using zel::test::Named;
using zel::test::Pages;

using std::chrono::milliseconds;
using zel::PageId;

// Each test builds the same world with PrepareWorld, starts a simulated device on a
// pseudo-terminal and calls Probe; the page checks right after Probe expect the whole probe,
// success or failure, to have run inside the port page's OK click.
class SensorProbeTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    // The family 4 catalogue with a sonde driver "31" of three output definitions, a ZEL-070
    // configuration "Lakeside" with the sonde as sensor "9" on terminal 1 (old outputs "1" and
    // "5"), and links and pauses that do not wait.
    void PrepareWorld() {
        auto catalogue = std::make_unique<TZelProgramXml>();
        QVERIFY2(catalogue->LoadFromFile(zel::sim::FixturesDir() + "catalogue_family4.xml"),
                 catalogue->LastError.c_str());
        QVERIFY(form->ReplaceCatalogue(std::move(catalogue)));
        auto document = std::make_unique<TZelConfigXml>();
        // The type and the two sizes 1 and 5 match Family4Sim::Zel70(1, 5) and the images in
        // Device, so the device and the configuration being edited describe the same station.
        QVERIFY(document->SetDeviceType("ZEL70", 1, 5));
        document->Name = "Lakeside";
        document->Sensors = std::make_unique<TZelSensors>();
        auto sensor = std::make_unique<TZelSensor>();
        sensor->Id = "9";
        sensor->Driver = "31";
        sensor->Name = "Sonde";
        sensor->Outputs = std::make_unique<TZelInternalOutputs>();
        // Two old outputs, "Old 1" and "Old 5"; a successful probe must replace both, since the
        // first test expects only the sonde's two outputs afterwards.
        for (const char* id : {"1", "5"}) {
            auto output = std::make_unique<TZelInternalOutput>();
            output->Id = id;
            output->Name = std::string("Old ") + id;
            sensor->Outputs->Add(std::move(output));
        }
        sensor->Inputs = std::make_unique<TZelSensorInputs>();
        auto input = std::make_unique<TZelSensorInput>();
        input->Id = "1";
        // Terminal "1" is the internal port Device attaches the sonde to; the port test sets it to
        // "7" to reach a port the device lacks.
        input->Terminal = "1";
        input->TerminalMode = "0";
        input->BaudRate = "19200";
        sensor->Inputs->Add(std::move(input));
        document->Sensors->Add(std::move(sensor));
        QVERIFY(form->ReplaceDocument(std::move(document)));
        // As the configuration menu leaves it: the device mask of the configuration's type.
        CurrentDeviceType = ProgramXml->DeviceMaskFor(*ProgramXml->FindDeviceType("ZEL70"));
        QVERIFY(CurrentDeviceType != nullptr);

        zel::sim::AddSondeDriver(*CurrentDeviceType);

        zel::DeviceSideHooks hooks = zel::GetDeviceSideHooks();
        // The existing PrepareLink runs first and the settle time is zeroed after it, so whatever
        // the previous hook sets cannot bring the wait back.
        hooks.PrepareLink = [prepare = hooks.PrepareLink](TZelInterface& link) {
            prepare(link);
            link.OpenSettleTime = milliseconds(0);
        };
        zel::SetDeviceSideHooks(hooks);
        zel::SondeProbe::Timings quick;
        // All eight pauses of the probe become 30 ms; the cancel test later raises menuStart
        // alone, after this loop has run.
        for (milliseconds* pause :
             {&quick.menuStart, &quick.afterEscape, &quick.afterMenu, &quick.afterKey,
              &quick.afterRun, &quick.commandStart, &quick.afterSelect, &quick.afterPara}) {
            *pause = milliseconds(30);
        }
        Named<zel::SensorProbeView>(*form, "SensorProbeView")->Timings = quick;
    }

    // What the sensors page's button leaves behind: the probe's sensor and mode, the link pages.
    void Probe(const std::string& sensorId, const std::string& port) {
        // The pseudo-terminal is the only port offered, so the port page's OK opens it.
        app->Ports.Ports = {port};
        // ProbeSensor and OperationMode are the globals the dispatcher reads to take the probe's
        // branch.
        ProbeSensor = sensorId;
        OperationMode = omSensorParameters;
        form->ShowPage(PageId::selectModemPage);
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        // In this mode the protocol choice is hidden, which this check requires before the OK.
        QVERIFY(
            Named<QComboBox>(*Pages(*form).selectPortPage, "CommunicationProtocolCB")->isHidden());
        Named<QPushButton>(*Pages(*form).selectPortPage, "SelectPortOKBTN")->click();
    }

    // Each output becomes "Id Name [Unit]", e.g. "1 Temp [C]"; if sensor "9" is gone or has no
    // outputs the vector is empty.
    static std::vector<std::string> Outputs() {
        std::vector<std::string> texts;
        const auto* sensor =
            static_cast<TZelSensor*>(TZelXmlNode::FindById(ConfigXml->Sensors->Child.get(), "9"));
        if (sensor == nullptr || !sensor->Outputs) return texts;
        for (const TZelInternalOutput& output : sensor->Outputs->Items())
            texts.push_back(output.Id + " " + output.Name + " [" + output.Unit + "]");
        return texts;
    }

    struct Device {
        zel::sim::Family4Sim sim{zel::sim::Family4Sim::Zel70(1, 5)};
        zel::sim::SondeSim sonde;
        Device() {
            // The info file and the configuration image are made for the same type and sizes as
            // the configuration in PrepareWorld.
            sim.InfoFile() = zel::sim::FullInfo070("ZEL70", 1, 5, 4711, true).Bytes();
            sim.ConfigImage() = zel::sim::CanonicalImage070("ZEL70", 1, 5).Bytes();
            sim.AttachInternalPort(1, &sonde);
        }
    };

private slots:
    void theSondesParametersBecomeTheSensorsOutputs() {
        PrepareWorld();
        Device device;
        // The simulator answers on the master side while the window opens the slave name given to
        // Probe.
        auto runner = zel::sim::SimPeerRunner::OnPty(device.sim);
        Probe("9", runner->SlaveName());
        // Stopped only after Probe has returned, because the probe runs while the port page's OK
        // click is handled.
        runner->Stop();
        QCOMPARE(form->CurrentPageId(), PageId::sensorsPage);
        // The configuration being edited has the sonde's outputs.
        QCOMPARE(Outputs(), (std::vector<std::string>{"1 Temp [C]", "2 Cond [mS/cm]"}));
    }

    void aSilentSondeLeavesTheSensorAsItWas() {
        PrepareWorld();
        Device device;
        device.sonde.SetSilent(true);
        auto runner = zel::sim::SimPeerRunner::OnPty(device.sim);
        // The failure box is expected before Probe because it appears during the OK click.
        app->Boxes.ExpectMessage(zel::Text("GET_SENSOR_PARAMETERS_FAILED"));
        Probe("9", runner->SlaveName());
        runner->Stop();
        QCOMPARE(form->CurrentPageId(), PageId::sensorsPage);
    }

    void cancelDuringAPauseClosesThePassThrough() {
        PrepareWorld();
        // A minute's first pause keeps the probe waiting; finishing in under 20 s below shows that
        // the cancel cut the pause short.
        Named<zel::SensorProbeView>(*form, "SensorProbeView")->Timings.menuStart =
            milliseconds(60000);
        Device device;
        auto runner = zel::sim::SimPeerRunner::OnPty(device.sim);
        // Cancel once the probe waits for the sonde.
        bool probing = false;
        QTimer watch;
        // Polled every 10 ms; it acts only on the wait page while its label shows SEARCHING, which
        // means the probe is waiting for the sonde.
        QObject::connect(&watch, &QTimer::timeout, form.get(), [this, &probing, &watch] {
            if (form->CurrentPageId() != PageId::waitPage ||
                Named<QLabel>(*Pages(*form).waitPage, "WaitLabel")->text() !=
                    QString::fromStdString(zel::Text("SEARCHING")))
                return;
            // Recorded before the click, so probing tells whether the cancel button could be used
            // at that moment.
            probing = Named<QPushButton>(*Pages(*form).waitPage, "WaitCancelBTN")->isEnabled();
            // Stopped before the click so the cancel is sent only once, even if the click handles
            // further events.
            watch.stop();
            Named<QPushButton>(*Pages(*form).waitPage, "WaitCancelBTN")->click();
        });
        watch.start(10);
        app->Boxes.ExpectMessage(zel::Text("GET_SENSOR_PARAMETERS_FAILED"));
        QElapsedTimer took;
        took.start();
        Probe("9", runner->SlaveName());
        runner->Stop();
        QVERIFY(probing);
        QVERIFY(took.elapsed() < 20000);
        QCOMPARE(form->CurrentPageId(), PageId::sensorsPage);
    }

    void aPortTheDeviceLacksIsNamedWithTheReason() {
        PrepareWorld();
        // The first and only sensor is "9"; its input moves to terminal 7, which the simulated
        // device lacks, so opening the sonde port fails.
        static_cast<TZelSensor*>(ConfigXml->Sensors->First())->Inputs->First()->Terminal = "7";
        Device device;
        auto runner = zel::sim::SimPeerRunner::OnPty(device.sim);
        const std::string format = zel::Text("SONDE_PORT_OPEN_FAILED");
        const std::string reason = zel::FormatText(zel::Text("INTERNAL_PORT_UNKNOWN"), {"7"});
        // The expected text fills the port format with the port number and the reason, which is
        // itself filled with "7".
        app->Boxes.ExpectMessage(zel::FormatText(format, {"7", reason}));
        // The caption is set to the probe's own so that the check below shows it was put back to
        // the configuration pages' caption.
        form->SetMenuCaption("GET_SENSOR_PARAMETERS");
        Probe("9", runner->SlaveName());
        runner->Stop();
        QCOMPARE(form->CurrentPageId(), PageId::sensorsPage);
        // Back under the configuration pages' caption.
        QCOMPARE(Named<QLabel>(*form, "MenuCaptionLabel")->text(),
                 QString::fromStdString(zel::Text("CONFIGURE_SUBSTATION")));
    }

    void aSensorThatIsGoneConnectsNothing() {
        PrepareWorld();
        app->Boxes.ExpectMessage(zel::Text("GET_SENSOR_PARAMETERS_FAILED"));
        // Sensor "77" is not in the configuration, so the probe fails before any port is opened;
        // that is why no runner is needed and the path need not exist.
        Probe("77", "/nonexistent/ttyZEL");
        QCOMPARE(form->CurrentPageId(), PageId::sensorsPage);
    }
};

// The .moc include is needed because a Q_OBJECT class is declared in this .cpp file.
ZEL_QTEST(SensorProbeTest)
#include "SensorProbeTest.moc"
