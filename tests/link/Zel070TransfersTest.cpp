// The ZEL-070 file operations against the device simulator: the information file and the
// configuration image into the data buffer, a configuration image and firmware to the
// device, logged data into a file, with failed transfers, lost answers and bad files.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/MessageText.h"
#include "platform/PrivateTempDir.h"
#include "platform/Text.h"
#include "tests/link/Family4Fixture.h"
#include "tests/link/FirmwareFailureTexts.h"
#include "tests/sim/Family4Files.h"
#include "tests/sim/Family4Records.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

using namespace std::chrono;
using sim::Family4Time;

// Bytes that show a shift or a lost block.
Bytes Pattern(std::size_t size, std::uint8_t seed = 3) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 251);
    return bytes;
}

const local_seconds kMarch5 = local_days{2018y / March / 5};
const local_seconds kMarch6 = local_days{2018y / March / 6};

class Zel070Transfers : public Family4Fixture {
protected:
    void SetUp() override {
        device.Records() = sim::GenerateFamily4Records({18, 3, 4, 0, 0, 0}, {18, 3, 7, 0, 0, 0},
                                                       minutes(10), {"TA", "RH", "WS"});
    }
    // The file a download of 5 to 6 March gets.
    std::string March5File() {
        return sim::Family4RecordFile(device.Records(), {18, 3, 5, 0, 0, 0}, {18, 3, 6, 0, 0, 0});
    }
    std::vector<std::uint32_t> Frames() const { return device.Received(); }
    TempFolder folder;
};

using Codes = std::vector<std::uint32_t>;

TEST_F(Zel070Transfers, DownloadsTheImageIntoAClearedBuffer) {
    device.ConfigImage() = Pattern(sim::kFamily4ImageSize);
    link->DataBuffer.fill(0xEE);
    EXPECT_EQ(link->GetSysConfig(), "");
    // The size the device announced, not its last packet's padding.
    EXPECT_EQ(link->GetFileBytesReceived(), sim::kFamily4ImageSize);
    EXPECT_EQ(Buffer(sim::kFamily4ImageSize), device.ConfigImage());
    EXPECT_EQ(link->DataBuffer[sim::kFamily4ImageSize], 0);
    EXPECT_EQ(link->GetTotalBytes(), static_cast<int>(sim::kFamily4ImageSize));
    EXPECT_EQ(link->GetBytesTransferred(), static_cast<int>(sim::kFamily4ImageSize));
    EXPECT_EQ(Frames(), Codes{162});
    EXPECT_TRUE(Logged("DOWNLOAD CONFIG send"));
    EXPECT_TRUE(Logged("YModem receive OK"));
}

TEST_F(Zel070Transfers, AFailedTransferIsAskedForAgain) {
    struct Row {
        std::uint32_t code;
        std::string (TZel070Interface::*get)();
        const Bytes* file;
    };
    device.ConfigImage() = Pattern(sim::kFamily4ImageSize);
    const std::vector<Row> rows = {
        {161, &TZel070Interface::GetSysInfo, &device.InfoFile()},
        {162, &TZel070Interface::GetSysConfig, &device.ConfigImage()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        device.GetFaults().failTransfers = 1;
        EXPECT_EQ((link.get()->*row.get)(), "");
        EXPECT_EQ(Buffer(row.file->size()), *row.file);
        EXPECT_EQ(link->GetFileBytesReceived(), row.file->size());
        EXPECT_EQ(device.Count(row.code), 2);
    }
    EXPECT_EQ(device.TransfersFailed(), 2);
}

TEST_F(Zel070Transfers, TransfersThatKeepFailingEndTheDownload) {
    device.GetFaults().failTransfers = 100;
    EXPECT_EQ(link->GetSysConfig(), Text("SYS_CONFIG_GET_FAILED"));
    EXPECT_EQ(device.Count(162), 2);
    EXPECT_EQ(link->GetFileBytesReceived(), 0u);
}

// The command refused twice, then taken, and its file broken off: the receives of the command
// are used up, so the device's NAK for the broken file comes after the program stopped
// waiting. It must not answer the next frame, on serial and TCP links alike (a serial write
// drops only what has already arrived, a TCP write nothing).
struct LinkKindCase {
    const char* name;
    int kind;
};
void PrintTo(const LinkKindCase& c, std::ostream* os) { *os << c.name; }

class Zel070LateAnswer : public ::testing::TestWithParam<LinkKindCase> {};

TEST_P(Zel070LateAnswer, IsDiscardedBeforeTheNextFrame) {
    Family4Link bench(sim::Family4Sim::Zel70(2, 3), GetParam().kind);
    bench.device.GetFaults().nakFrames[162] = 2;
    bench.device.GetFaults().failTransfers = 1;
    EXPECT_EQ(bench.link->GetSysConfig(), Text("SYS_CONFIG_GET_FAILED"));
    EXPECT_TRUE(bench.Logged("Answer receive retry timeout"));
    EXPECT_EQ(bench.link->SetDeviceTime(), "");
    EXPECT_TRUE(bench.Logged("Late input discarded \"011504\""));
    // The frame after it gets its own answer too.
    bench.device.SetActualValues("D;180305120000;TA;12.5;");
    EXPECT_EQ(bench.link->GetActualValues(), "");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bench.link->DataBuffer.data())),
              "D;180305120000;TA;12.5;");
    EXPECT_EQ(bench.device.Received(), (Codes{162, 162, 162, 164, 167}));
    bench.Check();
}

INSTANTIATE_TEST_SUITE_P(Links, Zel070LateAnswer,
                         ::testing::Values(LinkKindCase{"serial", TZelInterface::kLinkSerial},
                                           LinkKindCase{"TCP", TZelInterface::kLinkTcp}),
                         PrintedName());

TEST_F(Zel070Transfers, WithoutTheTemporaryFolderNoFileIsAskedForOrSent) {
    const std::string missing = folder.File("no-tmp");
    const ScopedPrivateTempDir broken(missing);
    const std::string failure =
        WithReason(FormatText(Text("TEMP_FOLDER_FAILED"), {missing}), SystemReason(ENOENT));
    EXPECT_EQ(link->GetSysInfo(), failure);
    EXPECT_EQ(link->GetSysConfig(), failure);
    EXPECT_EQ(link->UpdateSysConfig(sim::kFamily4ImageSize), failure);
    std::string type;
    int major = 0;
    int minor = 0;
    EXPECT_EQ(link->GetDeviceType(type, major, minor), failure);
    EXPECT_TRUE(Frames().empty());
    EXPECT_TRUE(Logged("No temporary folder for the transfer"));
}

TEST_F(Zel070Transfers, ALostFinalAckIsMadeUpByAskingAgain) {
    device.GetFaults().loseFinalAcks = 1;
    EXPECT_EQ(link->GetSysInfo(), "");
    EXPECT_EQ(Buffer(sim::kFamily4InfoSize), device.InfoFile());
    EXPECT_EQ(device.Count(161), 2);
    EXPECT_TRUE(Logged("Comport receive timeout"));
}

TEST_F(Zel070Transfers, AShortImageReportsTheBytesThatCame) {
    device.ConfigImage().resize(1000);
    EXPECT_EQ(link->GetSysConfig(), "");
    EXPECT_EQ(link->GetFileBytesReceived(), 1000u);
    EXPECT_EQ(Buffer(1000), device.ConfigImage());
    EXPECT_EQ(Buffer(1024), [&] {
        Bytes b = device.ConfigImage();
        b.resize(1024, 0);
        return b;
    }());

    // An empty file brings nothing to work with.
    device.ConfigImage().clear();
    EXPECT_EQ(link->GetSysConfig(), Text("SYS_CONFIG_GET_FAILED"));
    EXPECT_TRUE(Logged("Download file error!"));
    EXPECT_EQ(link->GetFileBytesReceived(), 0u);
}

TEST_F(Zel070Transfers, UploadHandshake) {
    const Bytes image = Pattern(sim::kFamily4ImageSize, 9);
    std::copy(image.begin(), image.end(), link->DataBuffer.begin());
    clock.SetWallNow(sys_days{2018y / March / 5} + 12h);
    link->TimeOffset = 4;
    EXPECT_EQ(link->UpdateSysConfig(static_cast<std::uint32_t>(image.size())), "");
    EXPECT_EQ(device.ConfigImage(), image);
    EXPECT_EQ(device.ConfigUploads(), 1);
    // The clock first (best effort), then the upload, its ACK, the file and the last ACK.
    EXPECT_EQ(Frames(), (Codes{164, 163}));
    EXPECT_EQ(*device.DeviceTime(), (Family4Time{18, 3, 5, 13, 0, 0}));
    EXPECT_TRUE(Logged("YModem send OK"));
    EXPECT_EQ(link->GetTotalBytes(), static_cast<int>(image.size()));

    // A first transfer that fails is sent again; a refused clock does not stop the upload.
    device.GetFaults().failTransfers = 1;
    device.GetFaults().nakFrames[164] = 3;
    EXPECT_EQ(link->UpdateSysConfig(static_cast<std::uint32_t>(image.size())), "");
    EXPECT_EQ(device.ConfigUploads(), 2);
    EXPECT_EQ(device.Count(163), 3);
}

TEST_F(Zel070Transfers, UploadFailures) {
    // Larger than the buffer: nothing is sent.
    EXPECT_EQ(link->UpdateSysConfig(16385), Text("SYS_CONFIG_UPDATE_FAILED"));
    EXPECT_TRUE(wire->Written().empty());

    device.GetFaults().failTransfers = 100;
    EXPECT_EQ(link->UpdateSysConfig(static_cast<std::uint32_t>(sim::kFamily4ImageSize)),
              Text("SYS_CONFIG_UPDATE_FAILED"));
    EXPECT_EQ(device.ConfigUploads(), 0);

    // The whole image went through and the device refused it: a failure, and the upload is
    // not asked for again (its ACK would pass for the device taking the image).
    device.GetFaults().failTransfers = 0;
    device.GetFaults().refuseFiles = 1;
    const int uploadsAsked = device.Count(163);
    EXPECT_EQ(link->UpdateSysConfig(static_cast<std::uint32_t>(sim::kFamily4ImageSize)),
              Text("SYS_CONFIG_UPDATE_FAILED"));
    EXPECT_EQ(device.ConfigUploads(), 0);
    EXPECT_EQ(device.Count(163), uploadsAsked + 1);
    EXPECT_TRUE(Logged("File refused by the device"));

    device.GetFaults().disconnectAfterFrames = 1;
    EXPECT_EQ(link->UpdateSysConfig(static_cast<std::uint32_t>(sim::kFamily4ImageSize)),
              Text("SYS_CONFIG_UPDATE_FAILED"));
}

TEST_F(Zel070Transfers, DataOfADayWithBusyBetweenTheTwoAcks) {
    device.GetFaults().busyFrames[166] = 3;
    const std::string target = folder.File("data.txt");
    EXPECT_EQ(link->DownloadData(kMarch5, kMarch6, target), "");
    EXPECT_EQ(folder.Read("data.txt"), March5File());
    ASSERT_TRUE(device.LastWindow());
    EXPECT_EQ(device.LastWindow()->first, (Family4Time{18, 3, 5, 0, 0, 0}));
    EXPECT_EQ(device.LastWindow()->second, (Family4Time{18, 3, 6, 0, 0, 0}));
    EXPECT_EQ(Frames(), Codes{166});
    EXPECT_EQ(link->GetTotalBytes(), static_cast<int>(March5File().size()));
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(Zel070Transfers, AFailedDataTransferIsAskedForAgain) {
    device.GetFaults().failTransfers = 1;
    folder.Write("data.txt", "old");
    EXPECT_EQ(link->DownloadData(kMarch5, kMarch6, folder.File("data.txt")), "");
    EXPECT_EQ(folder.Read("data.txt"), March5File());
    EXPECT_EQ(device.Count(166), 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST_F(Zel070Transfers, AFailedDataDownloadLeavesTheOldFile) {
    struct Row {
        const char* what;
        std::function<void(Family4Link&)> arrange;
        int frames;  // DOWNLOAD DATA frames the device saw
    };
    const std::vector<Row> rows = {
        // Each attempt: ACK, ACK, a broken transfer, NAK; three restarts, then the end.
        {"every transfer fails", [](Family4Link& w) { w.device.GetFaults().failTransfers = 100; },
         4},
        {"the device drops the link",
         [](Family4Link& w) { w.device.GetFaults().disconnectAfterFrames = 0; }, 1},
        {"more data than the cap", [](Family4Link& w) { w.link->DownloadByteCap = 1000; }, 1},
        {"the user cancels while the device is busy",
         [](Family4Link& w) {
             w.device.GetFaults().busyFrames[166] = 1000;
             w.pump = [&w] {
                 if (w.Elapsed() > Millis(1000)) w.cancel = true;
             };
         },
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Family4Link world;
        world.device.Records() = device.Records();
        row.arrange(world);
        folder.Write("data.txt", "old");
        EXPECT_EQ(world.link->DownloadData(kMarch5, kMarch6, folder.File("data.txt")),
                  Text("DATA_GET_FAILED"));
        EXPECT_EQ(folder.Read("data.txt"), "old");
        // Nothing but the target in its folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
        EXPECT_EQ(world.device.Count(166), row.frames);
        EXPECT_LT(world.Elapsed(), Millis(20000));
        world.Check();
    }
}

TEST_F(Zel070Transfers, AnUnwritableTargetAsksTheDeviceNothing) {
    // The folder's failure with the system's reason: not the device's.
    EXPECT_EQ(link->DownloadData(kMarch5, kMarch6, folder.File("missing/data.txt")),
              WithReason(FormatText(Text("DOWNLOAD_FOLDER_FAILED"), {folder.File("missing")}),
                         "No such file or directory"));
    EXPECT_TRUE(wire->Written().empty());
    EXPECT_TRUE(Logged("Data file error!"));
}

TEST_F(Zel070Transfers, FirmwareGoesOutUnderItsName) {
    const Bytes firmware = Pattern(3000, 5);
    folder.Write("FW070-2.1.BIN", std::string(firmware.begin(), firmware.end()));
    EXPECT_EQ(link->UpgradeFirmware(folder.File("FW070-2.1.BIN"), false), "");
    EXPECT_EQ(device.Firmware(), firmware);
    EXPECT_EQ(device.FirmwareName(), "fw070-2.1.bin");
    EXPECT_EQ(Frames(), (Codes{164, 165}));
    EXPECT_TRUE(Logged("UPGRADE FIRMWARE send"));

    device.GetFaults().failTransfers = 1;
    EXPECT_EQ(link->UpgradeFirmware(folder.File("FW070-2.1.BIN"), true), "");
    EXPECT_EQ(device.FirmwareUpgrades(), 2);
}

TEST_F(Zel070Transfers, ABadFirmwareFileSendsNothing) {
    folder.Write("empty.bin", "");
    const std::string longName(125, 'f');  // with its size, past the 126 bytes of block 0
    folder.Write(longName, "firmware");
    std::filesystem::create_directory(folder.File("folder.bin"));
    // Not what the names say: binary bytes in a hex file, text in a binary image.
    folder.Write("binary.hex", std::string("\x7f\x00\x01\x02", 4));
    folder.Write("text.bin", ":0400000001020304F2\n:00000001FF\n");
    for (const std::string& file :
         {folder.File("missing.bin"), folder.File("empty.bin"), folder.File(longName),
          folder.File("folder.bin"), folder.File("binary.hex"), folder.File("text.bin"),
          std::string()}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(link->UpgradeFirmware(file, false), UpgradeFailed(kFileFailed, kOldFirmware));
    }
    EXPECT_TRUE(wire->Written().empty());
    EXPECT_TRUE(Logged("Firmware file error!"));
}

TEST_F(Zel070Transfers, TheFirmwareSentIsTheFileAsItWasChecked) {
    const Bytes firmware = Pattern(5000, 11);
    folder.Write("fw070.bin", std::string(firmware.begin(), firmware.end()));
    // Replaced while the clock is being set, after the file was read and checked.
    bool replaced = false;
    pump = [&] {
        if (replaced) return;
        replaced = true;
        folder.Write("fw070.bin", "text that was never checked");
    };
    EXPECT_EQ(link->UpgradeFirmware(folder.File("fw070.bin"), false), "");
    EXPECT_TRUE(replaced);
    EXPECT_EQ(device.Firmware(), firmware);
    // Block 0 names it and its size as a transfer from the file would.
    EXPECT_EQ(device.FirmwareName(), "fw070.bin");
    EXPECT_EQ(link->GetTotalBytes(), static_cast<int>(firmware.size()));
}

// One row: a device fault, the text the upgrade ends with, the UPGRADE FIRMWARE frames, and
// whether the device kept the file. An upgrade that ends saying the device's wait for the file
// was ended sent the pair of CAN that ends it, which the device takes without an error.
struct FirmwareFailureCase {
    const char* name;
    std::function<void(sim::Family4Sim::Faults&)> fault;
    std::string text;
    int upgradeFrames;
    bool kept = false;
};
void PrintTo(const FirmwareFailureCase& c, std::ostream* os) { *os << c.name; }

class Zel070FirmwareFailures : public Family4Fixture,
                               public ::testing::WithParamInterface<FirmwareFailureCase> {};

TEST_P(Zel070FirmwareFailures, SayWhatFailedAndWhereTheDeviceIs) {
    const FirmwareFailureCase& c = GetParam();
    TempFolder folder;
    const Bytes firmware = Pattern(3000, 5);
    folder.Write("fw070.bin", std::string(firmware.begin(), firmware.end()));
    c.fault(device.GetFaults());
    EXPECT_EQ(link->UpgradeFirmware(folder.File("fw070.bin"), false), c.text);
    EXPECT_EQ(device.Count(165), c.upgradeFrames);
    EXPECT_EQ(device.FirmwareUpgrades(), c.kept ? 1 : 0);
    EXPECT_EQ(device.StrayCancels(), c.text.ends_with(kWaitEnded) ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Zel070FirmwareFailures,
    ::testing::Values(
        FirmwareFailureCase{"upgrade refused",
                            [](auto& f) { f.nakFrames[165] = 100; },
                            UpgradeFailed(kRefused, kOldFirmware), 3},
        // It may have taken the command all the same.
        FirmwareFailureCase{"device silent",
                            [](auto& f) { f.silentFrames = 100; },
                            UpgradeFailed(kTransferFailed, kWaitEnded), 1},
        FirmwareFailureCase{"upgrade unanswered",
                            [](auto& f) { f.silentCodes[165] = 100; },
                            UpgradeFailed(kTransferFailed, kWaitEnded), 3},
        FirmwareFailureCase{"every transfer broken off",
                            [](auto& f) { f.failTransfers = 100; },
                            UpgradeFailed(kTransferFailed, kInBootLoader), 2},
        // Not sent again: the device's ACK to a second command would read as its verdict.
        FirmwareFailureCase{"file refused after the transfer",
                            [](auto& f) { f.refuseFiles = 1; },
                            UpgradeFailed(kRefused, kInBootLoader), 1},
        FirmwareFailureCase{"no verdict after the transfer",
                            [](auto& f) { f.loseFinalAcks = 1; },
                            UpgradeFailed(kTransferFailed, kUnconfirmed), 1, true},
        FirmwareFailureCase{"link dropped after the command",
                            [](auto& f) { f.disconnectAfterFrames = 1; },
                            UpgradeFailed(kTransferFailed, kOldFirmware), 1}),
    PrintedName());

TEST_F(Zel070Transfers, NothingOfAFileReachesTheLog) {
    const std::string secret = "SECRET-PW-4711";
    Bytes image = Pattern(sim::kFamily4ImageSize);
    std::copy(secret.begin(), secret.end(), image.begin() + 100);
    device.ConfigImage() = image;
    std::copy(secret.begin(), secret.end(), device.InfoFile().begin() + 40);
    device.Records().push_back({{18, 3, 5, 6, 0, 0}, "D;180305060000;PW;" + secret + ";"});

    std::string key;
    int major = 0;
    int minor = 0;
    EXPECT_EQ(link->GetDeviceType(key, major, minor), "");
    EXPECT_EQ(link->GetSysConfig(), "");
    EXPECT_EQ(link->UpdateSysConfig(static_cast<std::uint32_t>(image.size())), "");
    EXPECT_EQ(link->DownloadData(kMarch5, kMarch6, folder.File("data.txt")), "");
    EXPECT_NE(folder.Read("data.txt").find(secret), std::string::npos);
    EXPECT_EQ(log.Raw().find(secret), std::string::npos);
    std::string hex;
    for (char c : secret.substr(0, 6)) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 15];
    }
    EXPECT_EQ(log.Raw().find(hex), std::string::npos);
}

}  // namespace
}  // namespace zel::test
