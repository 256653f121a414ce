// The document's firmware upgrade of a family 4 device against the simulator, over the
// in-memory transport: the clock set in the zone the device's configuration image holds, the
// upgrade going on in UTC when that image cannot be had, the firmware sent as it was checked,
// a bad file refused before the device hears anything, and a progress that counts the
// firmware alone. The open document never changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "exchange/ZelConfig070.h"
#include "link/Zel070Frames.h"
#include "link/Zel070Interface.h"
#include "tests/exchange/Family4World.h"
#include "tests/link/FirmwareFailureTexts.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

using namespace std::chrono;
using sim::Family4Sim;
using Bytes = std::vector<std::uint8_t>;

// The time zone of a configuration image: quarter hours, a signed 32-bit little-endian number
// 36 bytes into the system section, which follows the 12-byte header.
constexpr std::size_t kZoneAt = 12 + 36;

void PutZone(Bytes& image, std::int32_t quarters) {
    const auto value = static_cast<std::uint32_t>(quarters);
    for (std::size_t i = 0; i < 4; ++i) image.at(kZoneAt + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

Bytes Firmware() {
    Bytes bytes(6000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + 1);
    return bytes;
}

const sys_seconds kNow = sys_days{2024y / June / 1} + 12h + 34min + 56s;

// A ZEL70 with its configuration, a document of its family connected to it, the firmware file.
class Family4Firmware : public ::testing::Test {
protected:
    Family4Firmware() : bench(Family4Sim::Zel70(2, 0)) {
        bench.LoadCanonical("ZEL70", 2, 0);
        bench.clock.SetWallNow(kNow);
        folder.Write("fw070.bin", std::string(firmware.begin(), firmware.end()));
    }

    // Connects, upgrades with `file` and checks the document came through unchanged.
    bool Upgrade(const std::string& file) {
        EXPECT_TRUE(bench.doc.SetDeviceType("ZEL70", 2, 0));
        EXPECT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
        if (onConnected) onConnected();
        const std::string before = XmlOf(bench.doc);
        const bool ok = bench.doc.UpgradeFirmware(file);
        EXPECT_EQ(XmlOf(bench.doc), before);
        EXPECT_TRUE(DownloadColumns070(bench.doc)->empty());
        return ok;
    }
    std::string File() const { return folder.File("fw070.bin"); }
    // The frames sent and the answers taken, without their data, from the first `first` on.
    std::vector<std::string> FramesAndAnswersFrom(const std::string& first) const {
        std::vector<std::string> seen;
        for (std::string line : bench.log.Lines()) {
            line = line.substr(0, line.find(" \""));
            if (seen.empty() && line != first) continue;
            if (line.ends_with(" send") || line.ends_with(" received") || line == "YModem send OK")
                seen.push_back(line);
        }
        return seen;
    }
    // The device's clock was set to UTC plus `offset`: the virtual time the exchange took
    // (the settle pause, waits for a silent device) is a minute or two, a zone's step 15.
    void ExpectClockAt(minutes offset) const {
        ASSERT_TRUE(bench.device.DeviceTime().has_value());
        const seconds ahead = bench.device.DeviceTime()->ToSys() - (kNow + offset);
        EXPECT_GE(ahead, seconds(0));
        EXPECT_LT(ahead, minutes(2));
    }

    Family4Bench bench;
    TempFolder folder;
    const Bytes firmware = Firmware();
    std::function<void()> onConnected;
};

struct ZoneCase {
    const char* name;
    std::int32_t quarters;
    minutes offset;
};
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class Family4FirmwareZone : public Family4Firmware,
                            public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(Family4FirmwareZone, TheClockFrameCarriesTheZoneReadFromTheDevice) {
    const ZoneCase& c = GetParam();
    PutZone(bench.device.ConfigImage(), c.quarters);
    ASSERT_TRUE(Upgrade(File())) << bench.doc.LastError;
    ExpectClockAt(c.offset);
    EXPECT_EQ(bench.device.Firmware(), firmware);
    // The image first, only for its zone; then the clock and the firmware.
    EXPECT_EQ(bench.device.Received(), (std::vector<std::uint32_t>{code070::DownloadConfig,
                                                                   code070::SetDateTime,
                                                                   code070::UpgradeFirmware}));
}

INSTANTIATE_TEST_SUITE_P(Zones, Family4FirmwareZone,
                         ::testing::Values(ZoneCase{"UTC", 0, minutes(0)},
                                           ZoneCase{"five and a half ahead", 22, minutes(330)},
                                           ZoneCase{"three and three quarters behind", -15,
                                                    minutes(-225)},
                                           ZoneCase{"fourteen ahead", 56, minutes(14 * 60)},
                                           ZoneCase{"twelve behind", -48, minutes(-12 * 60)}),
                         PrintedName());

// One row: how the configuration download fails; the upgrade goes on in UTC all the same.
struct UnreadZoneCase {
    const char* name;
    std::function<void(Family4Sim&)> arrange;
};
void PrintTo(const UnreadZoneCase& c, std::ostream* os) { *os << c.name; }

class Family4FirmwareWithoutZone : public Family4Firmware,
                                   public ::testing::WithParamInterface<UnreadZoneCase> {};

TEST_P(Family4FirmwareWithoutZone, GoesOnInUtcAndLogsWhy) {
    PutZone(bench.device.ConfigImage(), 22);
    GetParam().arrange(bench.device);
    ASSERT_TRUE(Upgrade(File())) << bench.doc.LastError;
    ExpectClockAt(minutes(0));
    EXPECT_EQ(bench.device.Count(code070::UpgradeFirmware), 1);
    EXPECT_EQ(bench.device.Firmware(), firmware);
    EXPECT_EQ(bench.device.FirmwareUpgrades(), 1);
    bool logged = false;
    for (const std::string& line : bench.log.Lines())
        logged = logged || line.starts_with("Time zone not read, the clock is set in UTC");
    EXPECT_TRUE(logged);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, Family4FirmwareWithoutZone,
    ::testing::Values(
        UnreadZoneCase{"refused",
                       [](Family4Sim& d) { d.GetFaults().nakFrames[code070::DownloadConfig] = 3; }},
        // A device waiting in its boot loader after an earlier failed upgrade.
        UnreadZoneCase{"unanswered", [](Family4Sim& d) { d.GetFaults().silentFrames = 3; }},
        UnreadZoneCase{"broken off twice", [](Family4Sim& d) { d.GetFaults().failTransfers = 2; }},
        UnreadZoneCase{"a short image", [](Family4Sim& d) { d.ConfigImage().resize(1000); }},
        UnreadZoneCase{"no time zone in it", [](Family4Sim& d) { PutZone(d.ConfigImage(), 4000); }}),
    PrintedName());

TEST_F(Family4Firmware, ALateRefusalOfTheZoneDownloadIsNotTakenForTheClocksAnswer) {
    // DOWNLOAD CONFIG refused twice, then taken, and its file broken off: the receives of the
    // command are used up, so the device's NAK for the broken file comes after the program
    // stopped waiting for it.
    bench.device.GetFaults().nakFrames[code070::DownloadConfig] = 2;
    bench.device.GetFaults().failTransfers = 1;
    ASSERT_TRUE(Upgrade(File())) << bench.doc.LastError;
    EXPECT_TRUE(bench.log.Has("Answer receive retry timeout"));
    EXPECT_TRUE(bench.log.Has("Late input discarded \"011504\""));
    // The clock frame once, answered by its own ACK; the upgrade frame by its own.
    EXPECT_EQ(bench.device.Received(),
              (std::vector<std::uint32_t>{code070::DownloadConfig, code070::DownloadConfig,
                                          code070::DownloadConfig, code070::SetDateTime,
                                          code070::UpgradeFirmware}));
    ExpectClockAt(minutes(0));
    EXPECT_EQ(bench.device.Firmware(), firmware);
    EXPECT_EQ(bench.device.FirmwareUpgrades(), 1);
    EXPECT_EQ(FramesAndAnswersFrom("SET DATE TIME send"),
              (std::vector<std::string>{"SET DATE TIME send", "ACK received",
                                        "UPGRADE FIRMWARE send", "ACK received", "YModem send OK",
                                        "ACK received"}));
}

TEST_F(Family4Firmware, AFileChangedAfterTheCheckIsNotWhatIsSent) {
    bool replaced = false;
    onConnected = [&] {
        // Replaced at the first wait for the device, once the file was read and checked.
        bench.Link()->SetPump([&] {
            if (replaced) return;
            replaced = true;
            folder.Write("fw070.bin", "not a firmware, never checked");
        });
    };
    ASSERT_TRUE(Upgrade(File())) << bench.doc.LastError;
    EXPECT_TRUE(replaced);
    EXPECT_EQ(bench.device.Firmware(), firmware);
    EXPECT_EQ(bench.device.FirmwareName(), "fw070.bin");
}

TEST_F(Family4Firmware, ABadFileIsRefusedBeforeTheDeviceHearsAnything) {
    folder.Write("text.bin", "release notes, not a firmware\n");
    EXPECT_FALSE(Upgrade(folder.File("text.bin")));
    EXPECT_EQ(bench.doc.LastError, UpgradeFailed(kFileFailed, kOldFirmware));
    EXPECT_TRUE(bench.device.Received().empty());
}

// The counters the window's progress reads start from zero with the upgrade and stay there
// until the firmware itself moves: neither what an earlier read counted nor the configuration
// image read for the time zone shows as the upgrade's progress.
TEST_F(Family4Firmware, ItsProgressCountsTheFirmwareOnly) {
    struct Seen {
        int counted;  // what the link's transfer counted
        int shown;    // what the window reads
        int total;
    };
    std::vector<Seen> beforeTheFirmware;
    onConnected = [&] {
        TZel070Interface& link = *bench.Link();
        // As a read leaves them.
        link.TotalBytes = 10240;
        link.BytesTransferred = 10240;
        link.SetPump([&] {
            if (bench.device.Count(code070::UpgradeFirmware) > 0) return;
            beforeTheFirmware.push_back(
                {link.BytesTransferred.load(), link.GetBytesTransferred(), link.GetTotalBytes()});
        });
    };
    EXPECT_TRUE(Upgrade(File())) << bench.doc.LastError;
    ASSERT_FALSE(beforeTheFirmware.empty());
    // The image moved, and nothing showed.
    EXPECT_TRUE(std::any_of(beforeTheFirmware.begin(), beforeTheFirmware.end(),
                            [](const Seen& seen) { return seen.counted > 0; }));
    for (const Seen& seen : beforeTheFirmware) {
        EXPECT_EQ(seen.shown, 0);
        EXPECT_EQ(seen.total, 0);
    }
    EXPECT_EQ(bench.doc.GetBytesTransferred(), static_cast<int>(firmware.size()));
    EXPECT_EQ(bench.doc.GetBytesTotal(), static_cast<int>(firmware.size()));
}

TEST_F(Family4Firmware, AFailureSaysWhatFailedAndWhereTheDeviceIs) {
    bench.device.GetFaults().refuseFiles = 1;
    EXPECT_FALSE(Upgrade(File()));
    EXPECT_EQ(bench.doc.LastError, UpgradeFailed(kRefused, kInBootLoader));
}

}  // namespace
}  // namespace zel::test
