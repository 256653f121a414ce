// The family 1 device side in the program's own flow: a read and a write in separate
// connections, with files and snapshots in between. What the device holds survives a file (its
// analog calibration), and the ZEL520 restore after a failed write sends back what snapshot 3
// holds only to the very device it came from.

#include <gtest/gtest.h>

#include "exchange/Zel935xxImageLayout.h"
#include "link/Zel935xxFrames.h"
#include "model/Globals.h"
#include "platform/PrivateTempDir.h"
#include "tests/exchange/Family1World.h"

namespace zel::test {
namespace {

using sim::Family1Sim;

constexpr char kRestoreLine[] = "Writing back the last configuration read from the device";

// --- Calibration through a file. ---

TEST(Family1Flow, CalibrationSurvivesAFileBetweenReadAndWrite) {
    Family1Bench bench(Family1Sim::Zel93III(1, 4));
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL93III", 1, 4));
    FillRichConfiguration(bench.doc);  // analog input 1: auto-calibration from 1.5
    ASSERT_TRUE(bench.Connect(bench.doc));
    ASSERT_TRUE(bench.doc.WriteConfigurationToDevice(ProgramXml)) << bench.doc.LastError;
    const TZel935xxImageLayout layout = ChooseLayout935xx("ZEL93III", 1, 4).Layout;
    const auto device = bench.DeviceImage(layout.ImageSize);
    const std::size_t range = layout.AnalogInputRangeTableOffset + 13 * 5;  // terminal 5
    ASSERT_EQ(device[range + 12], 1);  // the device does calibrate

    // Read in one connection, keep it in a file, load it into a fresh document and write it
    // in another connection.
    ASSERT_TRUE(bench.doc.ReadConfigurationFromDevice(ProgramXml)) << bench.doc.LastError;
    bench.doc.CloseInterface();
    const std::string path = PrivateTempDir::UniqueName("station", ".xml");
    ASSERT_TRUE(bench.doc.SaveToFile(path)) << bench.doc.LastError;
    TZelConfigXml loaded;
    ConfigXml = &loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path)) << loaded.LastError;
    ASSERT_TRUE(bench.Connect(loaded));
    ASSERT_TRUE(loaded.WriteConfigurationToDevice(ProgramXml)) << loaded.LastError;
    loaded.CloseInterface();
    EXPECT_EQ(bench.DeviceImage(layout.ImageSize), device);

    // An undo restore in between changes nothing either.
    ASSERT_TRUE(loaded.SaveToTempFile(1));
    ASSERT_TRUE(loaded.LoadFromTempFile(1));
    ASSERT_TRUE(bench.Connect(loaded));
    ASSERT_TRUE(loaded.WriteConfigurationToDevice(ProgramXml)) << loaded.LastError;
    loaded.CloseInterface();
    EXPECT_EQ(bench.DeviceImage(layout.ImageSize), device);
}

// --- The ZEL520 restore after a failed write. ---

class Restore : public ::testing::Test {
protected:
    Restore() : bench(Family1Sim::Zel520(1, 4)) {
        SetSerialNumber(1001);
        EXPECT_TRUE(bench.doc.SetDeviceType("ZEL520", 1, 4));
        FillRichConfiguration(bench.doc);
        // The device starts with a configuration of its own, put there by another document.
        TZelConfigXml first;
        EXPECT_TRUE(first.SetDeviceType("ZEL520", 1, 4));
        FillRichConfiguration(first);
        first.Name = "On the device";
        EXPECT_TRUE(bench.Connect(first));
        EXPECT_TRUE(first.WriteConfigurationToDevice(ProgramXml)) << first.LastError;
        first.CloseInterface();
        onDevice = bench.DeviceImage(3601);
    }

    // The serial number in the device's system information (big-endian at 3).
    void SetSerialNumber(std::uint32_t serial) {
        for (int i = 0; i < 4; ++i)
            bench.device.SysInfo()[3 + i] = static_cast<std::uint8_t>(serial >> (24 - 8 * i));
    }
    void ReadInItsOwnConnection() {
        ASSERT_TRUE(bench.Connect(bench.doc));
        ASSERT_TRUE(bench.doc.ReadConfigurationFromDevice(ProgramXml)) << bench.doc.LastError;
        bench.doc.CloseInterface();
    }
    // A changed document whose write, in a connection of its own, fails at the commit.
    void FailingWrite() {
        bench.doc.Name = "Changed";
        ASSERT_TRUE(bench.Connect(bench.doc));
        bench.device.GetFaults().nakCodes[code935xx::UpdateConfig] = 3;
        EXPECT_FALSE(bench.doc.WriteConfigurationToDevice(ProgramXml));
        EXPECT_FALSE(bench.doc.LastError.empty());
        bench.doc.CloseInterface();
        EXPECT_EQ(bench.doc.Name, "Changed");  // the user's document is kept
    }
    int Writes() const { return bench.device.Count(code935xx::NewConfig); }

    Family1Bench bench;
    std::vector<std::uint8_t> onDevice;
};

TEST_F(Restore, AfterAReadInAnEarlierConnection) {
    ReadInItsOwnConnection();
    FailingWrite();
    EXPECT_TRUE(bench.Logged(kRestoreLine));
    EXPECT_EQ(Writes(), 3);  // the first configuration, the failed write, the restore
    EXPECT_EQ(bench.DeviceImage(3601), onDevice);
}

TEST_F(Restore, AfterAReadInTheSameConnection) {
    ASSERT_TRUE(bench.Connect(bench.doc));
    ASSERT_TRUE(bench.doc.ReadConfigurationFromDevice(ProgramXml));
    bench.doc.Name = "Changed";
    bench.device.GetFaults().nakCodes[code935xx::UpdateConfig] = 3;
    EXPECT_FALSE(bench.doc.WriteConfigurationToDevice(ProgramXml));
    EXPECT_EQ(bench.doc.Name, "Changed");
    EXPECT_TRUE(bench.Logged(kRestoreLine));
    EXPECT_EQ(Writes(), 3);
}

// Snapshot 3 then holds what was last written to the device, and undo leaves it alone.
TEST_F(Restore, AfterASuccessfulWriteAndAnUndo) {
    ASSERT_TRUE(bench.Connect(bench.doc));
    ASSERT_TRUE(bench.doc.WriteConfigurationToDevice(ProgramXml)) << bench.doc.LastError;
    bench.doc.CloseInterface();
    const auto written = bench.DeviceImage(3601);
    ASSERT_TRUE(bench.doc.SaveToTempFile(2));
    bench.doc.Name = "Edited and cancelled";
    ASSERT_TRUE(bench.doc.LoadFromTempFile(2));
    FailingWrite();
    EXPECT_TRUE(bench.Logged(kRestoreLine));
    EXPECT_EQ(Writes(), 4);
    EXPECT_EQ(bench.DeviceImage(3601), written);
}

TEST_F(Restore, NeverToAnotherDeviceOfTheSameTypeAndVersion) {
    ReadInItsOwnConnection();
    SetSerialNumber(1002);
    FailingWrite();
    EXPECT_FALSE(bench.Logged(kRestoreLine));
    EXPECT_EQ(Writes(), 2);
}

TEST_F(Restore, NeverFromAFile) {
    ReadInItsOwnConnection();
    const std::string path = PrivateTempDir::UniqueName("station", ".xml");
    ASSERT_TRUE(bench.doc.SaveToFile(path));
    ASSERT_TRUE(bench.doc.LoadFromFile(path));
    ASSERT_TRUE(bench.doc.SaveToTempFile(3));  // as the window does after loading a file
    FailingWrite();
    EXPECT_FALSE(bench.Logged(kRestoreLine));
    EXPECT_EQ(Writes(), 2);
}

TEST_F(Restore, NeverWithoutAnythingFromTheDevice) {
    FailingWrite();
    EXPECT_FALSE(bench.Logged(kRestoreLine));
    EXPECT_EQ(Writes(), 2);
}

}  // namespace
}  // namespace zel::test
