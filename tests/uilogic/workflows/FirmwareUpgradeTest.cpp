// The firmware upgrade as a workflow without a window, against the family 1 simulator in
// memory: a ZEL-93 III takes a binary image by Ymodem after a safety copy, the user's Cancel
// of the first question connects nothing, a cancel during the transfer stops it, a cancel at
// each step before the firmware moves finds nothing shown as moving and ends with where the
// device is left, and a failed connect stops the upgrade before any transfer.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/logic/workflows/FirmwareUpgrade.h"
#include "exchange/DeviceSideHooks.h"
#include "link/ZelInterface.h"
#include "model/Globals.h"
#include "platform/MessageText.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/TempFolder.h"
#include "tests/uilogic/DeviceWorkflowBench.h"
#include "tests/uilogic/StartedOperation.h"
#include "tests/uilogic/WorkflowRecorder.h"

namespace zel::test {
namespace {

using Log = std::vector<std::string>;

// The user's answers: OK to every question, the files of the folder, and the boxes noted;
// the workflow's reports in the recorder's log.
class Dialogs final : public WorkflowRecorder, public FirmwareListener {
public:
    explicit Dialogs(TempFolder& folder)
        : firmware(folder.File("FW.BIN")), safety(folder.File("safe.xml")) {}

    bool AskOkCancel(std::string_view key) override {
        asked.emplace_back(key);
        return agree;
    }
    void Tell(const std::string& text) override { told.push_back(text); }
    std::optional<std::string> ChooseFirmwareFile() override { return firmware; }
    std::optional<std::string> ChooseSafetyFile() override { return safety; }
    bool SelectDeviceType() override { return true; }

    std::string firmware;
    std::string safety;
    bool agree = true;
    std::vector<std::string> asked;
    std::vector<std::string> told;
};

std::string Image() {
    std::string image(64 * 1024, '\0');
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 7 + 3);
    return image;
}

// The bench's device, the image as FW.BIN, the user's answers, and the upgrade over `link`.
struct UpgradeBench {
    explicit UpgradeBench(ChosenLink link = WorkflowBench::Cable())
        : dialogs(folder),
          upgrade(bench.doc, CurrentDeviceType, ProgramXml, std::move(link),
                  StartedOperation(bench.cancelFlag)) {
        folder.Write("FW.BIN", Image());
    }

    // `pump` runs whenever a link of the upgrade waits (where the user's clicks come).
    void OnPump(std::function<void(TZelInterface&)> pump) {
        DeviceSideHooks hooks = GetDeviceSideHooks();
        hooks.PrepareLink = [prepare = hooks.PrepareLink, pump](TZelInterface& link) {
            prepare(link);
            link.SetPump([&link, pump] { pump(link); });
        };
        SetDeviceSideHooks(std::move(hooks));
    }

    WorkflowBench bench;
    TempFolder folder;
    Dialogs dialogs;
    FirmwareUpgrade upgrade;
};

TEST(FirmwareUpgrade, AZel93IIITakesABinaryImageAfterASafetyCopy) {
    UpgradeBench run;
    auto& [bench, folder, dialogs, upgrade] = run;
    const std::string image = Image();
    const FirmwareOutcome outcome = upgrade.Run(dialogs);
    EXPECT_TRUE(outcome.Ran);
    EXPECT_TRUE(outcome.Succeeded) << outcome.Message;
    EXPECT_EQ(outcome.Message, Text("FIRMWARE_UPGRADE_OK"));
    EXPECT_FALSE(outcome.GoToConfiguration);
    EXPECT_EQ(dialogs.asked, (Log{"DOWNLOAD_TAKES_MINUTES"}));
    // Before the wait: the station's name cleared and the items given up, once.
    ASSERT_GE(dialogs.Log.size(), 3u);
    EXPECT_EQ(dialogs.Log[0], "station ");
    EXPECT_EQ(dialogs.Log[1], "replacing");
    EXPECT_EQ(dialogs.Log[2], "status CONNECTING");
    EXPECT_EQ(std::count(dialogs.Log.begin(), dialogs.Log.end(), "replacing"), 1);
    EXPECT_NE(std::find(dialogs.Log.begin(), dialogs.Log.end(), "transfer end"), dialogs.Log.end());
    const auto& firmware = bench.device.BootLoader().Firmware();
    EXPECT_EQ(std::string(firmware.begin(), firmware.end()), image);
    EXPECT_EQ(bench.device.ConfigDeletes(), 0);
    EXPECT_NE(ReadWholeFile(dialogs.safety).find("Riverside"), std::string::npos);
    EXPECT_FALSE(bench.doc.DeviceInterface);
}

TEST(FirmwareUpgrade, CancelOnTheFirstQuestionConnectsNothing) {
    UpgradeBench run;
    auto& [bench, folder, dialogs, upgrade] = run;
    dialogs.agree = false;
    const std::size_t frames = bench.device.Received().size();
    const FirmwareOutcome outcome = upgrade.Run(dialogs);
    EXPECT_FALSE(outcome.Ran);
    EXPECT_TRUE(dialogs.Log.empty());
    EXPECT_EQ(bench.device.Received().size(), frames);
    EXPECT_FALSE(bench.doc.DeviceInterface);
}

TEST(FirmwareUpgrade, ACancelDuringTheTransferStopsItAndNothingCountsAsDone) {
    UpgradeBench run;
    auto& [bench, folder, dialogs, upgrade] = run;
    const std::string image = Image();
    bool transferring = false;
    dialogs.At = "transfer";
    dialogs.Action = [&transferring] { transferring = true; };
    // The user's Cancel once 8 KB of the image are out: the link pumps between blocks.
    int sent = 0;
    run.OnPump([&transferring, &sent, &upgrade](TZelInterface& link) {
        if (!transferring) return;
        sent = link.GetBytesTransferred();
        if (sent >= 8 * 1024) upgrade.Cancel();
    });

    const FirmwareOutcome outcome = upgrade.Run(dialogs);
    EXPECT_TRUE(upgrade.Cancelled());
    EXPECT_TRUE(outcome.Ran);
    EXPECT_FALSE(outcome.Succeeded);
    EXPECT_FALSE(outcome.Message.empty());
    EXPECT_NE(outcome.Message, Text("FIRMWARE_UPGRADE_OK"));
    // The transfer stopped soon after the cancel, and its end was reported.
    EXPECT_GE(sent, 8 * 1024);
    EXPECT_LT(sent, static_cast<int>(image.size()) / 2);
    ASSERT_GE(dialogs.Log.size(), 2u);
    EXPECT_EQ(dialogs.Log[dialogs.Log.size() - 2], "transfer");
    EXPECT_EQ(dialogs.Log.back(), "transfer end");
    // Nothing was installed, and the user was told nothing but to keep a safety copy.
    EXPECT_TRUE(bench.device.BootLoader().Firmware().empty());
    EXPECT_EQ(dialogs.told, (Log{Text("SAVE_TO_FILE_FOR_SAFETY")}));
    EXPECT_FALSE(bench.doc.DeviceInterface);
}

// The user's Cancel while the device is silent at a step of the transfer, the progress
// counters still holding what the configuration read counted when the transfer begins. The
// upgrade starts them from zero, so nothing shows as moving before the firmware does; the
// outcome says where the device is left: a device that keeps its firmware is told of without
// an error, one that may have taken UPGRADE FIRMWARE and waited for the file (told to stop by
// the pair of CAN, which the device takes without an error) with a warning.
TEST(FirmwareUpgrade, ACancelAtAStepOfTheTransferSaysWhereTheDeviceIs) {
    using Loader = sim::Family1BootLoader;
    using Box = FirmwareMessageKind;
    const std::string cancelled = "FIRMWARE_UPGRADE_CANCELLED\n";
    const std::string escape = "\x1b";
    const struct {
        const char* step;
        std::function<void(sim::Family1Sim&)> knob;  // where the device stops answering
        std::function<bool(sim::Family1Sim&)> reached;
        std::string state;
        std::string commands;  // what the boot loader heard
        Box box;
    } rows[] = {
        {"BREAK", [](auto& d) { d.GetFaults().silentCodes[1] = 1; },
         [](auto& d) { return d.Count(1) > 0; }, "FIRMWARE_STATE_UNTOUCHED", "", Box::Information},
        {"CLEAR CODE LOADER SECURITY", [](auto& d) { d.GetFaults().silentCodes[117] = 1; },
         [](auto& d) { return d.Count(117) > 0; }, "FIRMWARE_STATE_UNTOUCHED", "",
         Box::Information},
        {"UPGRADE FIRMWARE", [](auto& d) { d.GetFaults().silentCodes[128] = 1; },
         [](auto& d) { return d.Count(128) > 0; }, "FIRMWARE_STATE_WAIT_ENDED", "", Box::Warning},
        {"GOTO BOOT LOADER",
         [](auto& d) {
             d.BootLoader().GetFaults().upgradeFirmware = Loader::Reply::Refused;
             d.GetFaults().silentCodes[136] = 1;
         },
         [](auto& d) { return d.Count(136) > 0; }, "FIRMWARE_STATE_OLD_FIRMWARE", "",
         Box::Information},
        {"ERASE",
         [](auto& d) {
             d.BootLoader().GetFaults().upgradeFirmware = Loader::Reply::Refused;
             d.BootLoader().GetFaults().erase = Loader::Reply::Silent;
         },
         [](auto& d) { return d.BootLoader().Commands() == "1"; }, "FIRMWARE_STATE_UNKNOWN",
         "1" + escape + "3", Box::Error},
        {"HEX FILE UPLOAD",
         [](auto& d) {
             d.BootLoader().GetFaults().upgradeFirmware = Loader::Reply::Refused;
             d.BootLoader().GetFaults().uploadStart = Loader::Reply::Silent;
         },
         [](auto& d) { return d.BootLoader().Commands() == "12"; }, "FIRMWARE_STATE_BOOT_LOADER",
         "123", Box::Error},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.step);
        UpgradeBench run;
        auto& [bench, folder, dialogs, upgrade] = run;
        row.knob(bench.device);
        int countedAtStart = 0;
        bool transferring = false;
        dialogs.At = "transfer";
        dialogs.Action = [&] {
            transferring = true;
            countedAtStart = bench.doc.GetBytesTransferred();
        };
        // What the window's progress would read while the device is silent, and the Cancel.
        std::optional<std::pair<int, int>> shown;
        run.OnPump([&](TZelInterface& /*link*/) {
            if (!transferring || shown || !row.reached(bench.device)) return;
            shown.emplace(bench.doc.GetBytesTransferred(), bench.doc.GetBytesTotal());
            upgrade.Cancel();
        });

        const FirmwareOutcome outcome = upgrade.Run(dialogs);
        EXPECT_GT(countedAtStart, 0);  // the read's count, when the transfer began
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(*shown, (std::pair<int, int>{0, 0}));
        EXPECT_TRUE(outcome.Ran);
        EXPECT_FALSE(outcome.Succeeded);
        EXPECT_EQ(outcome.Message, cancelled + row.state);
        EXPECT_EQ(outcome.Kind, row.box);
        EXPECT_EQ(bench.device.BootLoader().Commands(), row.commands);
        // Only the pair that ends a Ymodem receive, after UPGRADE FIRMWARE.
        EXPECT_EQ(bench.device.BootLoader().StrayCancels(), row.box == Box::Warning ? 2 : 0);
        EXPECT_EQ(bench.device.BootLoader().FirmwareInstalls(), 0);
        EXPECT_FALSE(bench.doc.DeviceInterface);
    }
}

TEST(FirmwareUpgrade, AFailedConnectStopsBeforeAnyTransfer) {
    UpgradeBench run(WorkflowBench::Unreachable());
    auto& [bench, folder, dialogs, upgrade] = run;
    const FirmwareOutcome outcome = upgrade.Run(dialogs);
    EXPECT_TRUE(outcome.Ran);
    EXPECT_FALSE(outcome.Succeeded);
    EXPECT_FALSE(outcome.Message.empty());
    EXPECT_TRUE(bench.device.BootLoader().Firmware().empty());
    EXPECT_EQ(std::find(dialogs.Log.begin(), dialogs.Log.end(), "transfer"), dialogs.Log.end());
    EXPECT_FALSE(bench.doc.DeviceInterface);
}

}  // namespace
}  // namespace zel::test
