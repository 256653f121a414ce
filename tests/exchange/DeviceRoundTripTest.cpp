// A station as it is found in the field, for every device mask of the shipped catalogue: read
// with the shipped catalogue, checked as the window checks it before a write, and written back
// with no edit. The device then holds what it held, byte for byte (families 1 and 4) or record
// for record (families 2 and 3), but for the fields listed here that the program does not keep,
// each with the reason. The stations come from the wire descriptions of what a device holds
// (tests/sim/Family*Field*), not from the catalogue or the codec. The first model of each
// family goes over a pseudo-terminal, the others in memory; the stations zelsim serves by
// default make the same trip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/ZelDeviceMask.h"
#include "tests/exchange/DeviceRoundTrip.h"
#include "tests/sim/Family1Device.h"
#include "tests/sim/Family1FieldImage.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/Family2FieldStation.h"
#include "tests/sim/Family2Sim.h"
#include "tests/sim/Family3Sim.h"
#include "tests/sim/Family4Device.h"
#include "tests/sim/Family4FieldImage.h"
#include "tests/sim/Family4Sim.h"

namespace zel::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each entry of `family` in the shipped catalogue (one per device mask), the first over a
// pseudo-terminal; every one of `keys` is among them.
template <class Body>
void ForEveryEntry(int family, std::initializer_list<const char*> keys, Body body) {
    const auto catalogue = LoadShippedCatalogue();
    ASSERT_NE(catalogue, nullptr);
    const std::vector<CatalogueEntry> entries = EntriesOfFamily(*catalogue, family);
    for (const char* key : keys)
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                                [key](const CatalogueEntry& e) { return e.Key == key; }))
            << key;
    bool first = true;
    for (const CatalogueEntry& entry : entries) {
        ASSERT_NE(MaskOfEntry(*catalogue, entry), nullptr) << Describe(entry);
        const Wiring wiring = first ? Wiring::Pty : Wiring::InMemory;
        SCOPED_TRACE(Describe(entry) + " " + Describe(wiring));
        body(entry, wiring);
        first = false;
    }
}

void Put(Bytes& image, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) image.at(at++) = b;
}

// --- Family 1 ---

sim::Family1Sim::Model Family1ModelOf(const CatalogueEntry& entry) {
    const auto major = static_cast<std::uint8_t>(entry.Major);
    const auto minor = static_cast<std::uint8_t>(entry.Minor);
    if (entry.Key == "ZEL93III") return sim::Family1Sim::Zel93III(major, minor);
    if (entry.Key == "ZEL93II") return sim::Family1Sim::Zel93II(major, minor);
    return sim::Family1Sim::Zel520(major, minor);
}

// The station's image after the write.
Bytes Family1AfterWrite(const std::string& model, Bytes image) {
    const sim::Family1FieldSpots spots = sim::Family1FieldSpotsOf(model);
    // The write sets the serial terminals that no sensor or data output uses to what the
    // catalogue gives them (the first of the terminal's modes, RS-485, and its baud rate, 9600),
    // whatever the device held.
    Put(image, spots.unusedTerminal, {2, 5});
    return image;
}

void Family1RoundTrip(sim::Family1Sim& device, const CatalogueEntry& entry, Wiring wiring,
                      const Bytes& expected) {
    {
        RoundTripBench bench(device, wiring);
        ASSERT_NO_FATAL_FAILURE(ReadCheckWrite(bench, entry));
    }
    const Bytes& after = device.ConfigImage();
    ASSERT_GE(after.size(), expected.size());
    EXPECT_EQ(FirstDifference(Bytes(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(
                                                                     expected.size())),
                              expected),
              "");
    EXPECT_EQ(device.ConfigCommits(), 1);
}

TEST(DeviceRoundTrip, Family1StationsKeepTheirImage) {
    ForEveryEntry(1, {"ZEL93III", "ZEL93II", "ZEL520"},
                  [](const CatalogueEntry& entry, Wiring wiring) {
                      sim::Family1Sim device(Family1ModelOf(entry));
                      device.ConfigImage() = sim::Family1FieldImage(entry.Key);
                      Family1RoundTrip(device, entry, wiring,
                                       Family1AfterWrite(entry.Key, device.ConfigImage()));
                  });
}

// --- Family 4 ---

sim::Family4Sim::Model Family4ModelOf(const CatalogueEntry& entry) {
    const auto major = static_cast<std::uint32_t>(entry.Major);
    const auto minor = static_cast<std::uint32_t>(entry.Minor);
    return entry.Key == "ZEL62" ? sim::Family4Sim::Zel62(major, minor)
                                : sim::Family4Sim::Zel70(major, minor);
}

// The station's image after the write: `names` are the names the items carry in the document.
Bytes Family4AfterWrite(Bytes image, const std::vector<std::string>& names) {
    const sim::Family4FieldSpots spots = sim::Family4FieldSpotsOf();
    // The read does not take the names of the item records back; the write puts the names
    // the items have in the document (their drivers' after the check).
    for (std::size_t i = 0; i < spots.itemNames.size() && i < names.size(); ++i) {
        for (std::size_t b = 0; b < 32; ++b)
            image.at(spots.itemNames[i] + b) =
                b < names[i].size() && b < 31 ? static_cast<std::uint8_t>(names[i][b]) : 0;
    }
    return image;
}

// The names the document gives its sensors and data outputs (the fixed "LOG" and "CMD" have no
// item record), in item-record order.
std::vector<std::string> ItemNames(const TZelConfigXml& doc) {
    std::vector<std::string> names;
    if (doc.Sensors)
        for (const TZelSensor& s : doc.Sensors->Items()) names.push_back(s.Name);
    if (doc.Actuators)
        for (const TZelActuator& a : doc.Actuators->Items())
            if (a.Driver != "LOG" && a.Driver != "CMD") names.push_back(a.Name);
    return names;
}

void Family4RoundTrip(sim::Family4Sim& device, const CatalogueEntry& entry, Wiring wiring) {
    const Bytes before = device.ConfigImage();
    std::vector<std::string> names;
    {
        RoundTripBench bench(device, wiring);
        ASSERT_NO_FATAL_FAILURE(ReadCheckWrite(bench, entry));
        names = ItemNames(bench.doc);
    }
    EXPECT_EQ(FirstDifference(device.ConfigImage(), Family4AfterWrite(before, names)), "");
    EXPECT_EQ(device.ConfigUploads(), 1);
}

TEST(DeviceRoundTrip, Family4StationsKeepTheirImage) {
    ForEveryEntry(4, {"ZEL70", "ZEL62"}, [](const CatalogueEntry& entry, Wiring wiring) {
        // Without a GPS receiver, and with one on its port.
        for (const int gpsPort : {0, 3}) {
            SCOPED_TRACE("GPS receiver port " + std::to_string(gpsPort));
            sim::Family4Sim device(Family4ModelOf(entry));
            device.ConfigImage() =
                sim::Family4FieldImage(entry.Key, static_cast<std::uint32_t>(entry.Major),
                                       static_cast<std::uint32_t>(entry.Minor), gpsPort);
            Family4RoundTrip(device, entry, wiring);
        }
    });
}

// --- Families 2 and 3: records ---

// A field as the program reads it: the text inside double quotes (the link drops them).
std::string AsRead(const std::string& field) {
    const std::size_t open = field.find('"');
    if (open == std::string::npos) return field;
    const std::size_t close = field.find('"', open + 1);
    return field.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

bool IsNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// Two fields hold the same when they read alike, numbers compared as numbers (the device prints
// 20 what the program sent as 20.000000).
bool SameField(const std::string& a, const std::string& b) {
    const std::string x = AsRead(a);
    const std::string y = AsRead(b);
    double u = 0;
    double v = 0;
    if (IsNumber(x, u) && IsNumber(y, v)) return std::fabs(u - v) <= 1e-6 * std::max(1.0, std::fabs(u));
    return x == y;
}

using Records = sim::RecordStore::Map;

// The records of `after` that do not hold what `expected` holds.
std::map<std::string, std::string> Differences(const Records& after, const Records& expected) {
    std::map<std::string, std::string> differ;
    for (const auto& [key, fields] : expected) {
        const auto found = after.find(key);
        if (found == after.end()) {
            differ[key] = "missing";
            continue;
        }
        bool same = found->second.size() == fields.size();
        for (std::size_t i = 0; same && i < fields.size(); ++i)
            same = SameField(found->second[i], fields[i]);
        if (!same)
            differ[key] = sim::RecordStore::Join(found->second) + " instead of " +
                          sim::RecordStore::Join(fields);
    }
    for (const auto& [key, fields] : after)
        if (!expected.contains(key)) differ[key] = "new: " + sim::RecordStore::Join(fields);
    return differ;
}

// A field the write sends otherwise than the device held it.
struct Change {
    const char* record;
    std::size_t field;
    const char* becomes;
};

Records Changed(Records records, std::initializer_list<Change> changes) {
    for (const Change& c : changes) records.at(c.record).at(c.field) = c.becomes;
    return records;
}

sim::Family2Sim::Model Family2ModelOf(const CatalogueEntry& entry) {
    const std::string version = std::to_string(entry.Major) + "." + std::to_string(entry.Minor);
    return entry.Key == "ZEL8140" ? sim::Family2Sim::Zel8140(version)
                                  : sim::Family2Sim::Zel717(version);
}

void Family2RoundTrip(sim::Family2Sim& device, const CatalogueEntry& entry, Wiring wiring,
                      const Records& expected) {
    {
        RoundTripBench bench(device, wiring);
        ASSERT_NO_FATAL_FAILURE(ReadCheckWrite(bench, entry));
    }
    EXPECT_EQ(Differences(device.Store().All(), expected),
              (std::map<std::string, std::string>{}));
}

TEST(DeviceRoundTrip, Family2StationsKeepTheirRecords) {
    ForEveryEntry(2, {"ZEL717", "ZEL8140"}, [](const CatalogueEntry& entry, Wiring wiring) {
        sim::Family2Sim device(Family2ModelOf(entry));
        device.SetPromptOnConnect(true);
        sim::family2::SetFieldStation(device.Store());
        const Records expected = Changed(
            device.Store().All(),
            {
                // The third text of "CHTE" is not read; the write sends it empty.
                {"CHTE A1", 3, "\"\""},
                // The scale of a channel other than "A" is not read; the write sends 1 and 0.
                {"CHSC C1", 1, "1"},
                {"CHSC C1", 2, "0"},
                // The limits of a channel without an alarm are not read; the write sends -0.01
                // and 1.01 for a digital input, -99999 and 99999 for the other kinds.
                {"CHSC D1", 4, "-0.01"},
                {"CHSC D1", 5, "1.01"},
                {"CHSC E1", 4, "-99999"},
                {"CHSC E1", 5, "99999"},
                // The modem actuator keeps one transmission time, read from the first channel
                // linked to it (A1) and written for every linked channel.
                {"CHTR E1", 3, "15"},
                // C2 shares C1's sensor: "CHIN" is read for the first output only and written
                // for every output with the sensor's warm-up and interval.
                {"CHIN C2", 1, "0"},
                {"CHIN C2", 2, "10"},
                // The numbers after the second alarm number are not read; the write sends 0, 4.
                {"TENU 2", 2, "0"},
                // The time of an average channel that is off is not read; the write sends 1.
                {"CHAV 42,7", 3, "1"},
                // A counter on the modem's port (terminal 12) while the modem is on is dropped
                // by the read; the write then clears its channel.
                {"CHLO E4", 1, "0"},
                {"CHLO E4", 2, "0"},
            });
        Family2RoundTrip(device, entry, wiring, expected);
    });
}

TEST(DeviceRoundTrip, Family3StationsKeepTheirValues) {
    ForEveryEntry(3, {"ZEL6912"}, [](const CatalogueEntry& entry, Wiring wiring) {
        sim::Family3Sim device;
        const std::pair<const char*, const char*> values[] = {
            {"BD", "19200"}, {"IV", "300"}, {"ID", "42"}, {"SL", "7"},  {"PT", "12"},
            {"RT", "4"},     {"SA", "-20"}, {"EA", "80"}, {"SB", "100"}, {"EB", "5000"}};
        for (const auto& [tag, value] : values)
            device.Store().Set(tag, sim::RecordStore::Fields{value});
        const Records expected = device.Store().All();
        {
            RoundTripBench bench(device, wiring);
            ASSERT_NO_FATAL_FAILURE(ReadCheckWrite(bench, entry));
        }
        EXPECT_EQ(Differences(device.Store().All(), expected),
                  (std::map<std::string, std::string>{}));
        EXPECT_EQ(device.Saves(), 1);
    });
}

// --- What zelsim serves by default ---

TEST(DeviceRoundTrip, ZelsimDefaultStationsWriteBackUnchanged) {
    const auto catalogue = LoadShippedCatalogue();
    ASSERT_NE(catalogue, nullptr);
    for (const char* model : {"ZEL93III", "ZEL93II", "ZEL520"}) {
        SCOPED_TRACE(model);
        sim::Family1DeviceOptions options;
        options.model = model;
        std::string error;
        auto device = sim::MakeFamily1Device(options, error);
        ASSERT_NE(device, nullptr) << error;
        Family1RoundTrip(*device, {model, options.major, options.minor, 0}, Wiring::InMemory,
                         Family1AfterWrite(model, device->ConfigImage()));
    }
    for (const auto& [model, gpsPort] : {std::pair{"ZEL70", 0}, std::pair{"ZEL62", 0},
                                         std::pair{"ZEL70", 3}}) {
        SCOPED_TRACE(std::string(model) + (gpsPort != 0 ? " --gps" : ""));
        sim::Family4DeviceOptions options;
        options.model = model;
        options.gpsPort = gpsPort;
        std::string error;
        auto device = sim::MakeFamily4Device(options, error);
        ASSERT_NE(device, nullptr) << error;
        Family4RoundTrip(*device,
                         {model, static_cast<int>(options.major), static_cast<int>(options.minor), 0},
                         Wiring::InMemory);
    }
    for (const auto& model : {sim::Family2Sim::Zel717(), sim::Family2Sim::Zel8140()}) {
        SCOPED_TRACE(model.key);
        sim::Family2Sim device(model);
        const std::string version = model.version;
        const CatalogueEntry entry{model.key, std::atoi(version.c_str()),
                                   std::atoi(version.substr(version.find('.') + 1).c_str()), 0};
        Family2RoundTrip(device, entry, Wiring::InMemory, device.Store().All());
    }
    {
        SCOPED_TRACE("ZEL6912");
        sim::Family3Sim device;
        const Records expected = device.Store().All();
        {
            RoundTripBench bench(device, Wiring::InMemory);
            ASSERT_NO_FATAL_FAILURE(ReadCheckWrite(bench, {"ZEL6912", 1, 0, 0}));
        }
        EXPECT_EQ(Differences(device.Store().All(), expected),
                  (std::map<std::string, std::string>{}));
    }
}

}  // namespace
}  // namespace zel::test
