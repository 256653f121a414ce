// The firmware upgrade of the window (mode 6) against the family 1 and family 4 simulators
// over a pseudo-terminal: the ZEL-93 III's Ymodem path with its safety copy and the progress on
// the wait page, the ZEL-93 II's path that deletes the configuration and writes it back, a file
// that does not fit refused before anything is deleted, an upgrade failing after the delete, a
// file of another kind or holding something else than its name says refused before anything
// is connected, and a ZEL-70 upgrade with its clock in the device's zone, or failing with what
// failed and where the device is left.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/logic/rules/LinkChoices.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/SelectPortPage.h"
#include "app/pages/WaitPage.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "tests/app/Family1Window.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/Family4Images.h"
#include "tests/sim/Family4Sim.h"
#include "tests/sim/HexFixtures.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/TestTools.h"
#include "tests/uisupport/DeviceWorld.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

using zel::test::Named;
using zel::test::Pages;

using zel::PageId;

class FirmwareTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    // A device of this model with its configuration, on a pseudo-terminal.
    void StartDevice(zel::sim::Family1Sim::Model model, const std::string& type) {
        runner.reset();  // the old device goes only after its runner
        device = std::make_unique<zel::sim::Family1Sim>(model);
        zel::test::UseFamily1World(*form, app->Folder);
        zel::test::SeedFamily1Device(*device, type, 1, 4);
        runner = zel::sim::SimPeerRunner::OnPty(*device);
        app->Ports.Ports = {runner->SlaveName()};
    }

    // The maintenance menu's upgrade over the cable to a family 1 device; the user agrees that
    // it takes minutes and picks `firmware`.
    void StartUpgrade(const std::string& firmware, int family = 1) {
        form->ShowPage(PageId::settingsPage);
        Named<QPushButton>(*Pages(*form).settingsPage, "UpgradeFirmwareSubstationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        Named<QComboBox>(*Pages(*form).selectPortPage, "CommunicationProtocolCB")
            ->setCurrentIndex(zel::FamilyChoiceIndex(family));
        app->Boxes.ExpectQuestion(zel::Text("DOWNLOAD_TAKES_MINUTES"), true);
        app->Files.ExpectOpen(QString::fromStdString(firmware));
    }

    // The safety copy is asked for and named.
    void ExpectSafetyCopy() {
        app->Boxes.ExpectMessage(zel::Text("SAVE_TO_FILE_FOR_SAFETY"));
        app->Files.ExpectSave(QString::fromStdString(folder.File("safe.xml")));
    }

    void Run() { Named<QPushButton>(*Pages(*form).selectPortPage, "SelectPortOKBTN")->click(); }

    // Writes the firmware file srec_cat makes into `path`; leaves it empty when the test has
    // ended for want of it: skipped for a missing srec_cat unless the run demands the tools,
    // failed otherwise.
    void HexFile(std::string& path) {
        path.clear();
        const zel::sim::ToolCheck tools = zel::sim::CheckTestTools({"srec_cat"});
        if (tools.Missing && !tools.Required) QSKIP(tools.Message.c_str());
        QVERIFY2(!tools.Missing, tools.Message.c_str());
        std::string why;
        const std::optional<std::string> text = zel::sim::MakeHexFileOfSize(
            zel::sim::HexFormat::IntelHex, 40000, zel::sim::LineEnd::Lf, why);
        QVERIFY2(text, why.c_str());
        folder.Write("fw.hex", *text);
        path = folder.File("fw.hex");
    }

    void Finish() {
        runner->Stop();
        for (const std::string& error : device->Errors()) QFAIL(error.c_str());
        QVERIFY(!ConfigXml->DeviceInterface);
        QVERIFY(Named<QPushButton>(*Pages(*form).waitPage, "WaitCancelBTN")->isEnabled());
    }

    // A ZEL-70 whose configuration puts it `zoneQuarters` quarter hours off UTC, on a
    // pseudo-terminal.
    void StartFamily4Device(std::int32_t zoneQuarters) {
        runner.reset();
        device4 = std::make_unique<zel::sim::Family4Sim>(zel::sim::Family4Sim::Zel70(2, 0));
        device4->InfoFile() = zel::sim::FullInfo070("ZEL70", 2, 0, 4711, true).Bytes();
        device4->ConfigImage() = zel::sim::CanonicalImage070("ZEL70", 2, 0).Bytes();
        // The zone: quarter hours, 32 bits little-endian, 36 bytes into the system section
        // behind the 12-byte header.
        const auto zone = static_cast<std::uint32_t>(zoneQuarters);
        for (std::size_t i = 0; i < 4; ++i)
            device4->ConfigImage().at(48 + i) = static_cast<std::uint8_t>(zone >> (8 * i));
        zel::test::ShortenLinkPauses();
        runner = zel::sim::SimPeerRunner::OnPty(*device4);
        app->Ports.Ports = {runner->SlaveName()};
    }

    std::string BinFile(std::size_t size) {
        std::string image(size, '\0');
        for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 7 + 3);
        folder.Write("fw070.bin", image);
        return folder.File("fw070.bin");
    }

    zel::test::TempFolder folder;
    std::unique_ptr<zel::sim::Family4Sim> device4;
    std::unique_ptr<zel::sim::Family1Sim> device;
    std::unique_ptr<zel::sim::SimPeerRunner> runner;

private slots:
    void aZel93IIITakesABinFileByYmodemAndKeepsItsConfiguration() {
        StartDevice(zel::sim::Family1Sim::Zel93III(1, 4), "ZEL93III");
        std::string image(256 * 1024, '\0');
        for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 7 + 3);
        folder.Write("FW.BIN", image);
        StartUpgrade(folder.File("FW.BIN"));
        ExpectSafetyCopy();
        app->Boxes.ExpectMessage(zel::Text("FIRMWARE_UPGRADE_OK"));
        // What the wait page shows while the file moves.
        bool moving = false;
        bool cancelDisabled = false;
        bool saysWhy = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, form.get(), [&] {
            if (!Named<QLabel>(*Pages(*form).waitPage, "WaitLabel")
                     ->text()
                     .contains(zel::KeyText("UPGRADING")))
                return;
            moving = true;
            cancelDisabled =
                !Named<QPushButton>(*Pages(*form).waitPage, "WaitCancelBTN")->isEnabled();
            saysWhy = !Named<QLabel>(*Pages(*form).waitPage, "NoCancelLabel")->isHidden() &&
                      Named<QLabel>(*Pages(*form).waitPage, "NoCancelLabel")->text() ==
                          zel::KeyText("FIRMWARE_CANNOT_BE_CANCELLED");
        });
        watch.start(0);  // every pass of the event loop, the last progress step included
        Run();
        watch.stop();
        QCOMPARE(form->CurrentPageId(), PageId::settingsPage);
        QVERIFY(moving);
        QVERIFY(cancelDisabled);
        QVERIFY(saysWhy);
        // What the device and the safety copy received: tests/uilogic/workflows/FirmwareUpgradeTest.cpp.
        Finish();
    }

    void aZel93IIDeletesUpgradesAndWritesItsConfigurationBack() {
        StartDevice(zel::sim::Family1Sim::Zel93II(1, 4), "ZEL93II");
        std::string hex;
        HexFile(hex);
        if (hex.empty()) return;
        const int commits = device->ConfigCommits();
        StartUpgrade(hex);
        ExpectSafetyCopy();
        app->Boxes.ExpectMessage(zel::Text("FIRMWARE_UPGRADE_OK"));
        Run();
        QCOMPARE(form->CurrentPageId(), PageId::settingsPage);
        QCOMPARE(device->ConfigDeletes(), 2);
        QCOMPARE(device->ConfigCommits(), commits + 1);
        QCOMPARE(device->BootLoader().FirmwareInstalls(), 1);
        Finish();
    }

    void aBinFileForAZel93IIIsRefusedBeforeTheDelete() {
        StartDevice(zel::sim::Family1Sim::Zel93II(1, 4), "ZEL93II");
        folder.Write("fw.bin", std::string(4096, '\x00'));
        StartUpgrade(folder.File("fw.bin"));
        ExpectSafetyCopy();
        app->Boxes.ExpectMessage(folder.File("fw.bin"));
        Run();
        QCOMPARE(form->CurrentPageId(), PageId::settingsPage);
        QCOMPARE(device->ConfigDeletes(), 0);
        QVERIFY(device->BootLoader().Commands().empty());
        Finish();
    }

    void anUpgradeFailingAfterTheDeleteLeadsToTheConfigurationPage() {
        StartDevice(zel::sim::Family1Sim::Zel93II(1, 4), "ZEL93II");
        std::string hex;
        HexFile(hex);
        if (hex.empty()) return;
        device->BootLoader().GetFaults().erase = zel::sim::Family1BootLoader::Reply::Refused;
        StartUpgrade(hex);
        ExpectSafetyCopy();
        app->Boxes.ExpectMessage(folder.File("safe.xml"));
        Run();
        QCOMPARE(device->ConfigDeletes(), 1);
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QCOMPARE(Named<QLabel>(*form, "MenuCaptionLabel")->text(),
                 zel::KeyText("CONFIGURE_SUBSTATION"));
        // The document still holds what was read, ready to be written back.
        QCOMPARE(ConfigXml->Name, std::string("Riverside"));
        QVERIFY(ConfigXml->Sensors && ConfigXml->Sensors->First() != nullptr);
        Finish();
    }

    void aFileHoldingOtherThanItsNameSaysIsRefusedBeforeAnyConnect() {
        StartDevice(zel::sim::Family1Sim::Zel93III(1, 4), "ZEL93III");
        const std::size_t framesBefore = device->Received().size();
        struct Row {
            const char* name;
            std::string content;
            const char* why;
        };
        const Row rows[] = {
            {"fw.hex", std::string("\x7f\x00\x01\x02\xff", 5), "not a valid hex file"},
            {"fw.bin", "Release notes\r\n", "text, not a binary image"},
            {"FW.BIN", ":0400000001020304F2\n:00000001FF\n", "a hex text"},
        };
        for (const Row& row : rows) {
            folder.Write(row.name, row.content);
            StartUpgrade(folder.File(row.name));
            app->Boxes.ExpectMessage(row.why);
            Run();
            QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
            QVERIFY(app->Boxes.Calls().back().Text.contains(
                QString::fromStdString(folder.File(row.name))));
            QVERIFY(!ConfigXml->DeviceInterface);
        }
        runner->Stop();
        // The device heard nothing.
        QCOMPARE(device->Received().size(), framesBefore);
    }

    void aZel70IsUpgradedWithItsClockInItsOwnZone() {
        StartFamily4Device(22);  // five and a half hours ahead
        const std::string file = BinFile(20000);
        StartUpgrade(file, 4);
        app->Boxes.ExpectMessage(zel::Text("FIRMWARE_UPGRADE_OK"));
        Run();
        runner->Stop();
        for (const std::string& error : device4->Errors()) QFAIL(error.c_str());
        QCOMPARE(form->CurrentPageId(), PageId::settingsPage);
        QCOMPARE(device4->FirmwareUpgrades(), 1);
        QCOMPARE(device4->Firmware().size(), std::size_t{20000});
        QVERIFY(device4->DeviceTime().has_value());
        const auto set = device4->DeviceTime()->ToSys();
        const auto expected =
            std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()) +
            std::chrono::minutes(330);
        QVERIFY(set > expected - std::chrono::minutes(2) &&
                set < expected + std::chrono::minutes(2));
        QVERIFY(!ConfigXml->DeviceInterface);
    }

    void aFailedZel70UpgradeSaysWhatFailedAndWhereTheDeviceIs() {
        StartFamily4Device(0);
        device4->GetFaults().refuseFiles = 1;
        StartUpgrade(BinFile(3000), 4);
        app->Boxes.ExpectMessage(zel::Text("FIRMWARE_FAILED_REFUSED"));
        Run();
        runner->Stop();
        for (const std::string& error : device4->Errors()) QFAIL(error.c_str());
        QCOMPARE(form->CurrentPageId(), PageId::settingsPage);
        const QString shown = app->Boxes.Calls().back().Text;
        for (const char* key :
             {"FIRMWARE_UPGRADE_FAILED", "FIRMWARE_FAILED_REFUSED", "FIRMWARE_STATE_BOOT_LOADER"})
            QVERIFY2(shown.contains(zel::KeyText(key)), key);
        QVERIFY(app->Boxes.Calls().back().BoxKind == zel::MessageBoxes::Kind::Error);
        QVERIFY(!ConfigXml->DeviceInterface);
    }

    void aFileOfAnotherKindIsRefusedBeforeAnythingIsConnected() {
        form->ShowPage(PageId::settingsPage);
        app->Ports.Ports = {"/nonexistent/ttyZEL"};
        StartUpgrade("/home/user/notes.txt");
        app->Boxes.ExpectMessage("notes.txt");
        Run();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        QVERIFY(!ConfigXml->DeviceInterface);
    }
};

ZEL_QTEST(FirmwareTest)
#include "FirmwareTest.moc"
