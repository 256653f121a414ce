// The wait page's Cancel during a firmware upgrade, in the window against the family 1 and
// family 4 simulators over a pseudo-terminal. The device stops answering at one step (or takes
// UPGRADE FIRMWARE late); the user cancels while the program waits there, during the transfer
// only once a progress step has looked at the link since: until the first firmware byte moves,
// Cancel stays usable and the page shows no transfer. Before anything that changes the device
// was sent, the upgrade ends at once, nothing more reaches the device and the box says it keeps
// its firmware; later, only what brings the device back to its normal state goes out, and the
// box says where the device is left. A device that keeps its firmware and its configuration is
// told of in an information box, one that may have waited for the file in a warning, any other
// in an error box.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <atomic>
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

    // The device type a link of its own reads from the device over the cable, or why it
    // could not.
    std::string ReadDeviceType(const std::string& type, int major, int minor) {
        TZelConfigXml reader;
        if (!reader.SetDeviceType(type, major, minor)) return "no device type " + type;
        std::atomic<bool> cancel{false};
        if (!reader.Connect(TZelInterface::kLinkSerial, runner->SlaveName(), 115200, "", &cancel))
            return "connect: " + reader.LastError;
        std::string read;
        int readMajor = 0;
        int readMinor = 0;
        const std::string failure =
            reader.DeviceInterface->GetDeviceType(read, readMajor, readMinor);
        reader.CloseInterface();
        return failure.empty() ? read : "read: " + failure;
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
            QCOMPARE(device4->Count(165), 0);
            QCOMPARE(device4->FirmwareUpgrades(), 0);
        }
    }

    // Once the device was told to change, the Cancel sends only what brings it back: ESCAPE
    // and RUN PROGRAM to a family 1 boot loader that stopped answering ERASE.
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
    }

    // The Cancel while UPGRADE FIRMWARE's answer is awaited, by a device that stopped there or
    // that takes the command late (it enters its receive, and its ACK comes after the Cancel),
    // and once the device acknowledged, while the sender waits for the first 'C'. Nothing of
    // the file was sent, so only the pair of CAN that ends a receive goes out: a device in its
    // receive ends it, one that never began takes the pair without an error, and either then
    // answers a read. A warning says that the device may have waited for the file; a family 4
    // device that acknowledged waits in its boot loader, which an error box says.
    void aCancelWhileTheDeviceMayWaitForTheFileEndsThatWait() {
        const std::string bin = BinaryFile("FW.BIN", 4096);
        const std::string firmware070 = BinaryFile("fw070.bin", 3000);
        enum class At {
            Silent,  // UPGRADE FIRMWARE is never answered
            Late,    // the device takes it and freezes before it acknowledges
            FirstC,  // acknowledged; the receiver asks for the file late
        };
        struct Row {
            const char* step;
            int family;
            At at;
            std::vector<std::string> box;
            Kind kind;
        };
        const std::vector<std::string> waitEnded{"FIRMWARE_UPGRADE_CANCELLED",
                                                 "FIRMWARE_STATE_WAIT_ENDED"};
        const Row rows[] = {
            {"family 1, UPGRADE FIRMWARE unanswered", 1, At::Silent, waitEnded, Kind::Warning},
            {"family 1, UPGRADE FIRMWARE taken late", 1, At::Late, waitEnded, Kind::Warning},
            {"family 1, the first 'C' awaited", 1, At::FirstC, waitEnded, Kind::Warning},
            {"family 4, UPGRADE FIRMWARE unanswered", 4, At::Silent, waitEnded, Kind::Warning},
            {"family 4, UPGRADE FIRMWARE taken late", 4, At::Late, waitEnded, Kind::Warning},
            {"family 4, the first 'C' awaited",
             4,
             At::FirstC,
             {"FIRMWARE_UPGRADE_CANCELLED", "FIRMWARE_STATE_BOOT_LOADER"},
             Kind::Error},
        };
        for (const Row& row : rows) {
            qInfo("%s", row.step);
            const bool one = row.family == 1;
            const std::uint32_t code = one ? 128 : 165;
            const std::string& firmware = one ? bin : firmware070;
            const int size = one ? 4096 : 3000;
            if (one) {
                StartFamily1(zel::sim::Family1Sim::Zel93III(1, 4), "ZEL93III");
            } else {
                StartFamily4();
            }
            // What the row asks of the device, under the runner's lock.
            const auto heard = [this, one, code] {
                return one ? device1->Count(code) : device4->Count(code);
            };
            const auto receiving = [this, one] {
                return one ? device1->BootLoader().GetState() ==
                                 zel::sim::Family1BootLoader::State::AppReceiving
                           : device4->TransferRunning();
            };
            const auto strayCancels = [this, one] {
                return one ? device1->BootLoader().StrayCancels() : device4->StrayCancels();
            };
            switch (row.at) {
                case At::Silent:
                    (one ? device1->GetFaults().silentCodes
                         : device4->GetFaults().silentCodes)[code] = 1;
                    stopped = [&] { return runner->Locked([&] { return heard() > 0; }); };
                    break;
                case At::Late:
                    runner->FreezeOnceHeard([heard] { return heard() > 0; });
                    stopped = [&] { return runner->Frozen(); };
                    break;
                case At::FirstC:
                    (one ? device1->BootLoader().GetPauses().transferStart
                         : device4->GetPauses().transferStart) = std::chrono::milliseconds(3000);
                    stopped = [&] {
                        const TZelInterface* link =
                            ConfigXml ? ConfigXml->DeviceInterface.get() : nullptr;
                        return link != nullptr && link->GetTotalBytes() == size &&
                               runner->Locked([&] { return heard() > 0; });
                    };
                    break;
            }
            Upgrade(row.family, firmware, one, Lines(row.box, {}), row.kind, true);
            QCOMPARE(form->CurrentPageId(), PageId::settingsPage);
            if (row.at == At::Late) {
                // The device began its receive; nothing but the pair went out after it took
                // the command.
                QVERIFY(runner->Locked(receiving));
                QTRY_COMPARE(runner->HeldBytes(), std::size_t{2});
                runner->Thaw();
            }
            // The pair ended the receive the device began, and was taken without an error by
            // a device that began none.
            QTRY_COMPARE(runner->Locked(strayCancels), row.at == At::Silent ? 2 : 0);
            QTRY_VERIFY(runner->Locked([&] { return !receiving(); }));
            QCOMPARE(runner->Locked(heard), 1);
            const auto lastFrame = [this, one] {
                return one ? device1->Received().back() : device4->Received().back();
            };
            QCOMPARE(runner->Locked(lastFrame), code);
            // Its answers to the command it took go out before the next read; the receiver
            // still asking for the file late would cut into it.
            if (row.at != At::FirstC) {
                QTest::qWait(50);
                const std::string type = one ? "ZEL93III" : "ZEL70";
                QCOMPARE(ReadDeviceType(type, one ? 1 : 2, one ? 4 : 0), type);
            }
            runner->Stop();
            for (const std::string& error : one ? device1->Errors() : device4->Errors())
                QFAIL(error.c_str());
            QCOMPARE(one ? device1->BootLoader().FirmwareInstalls() : device4->FirmwareUpgrades(),
                     0);
        }
    }
};

ZEL_QTEST(FirmwareCancelTest)
#include "FirmwareCancelTest.moc"
