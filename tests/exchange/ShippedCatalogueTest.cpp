// Every device-type entry of the shipped catalogue, taken through its family's device end to end:
// documents built from the entry's mask (parameter groups at their defaults, one item of each
// kind from the drivers in turn until every driver has been used) validate clean, are written
// to the simulated device, read back into a new document that validates clean and holds as
// many items and the same parameter values, and written again; the device then holds what the
// first write left. The parameters at their defaults first, then at either end of their limits:
// whatever validates fits the device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "bench/ShippedConfig.h"
#include "model/Globals.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelSensorInputDriver.h"
#include "model/ZelSensorInputs.h"
#include "tests/exchange/Family1World.h"
#include "tests/exchange/Family2World.h"
#include "tests/exchange/Family3World.h"
#include "tests/exchange/Family4World.h"
#include "tests/exchange/ShippedCatalogue.h"

namespace zel::test {
namespace {

using sim::Family1Sim;
using sim::Family2Sim;
using sim::Family4Sim;

class ShippedCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        catalogue = LoadShippedCatalogue(&error);
        ASSERT_NE(catalogue, nullptr) << error;
    }

    // Runs `body` with every entry of `family` and every round its mask's drivers need, the
    // parameters at their defaults, then once more with them at either end of their limits;
    // each of `keys` has an entry.
    template <class Body>
    void ForEveryRound(int family, std::initializer_list<const char*> keys, Body body) {
        const std::vector<CatalogueEntry> entries = EntriesOfFamily(*catalogue, family);
        for (const char* key : keys)
            EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [key](const CatalogueEntry& e) {
                return e.Key == key;
            })) << key;
        for (const CatalogueEntry& entry : entries) {
            SCOPED_TRACE(Describe(entry));
            const TZelDeviceMask* mask = MaskOfEntry(*catalogue, entry);
            ASSERT_NE(mask, nullptr);
            const std::size_t rounds = MaskDrivers(*mask).Rounds();
            for (std::size_t round = 0; round < rounds; ++round) {
                SCOPED_TRACE("round " + std::to_string(round));
                body(entry, round, Values::Defaults);
            }
            for (const Values values : {Values::Highest, Values::Lowest}) {
                SCOPED_TRACE(Describe(values));
                body(entry, 0, values);
            }
        }
    }

    std::unique_ptr<TZelProgramXml> catalogue;
};

// The round's document written to the bench's device of a family that keeps its configuration
// as one image (families 1 and 4), read back and written again: the image is the same.
template <class Bench>
void WriteReadWriteImage(Bench& bench, const CatalogueEntry& entry, std::size_t round,
                         Values values) {
    ASSERT_TRUE(bench.program.LoadFromFile(DataPaths::CatalogueFile()));
    TZelDeviceMask* mask = MaskOfEntry(bench.program, entry);
    ASSERT_NE(mask, nullptr);
    BuildDocument(bench.doc, *mask, entry, round, values);
    ASSERT_EQ(ValidationFailure(bench.doc, mask), "");

    ASSERT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
    ASSERT_TRUE(bench.doc.WriteConfigurationToDevice(ProgramXml)) << bench.doc.LastError;
    const std::vector<std::uint8_t> written = bench.device.ConfigImage();
    bench.doc.CloseInterface();

    TZelConfigXml back;
    ASSERT_TRUE(back.SetDeviceType(entry.Key, entry.Major, entry.Minor));
    ASSERT_TRUE(bench.Connect(back)) << back.LastError;
    ASSERT_TRUE(back.ReadConfigurationFromDevice(ProgramXml)) << back.LastError;
    ASSERT_EQ(ValidationFailure(back, mask), "");
    EXPECT_EQ(ItemCounts(back), ItemCounts(bench.doc));
    EXPECT_EQ(LostValues(bench.doc, back, *mask), (std::map<std::string, std::string>{}));
    // The read may have closed the link.
    ASSERT_TRUE(back.DeviceInterface != nullptr || bench.Connect(back)) << back.LastError;
    ASSERT_TRUE(back.WriteConfigurationToDevice(ProgramXml)) << back.LastError;
    EXPECT_EQ(bench.device.ConfigImage(), written);
    back.CloseInterface();
}

Family1Sim::Model Family1Model(const CatalogueEntry& entry) {
    const auto major = static_cast<std::uint8_t>(entry.Major);
    const auto minor = static_cast<std::uint8_t>(entry.Minor);
    if (entry.Key == "ZEL93III") return Family1Sim::Zel93III(major, minor);
    if (entry.Key == "ZEL93II") return Family1Sim::Zel93II(major, minor);
    return Family1Sim::Zel520(major, minor);
}

TEST_F(ShippedCatalogue, Family1EntriesWriteReadAndWriteTheSameImage) {
    ForEveryRound(1, {"ZEL93II", "ZEL93III", "ZEL520"},
                  [](const CatalogueEntry& entry, std::size_t round, Values values) {
                      Family1Bench bench(Family1Model(entry));
                      WriteReadWriteImage(bench, entry, round, values);
                  });
}

Family4Sim::Model Family4Model(const CatalogueEntry& entry) {
    const auto major = static_cast<std::uint32_t>(entry.Major);
    const auto minor = static_cast<std::uint32_t>(entry.Minor);
    return entry.Key == "ZEL62" ? Family4Sim::Zel62(major, minor) : Family4Sim::Zel70(major, minor);
}

TEST_F(ShippedCatalogue, Family4EntriesWriteReadAndWriteTheSameImage) {
    ForEveryRound(4, {"ZEL70", "ZEL62"},
                  [](const CatalogueEntry& entry, std::size_t round, Values values) {
                      Family4Bench bench(Family4Model(entry));
                      bench.LoadCanonical(entry.Key, entry.Major, entry.Minor);
                      WriteReadWriteImage(bench, entry, round, values);
                  });
}

Family2Sim::Model Family2Model(const CatalogueEntry& entry) {
    const std::string version = std::to_string(entry.Major) + "." + std::to_string(entry.Minor);
    return entry.Key == "ZEL8140" ? Family2Sim::Zel8140(version) : Family2Sim::Zel717(version);
}

// Connects `doc` to the bench's device and runs `operation` on it as the window does: the
// document is the current one, the link is closed afterwards.
template <class Operation>
bool OnDevice(Family2Bench& bench, TZelConfigXml& doc, Operation operation) {
    TZelConfigXml* const previous = ConfigXml;
    ConfigXml = &doc;
    const bool ok =
        doc.Connect(TZelInterface::kLinkSerial, "ttyS0", 19200, "", &bench.cancel) && operation();
    doc.CloseInterface();
    ConfigXml = previous;
    return ok;
}

TEST_F(ShippedCatalogue, Family2EntriesWriteReadAndWriteTheSameRecords) {
    ForEveryRound(
        2, {"ZEL717", "ZEL8140"},
        [](const CatalogueEntry& entry, std::size_t round, Values values) {
            Family2Bench bench(Family2Model(entry));
            bench.program = LoadShippedCatalogue();
            ASSERT_NE(bench.program, nullptr);
            ProgramXml = bench.program.get();
            TZelDeviceMask* mask = MaskOfEntry(*bench.program, entry);
            ASSERT_NE(mask, nullptr);
            BuildDocument(bench.doc, *mask, entry, round, values);
            ASSERT_EQ(ValidationFailure(bench.doc, mask), "");

            bench.prompts.AddDevicePassword(kSamePassword);
            ASSERT_TRUE(OnDevice(bench, bench.doc, [&] {
                return bench.doc.WriteConfigurationToDevice(ProgramXml);
            })) << bench.doc.LastError;
            const sim::RecordStore::Map written = bench.device.Store().All();

            TZelConfigXml back;
            ASSERT_TRUE(back.SetDeviceType(entry.Key, entry.Major, entry.Minor));
            ASSERT_TRUE(OnDevice(bench, back, [&] {
                return back.ReadConfigurationFromDevice(ProgramXml);
            })) << back.LastError;
            ASSERT_EQ(ValidationFailure(back, mask), "");
            EXPECT_EQ(ItemCounts(back), ItemCounts(bench.doc));
            EXPECT_EQ(LostValues(bench.doc, back, *mask), (std::map<std::string, std::string>{}));
            EXPECT_EQ(LostValues(bench.doc, back, *mask), (std::map<std::string, std::string>{}));
            bench.prompts.AddDevicePassword(kSamePassword);
            ASSERT_TRUE(OnDevice(bench, back, [&] {
                return back.WriteConfigurationToDevice(ProgramXml);
            })) << back.LastError;
            EXPECT_EQ(ChangedRecords(written, bench.device.Store().All()),
                      (std::map<std::string, std::string>{}));
        });
}

TEST_F(ShippedCatalogue, Family3EntriesWriteReadAndWriteTheSameValues) {
    ForEveryRound(
        3, {"ZEL6912"}, [](const CatalogueEntry& entry, std::size_t round, Values values) {
            Family3World world;
            world.UseCatalogue(LoadShippedCatalogue());
            TZelDeviceMask* mask = MaskOfEntry(*world.program, entry);
            ASSERT_NE(mask, nullptr);
            BuildDocument(world.doc, *mask, entry, round, values);
            ASSERT_EQ(ValidationFailure(world.doc, mask), "");

            ASSERT_TRUE(world.ConnectSerial(world.doc)) << world.doc.LastError;
            ASSERT_TRUE(world.doc.WriteConfigurationToDevice(ProgramXml)) << world.doc.LastError;
            const sim::RecordStore::Map written = world.device.Store().All();
            const int rate = world.device.DeviceRate();
            world.doc.CloseInterface();

            // The device now talks at the rate the document set.
            TZelConfigXml back;
            ASSERT_TRUE(world.ConnectSerial(back, rate)) << back.LastError;
            ASSERT_TRUE(back.ReadConfigurationFromDevice(ProgramXml)) << back.LastError;
            ASSERT_EQ(ValidationFailure(back, mask), "");
            EXPECT_EQ(LostValues(world.doc, back, *mask), (std::map<std::string, std::string>{}));
            ASSERT_TRUE(back.WriteConfigurationToDevice(ProgramXml)) << back.LastError;
            EXPECT_EQ(world.device.Store().All(), written);
            back.CloseInterface();
        });
}

// No analog input definition fixes the range, which validation would then force over the one a
// device holds before every write; each gives a new input a usable range to start with, the
// family 2 ones 0 to 100.
TEST_F(ShippedCatalogue, AnalogInputsLeaveTheRangeToTheDevice) {
    int checked = 0;
    for (const TZelDeviceMask& mask : catalogue->DeviceMaskItems()) {
        if (!mask.SensorDrivers) continue;
        for (const TZelSensorDriver& driver : mask.SensorDrivers->Items()) {
            if (!driver.Inputs) continue;
            for (const TZelSensorInputDriver& definition : driver.Inputs->Items()) {
                if (!definition.TerminalType.starts_with("AIN")) continue;
                SCOPED_TRACE(mask.Id + " driver " + driver.Id + " input " + definition.Id);
                ++checked;
                EXPECT_EQ(definition.MinRange, 0);
                EXPECT_EQ(definition.MaxRange, 0);
                TZelSensorInput input;
                input.SetFromDriver(definition);
                EXPECT_LT(input.MinRange, input.MaxRange);
                if (DeviceFamilyOf(mask.DeviceType) == 2) {
                    EXPECT_EQ(input.MinRange, 0);
                    EXPECT_EQ(input.MaxRange, 100);
                }
            }
        }
    }
    EXPECT_GT(checked, 0);
}

// The benchmarks measure the window on a configuration the shipped catalogue accepts, at any
// size they ask for.
TEST_F(ShippedCatalogue, BenchConfigurationIsAccepted) {
    sim::GlobalsGuard guard;
    ProgramXml = catalogue.get();
    for (const bench::ShippedConfigShape shape :
         {bench::ShippedConfigShape{2, 1, 1, 1}, bench::ShippedConfigShape::Scaled(1)}) {
        SCOPED_TRACE(shape.Items());
        TZelConfigXml doc;
        ASSERT_TRUE(doc.LoadFromFile(sim::WriteTempFile(bench::GenerateShippedConfig(shape))))
            << doc.LastError;
        EXPECT_EQ(ItemCounts(doc), (std::vector<int>{shape.sensors, shape.calculations,
                                                     shape.actuators, shape.alarms}));
        const CatalogueEntry entry{doc.DeviceType, doc.Major, doc.Minor, 0};
        TZelDeviceMask* mask = MaskOfEntry(*catalogue, entry);
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(ValidationFailure(doc, mask), "");
    }
}

}  // namespace
}  // namespace zel::test
