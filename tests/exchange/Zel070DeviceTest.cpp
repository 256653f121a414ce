// The document's family 4 device side end to end against the simulated device, over the
// in-memory transport: a rich read compared as XML, the image written back byte for byte, the
// version rules of the write, reads that fail and leave the document as the step found it, and
// refusals that send nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "exchange/ZelConfig070.h"
#include "link/Zel070Frames.h"
#include "model/Globals.h"
#include "model/ZelParameters.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "tests/exchange/Family4World.h"
#include "tests/exchange/Refusals070.h"
#include "tests/exchange/RefusedDeviceChange.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

using sim::Family4Sim;
using Bytes = std::vector<std::uint8_t>;

// Reads the whole fixture as raw bytes, so line endings reach the XML comparison unchanged.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(Family1Fixture(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The used output records of the ZEL70 canonical image, in record order.
const LogColumns070 kZel70Columns = {
    {"LV", "Level", "m"},   {"WT", "Water temp", "°C"}, {"WT2", "Air temp", "°C"},
    {"FL", "Flow", "m3/h"}, {"TOT", "Total", "m3"},     {"CNT", "Pulses", ""},
};

// A read of the canonical ZEL70 1.5 image must match the stored XML and the expected output
// columns. It must log its three processing steps and leave temporary file 3 on disk, with one
// information download, one configuration download and no upload.
TEST(Family4Device, ARichImageReadsIntoTheExpectedDocument) {
    Family4Bench bench(Family4Sim::Zel70(1, 5));
    bench.LoadCanonical("ZEL70", 1, 5);
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL70", 1, 5));
    ASSERT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
    ASSERT_TRUE(bench.doc.ReadConfigurationFromDevice(ProgramXml)) << bench.doc.LastError;

    EXPECT_EQ(XmlOf(bench.doc), ReadFixture("device_zel70.xml"));
    // The columns kept on the document after a read: the used output records, in record order.
    EXPECT_EQ(*DownloadColumns070(bench.doc), kZel70Columns);
    for (const char* line : {"SYSTEM information processed", "SYSTEM parameters processed",
                             "SYSTEM drivers processed"})
        EXPECT_TRUE(bench.log.Has(line)) << line;
    EXPECT_TRUE(std::filesystem::exists(bench.doc.TempFileName(3)));
    // One frame of each download kind shows that the read fetches each file once and retries
    // nothing when nothing fails.
    EXPECT_EQ(bench.device.Count(code070::DownloadInfo), 1);
    EXPECT_EQ(bench.device.Count(code070::DownloadConfig), 1);
    // A read never uploads.
    EXPECT_EQ(bench.device.Count(code070::UploadConfig), 0);

    // A new connection forgets the columns of the last one.
    ASSERT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
    // The second Connect runs on the same bench and document, so the cleared columns come from the
    // connection and not from a fresh document.
    EXPECT_TRUE(DownloadColumns070(bench.doc)->empty());
}

// One device model for the round trip: the type and minor given both to the simulator's canonical
// image and to the document, with the major fixed at 1.
struct ModelCase {
    const char* type;
    int minor;
    Family4Sim::Model model;
};
// Lets gtest name each instance by its device type.
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.type; }
// ZEL70 at 1.5 and ZEL62 at 1.2; each minor matches the one in its model's constructor.
const ModelCase kModels[] = {{"ZEL70", 5, Family4Sim::Zel70(1, 5)},
                             {"ZEL62", 2, Family4Sim::Zel62(1, 2)}};

class PerModel070 : public ::testing::TestWithParam<ModelCase> {};

// The canonical image is kept, read, and then blanked on the device. Only a write that rebuilds
// every byte from the document can make the device's image equal to it again.
TEST_P(PerModel070, WritingWhatWasReadGivesTheDeviceItsImageBack) {
    const ModelCase& c = GetParam();
    Family4Bench bench(c.model);
    bench.LoadCanonical(c.type, 1, c.minor);
    const Bytes canonical = bench.device.ConfigImage();
    ASSERT_TRUE(bench.doc.SetDeviceType(c.type, 1, c.minor));
    ASSERT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
    ASSERT_TRUE(bench.doc.ReadConfigurationFromDevice(ProgramXml)) << bench.doc.LastError;
    // The columns are copied before the write so the test can check that the write leaves them as
    // the read set them.
    const LogColumns070 columns = *DownloadColumns070(bench.doc);
    ASSERT_FALSE(columns.empty());

    // Same size, all zero: the device keeps an image of the right length, but none of its content
    // can survive into the comparison.
    bench.device.ConfigImage().assign(canonical.size(), 0);
    ASSERT_TRUE(bench.doc.WriteConfigurationToDevice(ProgramXml)) << bench.doc.LastError;
    EXPECT_EQ(bench.device.ConfigImage(), canonical);
    // Exactly one upload of the configuration image.
    EXPECT_EQ(bench.device.ConfigUploads(), 1);
    // The device clock goes with the upload: "TZ" 1 hour is 4 quarter hours.
    EXPECT_EQ(bench.Link()->TimeOffset, 4);
    // One clock set per write; the refusal test shows it is sent only together with the upload.
    EXPECT_EQ(bench.device.Count(code070::SetDateTime), 1);
    EXPECT_EQ(*DownloadColumns070(bench.doc), columns);
    for (const char* line : {"SYSTEM parameters assembled", "SYSTEM drivers assembled"})
        EXPECT_TRUE(bench.log.Has(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(Models, PerModel070, ::testing::ValuesIn(kModels), test::PrintedName());

// The same read and blanked image as the round trip, but the question the write asks before its
// upload is answered with a refusal. The write fails with WRITE_CANCELLED after asking once, and
// the device sees neither an upload nor a clock set.
TEST(Family4Device, AWriteAsksBeforeItsUploadAndARefusalSendsNothing) {
    Family4Bench bench(Family4Sim::Zel70(1, 5));
    bench.LoadCanonical("ZEL70", 1, 5);
    const Bytes canonical = bench.device.ConfigImage();
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL70", 1, 5));
    ASSERT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
    ASSERT_TRUE(bench.doc.ReadConfigurationFromDevice(ProgramXml)) << bench.doc.LastError;
    bench.device.ConfigImage().assign(canonical.size(), 0);
    // Hooks into the document for the rest of the test and counts the questions the write asks.
    const RefusedDeviceChange refused(bench.doc);
    EXPECT_FALSE(bench.doc.WriteConfigurationToDevice(ProgramXml));
    EXPECT_EQ(refused.asked, 1);
    EXPECT_EQ(bench.doc.LastError, Text("WRITE_CANCELLED"));
    // Neither the image nor the clock set that goes with it.
    EXPECT_EQ(bench.device.ConfigUploads(), 0);
    EXPECT_EQ(bench.device.Count(code070::SetDateTime), 0);
    // The device image is still all zeros, so no part of the image was sent.
    EXPECT_EQ(bench.device.ConfigImage(), Bytes(canonical.size(), 0));
}

// --- The version rules of the write: a ZEL70 1.5 document to each device. ---

using Case = CompatibilityCase<Family4Sim::Model>;

class Compatibility070 : public ::testing::TestWithParam<Case> {};

// The document comes from a ZEL70 1.5 image read without the device, then is connected and written
// to the row's device. The row fixes whether the write happens, the error keys, and the minor the
// document ends with.
TEST_P(Compatibility070, Matrix) {
    const Case& c = GetParam();
    Family4Bench bench(c.device);
    ASSERT_TRUE(bench.Read(bench.doc, sim::CanonicalImage070("ZEL70", 1, 5).Bytes()))
        << bench.doc.LastError;
    // An answer is queued only for rows that expect a question; AllUsed at the end fails if a
    // queued answer was never taken.
    if (c.answer) bench.prompts.AddYesNo(*c.answer);
    ASSERT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
    EXPECT_EQ(bench.doc.WriteConfigurationToDevice(ProgramXml), c.written);
    EXPECT_EQ(bench.doc.LastError, KeysText(c.lastError));
    EXPECT_EQ(bench.device.ConfigUploads(), c.written ? 1 : 0);
    EXPECT_EQ(bench.device.Count(code070::UploadConfig), c.written ? 1 : 0);
    // A newer device that is accepted lifts the document's minor to the device's; every other row
    // leaves it at 5.
    EXPECT_EQ(bench.doc.Minor, c.documentMinor);
    if (c.written) {
        // Offset 8 of the image is the header's minor, so the written image carries the document's
        // minor after any lift.
        EXPECT_EQ(sim::Le32At(bench.device.ConfigImage(), 8), unsigned(c.documentMinor));
    }
    EXPECT_TRUE(bench.prompts.AllUsed());
}

// Same type and version writes without a question. Another type or an older minor (1.4) fails with
// two error keys and asks nothing. A newer minor (1.7) asks: yes writes and moves the document to
// 7, while no fails with UPGRADE_FAILED and keeps it at 5.
INSTANTIATE_TEST_SUITE_P(
    Family4, Compatibility070,
    ::testing::Values(Case{"Same", Family4Sim::Zel70(1, 5), std::nullopt, true, "", 5},
                      Case{"OtherType", Family4Sim::Zel62(1, 5), std::nullopt, false,
                           "CONFIGURATION_NOT_COMPATIBLE\nCONFIGURATION_OTHER_DEVICE", 5},
                      Case{"Older", Family4Sim::Zel70(1, 4), std::nullopt, false,
                           "CONFIGURATION_NOT_COMPATIBLE\nCONFIGURATION_NOT_DOWNGRADABLE", 5},
                      Case{"NewerYes", Family4Sim::Zel70(1, 7), true, true, "", 7},
                      Case{"NewerNo", Family4Sim::Zel70(1, 7), false, false, "UPGRADE_FAILED", 5}),
    test::PrintedName());

// --- Reads that fail: the document stays as the failing step found it. ---

struct ReadFailure {
    const char* name;
    // Damages the simulated device before the document connects.
    std::function<void(Family4Sim&)> spoil;
    std::string lastError;  // message keys joined by '\n'
    bool identified;        // the information step succeeded before the failure
    // How many configuration downloads the device saw: 0 when the failure is found before the
    // configuration step.
    int configDownloads;
};
void PrintTo(const ReadFailure& c, std::ostream* os) { *os << c.name; }

class FailedRead : public ::testing::TestWithParam<ReadFailure> {};

// The document starts full and named "Before", with stale columns. A failing read must clear the
// sensors, actuators and columns, write no temporary file, and keep the name. It keeps the
// hardware and a bare SYSINFO parameter only if the information step got through.
TEST_P(FailedRead, LeavesTheDocumentAsTheStepFoundIt) {
    const ReadFailure& c = GetParam();
    Family4Bench bench(Family4Sim::Zel70(1, 5));
    bench.LoadCanonical("ZEL70", 1, 5);
    c.spoil(bench.device);
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL70", 1, 5));
    FillRichConfiguration(bench.doc);
    bench.doc.Name = "Before";
    ASSERT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
    *DownloadColumns070(bench.doc) = {{"stale", "", ""}};

    EXPECT_FALSE(bench.doc.ReadConfigurationFromDevice(ProgramXml));
    EXPECT_EQ(bench.doc.LastError, KeysText(c.lastError));
    EXPECT_EQ(bench.device.Count(code070::DownloadConfig), c.configDownloads);
    EXPECT_EQ(bench.doc.Sensors, nullptr);
    EXPECT_EQ(bench.doc.Actuators, nullptr);
    EXPECT_EQ(bench.doc.Name, "Before");  // the name is only ever read with the image
    EXPECT_TRUE(DownloadColumns070(bench.doc)->empty());
    EXPECT_FALSE(std::filesystem::exists(bench.doc.TempFileName(3)));
    if (c.identified) {
        // After identification only the "SYSINFO=" text remains, so every parameter set by
        // FillRichConfiguration is gone.
        EXPECT_EQ(ParameterTexts(bench.doc.Parameters), std::vector<std::string>{"SYSINFO="});
        EXPECT_NE(bench.doc.Hardware, nullptr);
    } else {
        EXPECT_EQ(bench.doc.Parameters, nullptr);
        EXPECT_EQ(bench.doc.Hardware, nullptr);
    }
}

// Information file one byte short: fails at the first step. Configuration image one byte short:
// fails after its one download. Type tag 108 matches no type, so the read stops before any
// download. A ZEL70 at 1.3 is refused with a hint to move to 1.4. A header minor of 6 against the
// information file's 5 is found only after the download.
const ReadFailure kReadFailures[] = {
    {"ShortInformationFile",
     [](Family4Sim& d) { d.GetFaults().infoFileLength = kInfoImageSize070 - 1; },
     "SYS_INFO_GET_FAILED", false, 0},
    {"ShortConfigurationFile",
     [](Family4Sim& d) { d.ConfigImage().resize(kStandardLayout070.ImageSize - 1); },
     "SYS_CONFIG_GET_FAILED", true, 1},
    {"UnknownTypeTag", [](Family4Sim& d) { sim::PutLe32(d.InfoFile(), 0, 108); },
     "CONFIGURATION_NOT_COMPATIBLE", false, 0},
    {"Zel70Before14", [](Family4Sim& d) { d.InfoFile() = sim::FullInfo070("ZEL70", 1, 3).Bytes(); },
     "DEVICE_CONFIGURATION_VERSION_ERROR\nUPGRADE_FIRMWARE_ZEL70_TO14", true, 0},
    {"HeaderOfAnotherVersion", [](Family4Sim& d) { sim::PutLe32(d.ConfigImage(), 8, 6); },
     "DEVICE_CONFIGURATION_VERSION_ERROR", true, 1},
};

INSTANTIATE_TEST_SUITE_P(Family4, FailedRead, ::testing::ValuesIn(kReadFailures),
                         test::PrintedName());

// --- A document the image cannot hold never reaches the device. ---

std::vector<Refusal> DeviceRefusals() {
    // Keeps only the refusals marked as checked against the device; the rest are left for other
    // tests.
    std::vector<Refusal> refusals;
    for (const Refusal& r : kRefusals070)
        if (r.onDevice) refusals.push_back(r);
    return refusals;
}

class DeviceRefusal : public ::testing::TestWithParam<Refusal> {};

// The document starts as an empty ZEL70 1.5 with a SYSCFG group and the base contents. Then the
// row adds what the image cannot hold, so the write must fail with the row's key before any upload
// or clock set.
TEST_P(DeviceRefusal, SendsNothing) {
    Family4Bench bench(Family4Sim::Zel70(1, 5));
    // Taken before anything runs; the device holds the simulator's own image, not a loaded
    // canonical one.
    const Bytes before = bench.device.ConfigImage();
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL70", 1, 5));
    AddGroup(bench.doc.Parameters, "SYSCFG");
    Base(bench.doc);
    GetParam().make(bench.doc);
    ASSERT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
    EXPECT_FALSE(bench.doc.WriteConfigurationToDevice(ProgramXml));
    EXPECT_EQ(bench.doc.LastError, Text(GetParam().key));
    EXPECT_EQ(bench.device.Count(code070::UploadConfig), 0);
    EXPECT_EQ(bench.device.Count(code070::SetDateTime), 0);
    // The image is byte for byte as before, so nothing reached the device.
    EXPECT_EQ(bench.device.ConfigImage(), before);
}

INSTANTIATE_TEST_SUITE_P(Family4, DeviceRefusal, ::testing::ValuesIn(DeviceRefusals()),
                         test::PrintedName());

}  // namespace
}  // namespace zel::test
