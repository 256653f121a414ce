// The wait page's Cancel during a firmware upgrade, in the window against the family 1 and
// family 4 simulators over a pseudo-terminal. The device stops answering at one step; the user
// cancels while the program waits there, during the transfer only once a progress step has
// looked at the link since: until the first firmware byte moves, Cancel stays usable and the
// page shows no transfer. Before anything that changes the device was sent, the upgrade ends
// at once, nothing more reaches the device and the box says it keeps its firmware; later, only
// what brings the device back to its normal state goes out, and the box says where the device
// is left. A device that keeps its firmware and its configuration is told of in an
// information box, any other in an error box.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "app/logic/rules/LinkChoices.h"
#include "app/logic/workflows/FirmwareSequence.h"
#include "app/logic/workflows/Metronome.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/SelectPortPage.h"
#include "app/pages/WaitPage.h"
#include "link/ZelInterface.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "tests/app/Family1Window.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/Family4Images.h"
#include "tests/sim/Family4Sim.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/sim/TempFolder.h"
#include "tests/uisupport/DeviceWorld.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/MessageBoxes.h"
#include "ui/QtText.h"

using zel::test::Named;
using zel::test::Pages;

using zel::PageId;

class FirmwareCancelTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    using Kind = zel::MessageBoxes::Kind;

    // The box of an upgrade cancelled in a step: its lines, each the text of a key (a format
    // key filled with the safety copy's name).
    static std::string Lines(const std::vector<std::string>& keys, const std::string& safety) {
        std::string text;
        for (const std::string& key : keys) {
            if (!text.empty()) text += "\n";
            text += key.find("CONFIGURATION") != std::string::npos
                        ? zel::FormatText(zel::Text(key), {safety})
                        : zel::Text(key);
        }
        return text;
    }

    // A binary image of `size` bytes as `name` in the folder; its path.
    std::string BinaryFile(const std::string& name, std::size_t size) {
        std::string image(size, '\0');
        for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<char>(i * 7 + 3);
        folder.Write(name, image);
        return folder.File(name);
    }

    void StartFamily1(zel::sim::Family1Sim::Model model, const std::string& type) {
        runner.reset();
        device1 = std::make_unique<zel::sim::Family1Sim>(model);
        zel::test::UseFamily1World(*form, app->Folder);
        zel::test::SeedFamily1Device(*device1, type, 1, 4);
        runner = zel::sim::SimPeerRunner::OnPty(*device1);
        app->Ports.Ports = {runner->SlaveName()};
    }

    void StartFamily4() {
        runner.reset();
        device4 = std::make_unique<zel::sim::Family4Sim>(zel::sim::Family4Sim::Zel70(2, 0));
        device4->InfoFile() = zel::sim::FullInfo070("ZEL70", 2, 0, 4711, true).Bytes();
        device4->ConfigImage() = zel::sim::CanonicalImage070("ZEL70", 2, 0).Bytes();
        zel::test::ShortenLinkPauses();
        runner = zel::sim::SimPeerRunner::OnPty(*device4);
        app->Ports.Ports = {runner->SlaveName()};
    }

    // The maintenance menu's upgrade over the cable, `firmware` chosen, the safety copy asked
    // for when the configuration is read whole, and the box at the end, of `kind`. With
    // `duringTransfer` the user waits for a progress step after the device stopped before
    // pressing Cancel, and Cancel must then be usable.
    void Upgrade(int family, const std::string& firmware, bool safetyCopy, const std::string& box,
                 Kind kind, bool duringTransfer) {
        form->ShowPage(PageId::settingsPage);
        Named<QPushButton>(*Pages(*form).settingsPage, "UpgradeFirmwareSubstationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        Named<QComboBox>(*Pages(*form).selectPortPage, "CommunicationProtocolCB")
            ->setCurrentIndex(zel::FamilyChoiceIndex(family));
        app->Boxes.ExpectQuestion(zel::Text("DOWNLOAD_TAKES_MINUTES"), true);
        app->Files.ExpectOpen(QString::fromStdString(firmware));
        if (safetyCopy) {
            app->Boxes.ExpectMessage(zel::Text("SAVE_TO_FILE_FOR_SAFETY"));
            app->Files.ExpectSave(QString::fromStdString(folder.File("safe.xml")));
        }
        app->Boxes.ExpectMessage(box);
        // The user cancels once the device has stopped at the step (and, during the transfer,
        // a progress step has run since).
        auto* cancel = Named<QPushButton>(*Pages(*form).waitPage, "WaitCancelBTN");
        auto* status = Named<QLabel>(*Pages(*form).waitPage, "WaitLabel");
        const zel::Metronome& progress = form->BytesTransmittedThread;
        bool pressed = false;
        std::optional<unsigned long long> stepsAtStop;
        bool cancelUsable = false;
        QString shownStatus;
        QTimer watch;
        connect(&watch, &QTimer::timeout, form.get(), [&] {
            if (pressed || !stopped()) return;
            if (duringTransfer) {
                if (!stepsAtStop) stepsAtStop = progress.StepsDone();
                if (progress.StepsDone() <= *stepsAtStop || progress.InStep()) return;
            }
            pressed = true;
            cancelUsable = cancel->isEnabled();
            shownStatus = status->text();
            cancel->click();
        });
        watch.start(0);
        Named<QPushButton>(*Pages(*form).selectPortPage, "SelectPortOKBTN")->click();
        watch.stop();
        QVERIFY(pressed);
        QVERIFY(cancelUsable);
        QVERIFY2(!shownStatus.startsWith(zel::KeyText("UPGRADING")), qPrintable(shownStatus));
        // The box says it all, and nothing but it.
        QCOMPARE(app->Boxes.Calls().back().Text, QString::fromStdString(box));
        QCOMPARE(app->Boxes.Calls().back().BoxKind, kind);
        QVERIFY(!ConfigXml->DeviceInterface);
    }

    // The frames the family 1 device received from `from` on.
    std::vector<std::uint32_t> Received1Since(std::size_t from) {
        const auto& all = device1->Received();
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }

    zel::test::TempFolder folder;
    std::unique_ptr<zel::sim::Family1Sim> device1;
    std::unique_ptr<zel::sim::Family4Sim> device4;
    std::unique_ptr<zel::sim::SimPeerRunner> runner;
    // Whether the device has stopped where the row wants the Cancel (asked under the runner's
    // lock).
    std::function<bool()> stopped;

private slots:
    void aFamily1CancelBeforeTheDeviceChangesSendsNothingMore() {
        const std::string bin = BinaryFile("FW.BIN", 4096);
        folder.Write("fw.hex", ":0400000001020304F2\n:00000001FF\n");
        const std::string hex = folder.File("fw.hex");
        const std::string safety = folder.File("safe.xml");
        using Sim = zel::sim::Family1Sim;
        struct Row {
            const char* step;
            Sim::Model model;
            const char* type;
            std::uint32_t code;  // the frame the device does not answer
            bool safetyCopy;
            std::vector<std::string> box;
            Kind kind;
            PageId page;          // where the window ends
            bool duringTransfer;  // the step is one of the transfer
        };
        const std::vector<std::string> untouched{"FIRMWARE_UPGRADE_CANCELLED",
                                                 "FIRMWARE_STATE_UNTOUCHED"};
        const Row rows[] = {
            {"system information", Sim::Zel93III(1, 4), "ZEL93III", 48, false, untouched,
             Kind::Information, PageId::settingsPage, false},
            {"configuration", Sim::Zel93III(1, 4), "ZEL93III", 32, false, untouched,
             Kind::Information, PageId::settingsPage, false},
            {"BREAK", Sim::Zel93III(1, 4), "ZEL93III", 1, true, untouched, Kind::Information,
             PageId::settingsPage, true},
            {"CLEAR CODE LOADER SECURITY", Sim::Zel93III(1, 4), "ZEL93III", 117, true, untouched,
             Kind::Information, PageId::settingsPage, true},
            {"UPGRADE FIRMWARE",
             Sim::Zel93III(1, 4),
             "ZEL93III",
             128,
             true,
             {"FIRMWARE_UPGRADE_CANCELLED", "FIRMWARE_STATE_OLD_FIRMWARE"},
             Kind::Information,
             PageId::settingsPage,
             true},
            // The device may have lost its configuration.
            {"DELETE CONFIG",
             Sim::Zel93II(1, 4),
             "ZEL93II",
             204,
             true,
             {"FIRMWARE_UPGRADE_CANCELLED", "FIRMWARE_STATE_OLD_FIRMWARE",
              "FIRMWARE_CONFIGURATION_MAY_BE_DELETED"},
             Kind::Error,
             PageId::configPage,
             false},
        };
        for (const Row& row : rows) {
            qInfo("%s", row.step);
            StartFamily1(row.model, row.type);
            const std::size_t before = device1->Received().size();
            device1->GetFaults().silentCodes[row.code] = 1;
            stopped = [&] {
                return runner->Locked([&] {
                    const auto since = Received1Since(before);
                    return std::count(since.begin(), since.end(), row.code) > 0;
                });
            };
            Upgrade(1, std::string(row.type) == "ZEL93III" ? bin : hex, row.safetyCopy,
                    Lines(row.box, safety), row.kind, row.duringTransfer);
            QCOMPARE(form->CurrentPageId(), row.page);
            runner->Stop();
            for (const std::string& error : device1->Errors()) QFAIL(error.c_str());
            // The step's frame was the last the device heard.
            const auto since = Received1Since(before);
            QVERIFY(!since.empty());
            QCOMPARE(since.back(), row.code);
            QCOMPARE(std::count(since.begin(), since.end(), row.code), 1);
            QVERIFY(device1->BootLoader().Commands().empty());
            QCOMPARE(device1->BootLoader().FirmwareInstalls(), 0);
        }
    }

    void aFamily4CancelBeforeTheTransferSendsNothingMore() {
        const std::string firmware = BinaryFile("fw070.bin", 3000);
        struct Row {
            const char* step;
            std::uint32_t code;
            std::vector<std::string> box;
        };
        // Each step belongs to the transfer: the configuration image is read there for the
        // device's time zone.
        const Row rows[] = {
            {"DOWNLOAD CONFIG", 162, {"FIRMWARE_UPGRADE_CANCELLED", "FIRMWARE_STATE_UNTOUCHED"}},
            {"SET DATE TIME", 164, {"FIRMWARE_UPGRADE_CANCELLED", "FIRMWARE_STATE_OLD_FIRMWARE"}},
            {"UPGRADE FIRMWARE",
             165,
             {"FIRMWARE_UPGRADE_CANCELLED", "FIRMWARE_STATE_OLD_FIRMWARE"}},
        };
        for (const Row& row : rows) {
            qInfo("%s", row.step);
            StartFamily4();
            device4->GetFaults().silentCodes[row.code] = 1;
            stopped = [&] { return runner->Locked([&] { return device4->Count(row.code) > 0; }); };
            Upgrade(4, firmware, false, Lines(row.box, {}), Kind::Information, true);
            QCOMPARE(form->CurrentPageId(), PageId::settingsPage);
            runner->Stop();
            for (const std::string& error : device4->Errors()) QFAIL(error.c_str());
            QCOMPARE(device4->Received().back(), row.code);
            QCOMPARE(device4->Count(row.code), 1);
            // No clock set after a Cancel before it, and no upgrade asked for after one.
            QCOMPARE(device4->Count(164), row.code >= 164 ? 1 : 0);
            QCOMPARE(device4->Count(165), row.code == 165 ? 1 : 0);
            QCOMPARE(device4->FirmwareUpgrades(), 0);
        }
    }

    // Once the device was told to change, the Cancel sends only what brings it back: ESCAPE
    // and RUN PROGRAM to a family 1 boot loader that stopped answering ERASE, the pair that
    // ends the transfer to a family 4 device that has not asked for the file yet.
    void aCancelAfterTheTransferBeganSendsOnlyWhatBringsTheDeviceBack() {
        folder.Write("fw.hex", ":0400000001020304F2\n:00000001FF\n");
        StartFamily1(zel::sim::Family1Sim::Zel93II(1, 4), "ZEL93II");
        device1->BootLoader().GetFaults().erase = zel::sim::Family1BootLoader::Reply::Silent;
        const std::size_t before = device1->Received().size();
        stopped = [&] {
            return runner->Locked(
                [&] { return device1->BootLoader().Commands().find('1') != std::string::npos; });
        };
        Upgrade(1, folder.File("fw.hex"), true,
                Lines({"FIRMWARE_UPGRADE_CANCELLED", "FIRMWARE_STATE_UNKNOWN",
                       "FIRMWARE_CONFIGURATION_DELETED"},
                      folder.File("safe.xml")),
                Kind::Error, true);
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        runner->Stop();
        for (const std::string& error : device1->Errors()) QFAIL(error.c_str());
        QCOMPARE(device1->BootLoader().Commands(), std::string("1\x1b"
                                                               "3"));
        QCOMPARE(Received1Since(before).back(), std::uint32_t{136});
        QCOMPARE(device1->BootLoader().FirmwareInstalls(), 0);

        const std::string firmware = BinaryFile("fw070.bin", 3000);
        StartFamily4();
        // The device takes its time before it asks for the file.
        device4->GetPauses().transferStart = std::chrono::milliseconds(3000);
        stopped = [&] {
            const TZelInterface* link = ConfigXml ? ConfigXml->DeviceInterface.get() : nullptr;
            return link != nullptr && link->GetTotalBytes() == 3000 &&
                   runner->Locked([&] { return device4->Count(165) > 0; });
        };
        Upgrade(4, firmware, false,
                Lines({"FIRMWARE_UPGRADE_CANCELLED", "FIRMWARE_STATE_BOOT_LOADER"}, {}),
                Kind::Error, true);
        runner->Stop();
        for (const std::string& error : device4->Errors()) QFAIL(error.c_str());
        QCOMPARE(device4->Received().back(), std::uint32_t{165});
        // The program's pair of CAN ended the device's transfer.
        QVERIFY(!device4->TransferRunning());
        QCOMPARE(device4->FirmwareUpgrades(), 0);
    }
};

ZEL_QTEST(FirmwareCancelTest)
#include "FirmwareCancelTest.moc"
