#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "exchange/Zel070Config.h"
#include "model/ZelHardware.h"
#include "model/ZelParameters.h"
#include "platform/MessageText.h"
#include "tests/exchange/Family4World.h"

namespace zel {
namespace {

using test::Family4World;
using test::InfoImage;

// The machine's time zone for one scope.
class ScopedTimeZone {
public:
    // The previous TZ is saved only when it is set, so the destructor can tell an unset variable
    // from an empty one. tzset makes the C library time functions take up the new zone at once.
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Puts back the saved zone, or removes TZ when there was none, then calls tzset again so later
    // tests run in the machine's own zone.
    ~ScopedTimeZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was unset at construction.
    std::optional<std::string> old_;
};

std::string Member(const TZelConfigXml& doc, const std::string& id) {
    const TZelParameter* info = doc.Parameters ? doc.Parameters->First() : nullptr;
    if (info == nullptr || info->Id != "SYSINFO" || !info->Parameters) return "<none>";
    return TZelParameters::GetValue(info->Parameters->Child.get(), id);
}

// Id of the option board. The EXPECT_EQ fails the test whenever a second board follows the first.
std::string OptionBoard(const TZelConfigXml& doc) {
    if (!doc.Hardware || doc.Hardware->First() == nullptr) return "<none>";
    EXPECT_EQ(doc.Hardware->First()->Next, nullptr) << "one option board";
    return doc.Hardware->First()->Id;
}

class SystemInfo070 : public ::testing::Test, public Family4World {};

TEST_F(SystemInfo070, IdentifiesTheDeviceAndFillsSysInfoInOrder) {
    test::Info070Builder info;
    info.Identity(107, 1, 4)
        .Member("SN", 123456)
        .Member("SWB", 7)
        .Member("MT", 3)
        .Member("HWR", 2)
        .Member("PROD_DATE", 1700000000)  // 2023-11-14 22:13:20 UTC
        .Member("TEST_DATE", 1700086400)
        .Member("TEST_PLACE",
                "Lab \xB0"
                "1")  // Windows-1252 degree sign
        .Member("TEST_BY", "J. Smith");
    // The log is passed so the closing message can be checked at the end of the test.
    ASSERT_TRUE(ReadSystemInfo070(doc, info.Bytes(), Log())) << doc.LastError;
    EXPECT_EQ(doc.LastError, "");
    // Tag 107 names the ZEL70 and the version 1.4 comes from the image. The test expects the
    // identification to also set the family and the field widths.
    EXPECT_EQ(doc.DeviceType, "ZEL70");
    EXPECT_EQ(doc.Major, 1);
    EXPECT_EQ(doc.Minor, 4);
    EXPECT_EQ(doc.DeviceFamily, 4);
    EXPECT_EQ(doc.SystemIdSize, 32);
    EXPECT_EQ(doc.SystemNameSize, 32);
    EXPECT_EQ(doc.TagNameSize, 32);
    EXPECT_EQ(doc.CodeSize, 8);
    EXPECT_EQ(doc.UnitSize, 16);

    const TZelParameter* group = doc.Parameters->First();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Id, "SYSINFO");
    EXPECT_EQ(group->Value, "");
    std::vector<std::pair<std::string, std::string>> members;
    // Members are collected in list order, so the comparison checks their order as well as their
    // values.
    for (const TZelParameter& p : group->Parameters->Items()) members.emplace_back(p.Id, p.Value);
    // PROD_DATE 1700000000 s falls on day 19675 and TEST_DATE is exactly one day later; both
    // appear as plain dates. The single Windows-1252 byte of TEST_PLACE comes back in its two-byte
    // UTF-8 form.
    EXPECT_EQ(members,
              (std::vector<std::pair<std::string, std::string>>{{"SN", "123456"},
                                                                {"SWB", "7"},
                                                                {"MT", "3"},
                                                                {"HWR", "2"},
                                                                {"PROD_DATE", "2023/11/14"},
                                                                {"TEST_DATE", "2023/11/15"},
                                                                {"TEST_PLACE",
                                                                 "Lab \xC2\xB0"
                                                                 "1"},
                                                                {"TEST_BY", "J. Smith"}}));
    // HWR 2 leaves the revision bit clear, so the document gets board "0".
    EXPECT_EQ(OptionBoard(doc), "0");
    EXPECT_TRUE(Logged("SYSTEM information processed"));
}

// Tag 1062 identifies a ZEL62. The board follows the bit of value 8 in HWR: 12 = 8 + 4 and 8 both
// give board "9", while 4 gives "0".
TEST_F(SystemInfo070, Zel62AndTheHardwareRevisionBit) {
    const struct {
        std::uint32_t tag;
        std::int64_t hwr;
        const char* type;
        const char* board;
    } cases[] = {{107, 12, "ZEL70", "9"}, {107, 4, "ZEL70", "0"}, {1062, 8, "ZEL62", "9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hwr);
        // A fresh document for each case keeps results of earlier cases out.
        TZelConfigXml target;
        ConfigXml = &target;
        const auto bytes =
            test::Info070Builder().Identity(c.tag, 1, 2).Member("HWR", c.hwr).Bytes();
        ASSERT_TRUE(ReadSystemInfo070(target, bytes));
        EXPECT_EQ(target.DeviceType, c.type);
        // HWR itself is stored unchanged, whichever board it selects.
        EXPECT_EQ(Member(target, "HWR"), std::to_string(c.hwr));
        EXPECT_EQ(OptionBoard(target), c.board);
    }
}

TEST_F(SystemInfo070, ProductionMomentsAreUtcDaysWhateverTheMachinesZone) {
    // With this zone, 86399 (23:59:59 UTC) would show as 1970/01/02 if converted to local time, so
    // that case fails unless dates are formed in UTC.
    const ScopedTimeZone far("XYZ-14");  // fourteen hours east of UTC
    // Edges of the day: 86399 is the last second of day 0 and 86400 the first second of day 1.
    // 951782400 is exactly 11016 days, which lands on the leap day. 0xFFFFFFFF is the largest
    // unsigned 32-bit moment, on day 49710.
    const struct {
        std::int64_t seconds;
        const char* date;
    } cases[] = {{0, "1970/01/01"},
                 {86399, "1970/01/01"},
                 {86400, "1970/01/02"},
                 {951782400, "2000/02/29"},
                 {0xFFFFFFFFLL, "2106/02/07"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        TZelConfigXml target;
        ConfigXml = &target;
        const auto bytes = test::Info070Builder()
                               .Identity(107, 1, 4)
                               .Member("PROD_DATE", c.seconds)
                               .Member("TEST_DATE", c.seconds)
                               .Bytes();
        ASSERT_TRUE(ReadSystemInfo070(target, bytes));
        EXPECT_EQ(Member(target, "PROD_DATE"), c.date);
        EXPECT_EQ(Member(target, "TEST_DATE"), c.date);
    }
}

// Four-byte numbers are read as signed 32-bit, so 0xFFFFFFFF gives -1 and 0x80000000 gives the
// lowest int32. Text that fills its field with no zero byte comes back whole.
TEST_F(SystemInfo070, SignedNumbersAndFullTextFields) {
    const auto bytes = test::Info070Builder()
                           .Identity(107, 1, 4)
                           .Member("SN", 0xFFFFFFFFLL)
                           .Member("MT", 0x80000000LL)
                           .Member("TEST_PLACE", "ABCDEFGHIJKLMNOP")  // 16 bytes, no zero
                           .Member("TEST_BY", std::string(36, 'x'))
                           .Bytes();
    ASSERT_TRUE(ReadSystemInfo070(doc, bytes));
    EXPECT_EQ(Member(doc, "SN"), "-1");
    EXPECT_EQ(Member(doc, "MT"), "-2147483648");
    EXPECT_EQ(Member(doc, "TEST_PLACE"), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Member(doc, "TEST_BY"), std::string(36, 'x'));
}

TEST_F(SystemInfo070, UnknownTagIsRefusedWithoutSysInfo) {
    ASSERT_FALSE(ReadSystemInfo070(doc, test::Info070Builder().Identity(108, 1, 4).Bytes()));
    EXPECT_EQ(doc.LastError, Text("CONFIGURATION_NOT_COMPATIBLE"));
    EXPECT_EQ(doc.DeviceType, "");
    EXPECT_EQ(doc.Major, 1);
    EXPECT_EQ(doc.Minor, 4);
    EXPECT_FALSE(doc.Parameters);
    EXPECT_FALSE(doc.Hardware);
}

// The SYSCFG group already in the document stays first and SYSINFO is appended after it. The two
// existing option boards give way to the single board chosen by HWR 8.
TEST_F(SystemInfo070, ExistingContentKeepsItsPlaceAndTheHardwareIsReplaced) {
    test::AddGroup(doc.Parameters, "SYSCFG");
    doc.Hardware = std::make_unique<TZelHardware>();
    for (const char* id : {"IO8", "GSM"}) {
        auto board = std::make_unique<TZelOptionBoard>();
        board->Id = id;
        doc.Hardware->Add(std::move(board));
    }
    ASSERT_TRUE(ReadSystemInfo070(
        doc, test::Info070Builder().Identity(107, 1, 4).Member("HWR", 8).Bytes()));
    ASSERT_NE(doc.Parameters->First(), nullptr);
    EXPECT_EQ(doc.Parameters->First()->Id, "SYSCFG");
    ASSERT_NE(doc.Parameters->First()->Next, nullptr);
    EXPECT_EQ(static_cast<TZelParameter*>(doc.Parameters->First()->Next.get())->Id, "SYSINFO");
    EXPECT_EQ(OptionBoard(doc), "9");
}

// An image one byte short of kInfoImageSize070 fails before anything is stored. The earlier ZEL62
// identity and minor version survive, and nothing is logged as processed.
TEST_F(SystemInfo070, ShortImageChangesNothing) {
    doc.SetDeviceType("ZEL62", 1, 1);
    std::vector<std::uint8_t> bytes = InfoImage("ZEL70", 1, 4);
    bytes.resize(kInfoImageSize070 - 1);
    ASSERT_FALSE(ReadSystemInfo070(doc, bytes, Log()));
    EXPECT_EQ(doc.LastError, Text("SYS_INFO_GET_FAILED"));
    EXPECT_EQ(doc.DeviceType, "ZEL62");
    EXPECT_EQ(doc.Minor, 1);
    EXPECT_FALSE(doc.Parameters);
    EXPECT_FALSE(Logged("SYSTEM information processed"));

    // A longer file is read up to the information fields.
    bytes = InfoImage("ZEL70", 1, 4);
    // The test expects the read to succeed even though 0xAB filler follows the information fields.
    bytes.resize(200, 0xAB);
    EXPECT_TRUE(ReadSystemInfo070(doc, bytes));
}

}  // namespace
}  // namespace zel
