// The model rows beside the family rows: every device-type key of the shipped catalogue has
// one, with its family and the facts that differ between models of one family.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "model/FamilyTraits.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceType.h"
#include "model/ZelProgramXml.h"
#include "platform/DataPaths.h"

namespace {

using zel::ModelTraits;
using zel::PassThroughSettingsAsked;

// One expected row; what it leaves out is false, empty or never.
struct ModelRow {
    const char* key = "";
    int family = 0;
    // Rows leave this at 4 unless a model differs. 4 is also the port that GsmModemPortOf gives an
    // unknown key in the second test.
    int modemPort = 4;
    bool bnd = false;
    bool ymodem = false;
    bool shortPath = false;
    bool resetAck = false;
    bool rewrites = false;
    bool anyVersionFromMajorTwo = false;
    PassThroughSettingsAsked asked = PassThroughSettingsAsked::Never;
    bool passThroughRates = false;
    bool probeWithoutSettings = false;
    const char* menuDrivers = "";     // the sensor drivers read by the device's menu
    const char* commandDrivers = "";  // ... and by commands
    const char* sdi12Mode = "";
    bool outerLimitsOnly = false;
};

// ZEL70 and ZEL62 share every fact and differ only in key. Building both from one function keeps
// their rows from drifting apart.
constexpr ModelRow Row070(const char* key) {
    return {.key = key,
            .family = 4,
            .modemPort = 2,
            .bnd = true,
            .shortPath = true,
            .anyVersionFromMajorTwo = true,
            .asked = PassThroughSettingsAsked::ButPortTwo,
            .passThroughRates = true,
            .menuDrivers = "31",
            .commandDrivers = "45",
            .sdi12Mode = "4"};
}

// The set of keys here must equal the set of device-type ids in the shipped catalogue. The row
// count must also equal the size of AllModelTraits(). A model added to the catalogue or to the
// traits table therefore needs a row here, or the first test fails.
const ModelRow kRows[] = {
    {.key = "ZEL93II", .family = 1, .probeWithoutSettings = true, .menuDrivers = "11"},
    {.key = "ZEL93III",
     .family = 1,
     .modemPort = 2,
     .ymodem = true,
     .shortPath = true,
     .resetAck = true,
     .asked = PassThroughSettingsAsked::AbovePortTwo,
     .menuDrivers = "11",
     .commandDrivers = "44 48"},
    {.key = "ZEL520", .family = 1, .rewrites = true},
    {.key = "ZEL717", .family = 2, .outerLimitsOnly = true},
    {.key = "ZEL8140", .family = 2},
    {.key = "ZEL6912", .family = 3},
    Row070("ZEL70"),
    Row070("ZEL62"),
};

// Which of the sonde drivers' ids (and two ids of no sonde) `reads` accepts on `key`,
// space-separated.
std::string Listed(bool (*reads)(std::string_view, std::string_view), std::string_view key) {
    std::string found;
    // Ids are tried in this fixed order, so an expected list such as "44 48" must name its ids in
    // the same order. "3" and the empty id belong to no sonde, so a model that claimed them would
    // show up as an extra entry.
    for (const char* driver : {"11", "31", "44", "45", "48", "3", ""}) {
        if (!reads(key, driver)) continue;
        // A space goes only between hits. One hit gives "11", and none gives the empty string that
        // rows leave by default.
        if (!found.empty()) found += ' ';
        found += driver;
    }
    return found;
}

TEST(ModelTraits, EveryShippedKeyMapsToItsFamilyAndFacts) {
    TZelProgramXml catalogue;
    ASSERT_TRUE(catalogue.LoadFromFile(zel::DataPaths::CatalogueFile())) << catalogue.LastError;
    std::set<std::string> shipped;
    for (const TZelDeviceType& entry : catalogue.DeviceTypeItems()) shipped.insert(entry.Id);
    std::set<std::string> rows;
    for (const ModelRow& row : kRows) rows.insert(row.key);
    // EXPECT rather than ASSERT, so a set mismatch still lets the per-row checks run and show
    // which rows differ.
    EXPECT_EQ(shipped, rows);
    ASSERT_EQ(zel::AllModelTraits().size(), std::size(kRows));

    for (const ModelRow& row : kRows) {
        SCOPED_TRACE(row.key);
        // SCOPED_TRACE tags every failure below with the row's key.
        const ModelTraits* model = zel::ModelTraitsOf(row.key);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->DeviceType, row.key);
        EXPECT_EQ(model->Family, row.family);
        // DeviceFamilyOf is a second route to the family. It is checked against the row as well,
        // so both lookups must agree with the traits entry.
        EXPECT_EQ(zel::DeviceFamilyOf(row.key), row.family);
        // Every model's family number must have a family row. A family number with no family row
        // fails here.
        ASSERT_NE(zel::FamilyTraitsOf(row.family), nullptr);
        EXPECT_EQ(zel::GsmModemPortOf(row.key), row.modemPort);
        EXPECT_EQ(model->BndBands, row.bnd);
        EXPECT_EQ(model->YmodemFirmware, row.ymodem);
        EXPECT_EQ(model->ShortFirmwarePath, row.shortPath);
        EXPECT_EQ(model->ResetWithAcknowledgement, row.resetAck);
        EXPECT_EQ(model->RewritesAfterFailedWrite, row.rewrites);
        EXPECT_EQ(model->AnyVersionFromMajorTwo, row.anyVersionFromMajorTwo);
        EXPECT_EQ(model->PassThroughAsks, row.asked);
        EXPECT_EQ(model->PassThroughRates, row.passThroughRates);
        EXPECT_EQ(model->ProbeWithoutPortSettings, row.probeWithoutSettings);
        EXPECT_EQ(Listed(zel::ReadsSondeByMenu, row.key), row.menuDrivers);
        EXPECT_EQ(Listed(zel::ReadsSondeByCommands, row.key), row.commandDrivers);
        EXPECT_EQ(model->Sdi12Mode, row.sdi12Mode);
        EXPECT_EQ(model->OuterLimitsOnly, row.outerLimitsOnly);
    }
}

TEST(ModelTraits, KeysAreExactAndAnUnknownOneHasTheCommonFacts) {
    // Keys match exactly. A lower-case key, a trailing space, the empty string, a prefix of a real
    // key and a bare number all miss.
    for (const char* key : {"zel70", "ZEL70 ", "", "ZEL93", "93559"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(zel::ModelTraitsOf(key), nullptr);
        EXPECT_EQ(zel::DeviceFamilyOf(key), zel::kNoFamily);
        // ModelOffers takes a pointer to a bool member. For a key with no traits it gives false
        // rather than reading anything.
        EXPECT_FALSE(zel::ModelOffers(key, &ModelTraits::ShortFirmwarePath));
        // An unknown key falls back to modem port 4, the same value ModelRow uses as its default.
        EXPECT_EQ(zel::GsmModemPortOf(key), 4);
        EXPECT_FALSE(zel::ReadsSondeByMenu(key, "11"));
        EXPECT_FALSE(zel::ReadsSondeByCommands(key, ""));
    }
    // A ".bin" firmware file is the one model's that takes its firmware by Ymodem.
    EXPECT_EQ(zel::BinaryFirmwareModel(), "ZEL93III");
}

}  // namespace
