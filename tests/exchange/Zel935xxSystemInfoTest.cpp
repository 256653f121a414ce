/*
 * Tests the codec for the family 1 system-information block. The block has a 27-byte head of
 * single bytes and big-endian 32-bit fields: serial number at offset 3, device code at 7 and
 * option-board number at 13. The rest of the block is 0xFF. DecodeSystemInfo935xx turns the head
 * into the version, a device type and a "SYSINFO" group. EncodeSystemInfo935xx writes the head
 * back from a parameter list and leaves the block unchanged whenever it refuses. The device-code
 * lookups and the target check tie a type name and version to the code stored at offset 7.
 */
#include <gtest/gtest.h>

#include <vector>

#include "exchange/Zel935xxSystemInfo.h"
#include "tests/exchange/ParamNodes.h"

namespace zel {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::P;

Bytes DeviceBlock() {
    // Everything past the 27-byte head stays 0xFF, so the round-trip test at the encode side can
    // compare whole blocks.
    Bytes block(kSystemInfoBlockSize935xx, 0xFF);
    const std::uint8_t data[27] = {
        1,    8,    42,                // version 1.8, build 42
        0x00, 0x00, 0x04, 0xD2,        // serial 1234
        0x00, 0x01, 0x6D, 0x71,        // 93553: ZEL93II
        3,    7,                       // hardware revision, part number
        0x00, 0x00, 0x00, 0x00,        // option-board number 0
        2,    9,    15,   6,    24,    // board revision, part, production date
        16,   6,    24,   4,    200};  // test date, place, tester
    std::copy(std::begin(data), std::end(data), block.begin());
    return block;
}

TEST(SystemInfo935xx, DecodeFillsTheGroupInOrder) {
    SystemInfoRead935xx read;
    // The version bytes go to Major and Minor, not into the group. Byte 2 (build 42) becomes the
    // group's "SWB" member.
    ASSERT_TRUE(DecodeSystemInfo935xx(DeviceBlock(), read));
    EXPECT_EQ(read.Major, 1);
    EXPECT_EQ(read.Minor, 8);
    EXPECT_EQ(read.DeviceType, "ZEL93II");
    EXPECT_EQ(read.Group.Id, "SYSINFO");
    EXPECT_EQ(read.Group.Value, "");
    // The serial number 1234 is padded to nine digits, while every other member is printed without
    // padding.
    EXPECT_EQ(read.Group.Members,
              (ParamList{P("SN", "000001234"), P("SWB", "42"), P("HWR", "3"), P("HWPN", "7"),
                         P("OBN", "0"), P("OBR", "2"), P("OBPN", "9"), P("PROD_D", "15"),
                         P("PROD_M", "6"), P("PROD_Y", "24"), P("TEST_D", "16"), P("TEST_M", "6"),
                         P("TEST_Y", "24"), P("TEST_PLACE", "4"), P("TEST_BY", "200")}));
}

// Ten digits do not fit the nine-digit padding and must still come out whole. An option-board
// number of 0xFFFFFFFF must come out as unsigned 4294967295.
TEST(SystemInfo935xx, LongNumbersAreNotCut) {
    Bytes block = DeviceBlock();
    const std::uint8_t serial[] = {0x49, 0x96, 0x02, 0xD2};  // 1234567890
    std::copy(std::begin(serial), std::end(serial), block.begin() + 3);
    const std::uint8_t board[] = {0xFF, 0xFF, 0xFF, 0xFF};
    std::copy(std::begin(board), std::end(board), block.begin() + 13);
    // Clearing the last byte of the device code 0x00016D71 gives a code with no name. Decoding
    // still succeeds, with an empty DeviceType.
    block[10] = 0;  // unknown code
    SystemInfoRead935xx read;
    ASSERT_TRUE(DecodeSystemInfo935xx(block, read));
    EXPECT_EQ(read.Group.Members[0], P("SN", "1234567890"));
    EXPECT_EQ(read.Group.Members[4], P("OBN", "4294967295"));
    EXPECT_EQ(read.DeviceType, "");
}

TEST(SystemInfo935xx, ShortBlockIsRefused) {
    Bytes block = DeviceBlock();
    // 26 bytes is one short of the head. The decoder refuses the block and leaves `read`
    // untouched, so Major keeps its marker value 99.
    block.resize(26);
    SystemInfoRead935xx read;
    read.Major = 99;
    EXPECT_FALSE(DecodeSystemInfo935xx(block, read));
    EXPECT_EQ(read.Major, 99);
}

TEST(SystemInfo935xx, EncodeRoundTripsTheDecodedGroup) {
    SystemInfoRead935xx read;
    const Bytes device = DeviceBlock();
    ASSERT_TRUE(DecodeSystemInfo935xx(device, read));
    // The block starts as all zeros, so the equality below also proves that the encoder fills
    // bytes 27 onward with 0xFF.
    Bytes block(kSystemInfoBlockSize935xx, 0);
    ASSERT_EQ(EncodeSystemInfo935xx(block, "ZEL93II", 1, 8, {read.Group}),
              SystemInfoEncode935xx::Ok);
    EXPECT_EQ(block, device);
}

TEST(SystemInfo935xx, EncodeVersionCodeAndMissingMembers) {
    // A ZEL93III document 2.5 whose group lacks "TEST_BY".
    const ParamList params = {
        P("OTHER", "1"),
        {"SYSINFO",
         "",
         {P("SN", "000001234"), P("SWB", "300"), P("OBN", "4294967297"), P("TEST_PLACE", "x")}}};
    Bytes block(kSystemInfoBlockSize935xx, 0);
    ASSERT_EQ(EncodeSystemInfo935xx(block, "ZEL93III", 2, 5, params), SystemInfoEncode935xx::Ok);
    // Traced from the parameters: SWB 300 is stored as 300 mod 256 = 44, and OBN 2^32+1 is stored
    // as 1. TEST_PLACE "x" and the absent members are stored as 0, and the OTHER entry outside the
    // group is ignored. Bytes 7 to 10 hold 0x00016D77 = 93559, the ZEL93III code, and the version
    // 2.5 comes from the arguments.
    const Bytes head = {2,    5,    44,   0, 0, 0x04, 0xD2, 0x00, 0x01, 0x6D, 0x77, 0, 0, 0,
                        0x00, 0x00, 0x01, 0, 0, 0,    0,    0,    0,    0,    0,    0, 0};
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 27), head);
    for (std::size_t i = 27; i < block.size(); ++i) ASSERT_EQ(block[i], 0xFF) << i;
}

// Each refused case must return its code and leave a block of 0x5A bytes exactly as it was. The
// group name and the type name are matched case-sensitively.
TEST(SystemInfo935xx, RefusalsLeaveTheBlockAlone) {
    const ParamList good = {{"SYSINFO", "", {P("SN", "1")}}};
    struct Case {
        const char* name;
        const char* type;
        ParamList params;
        SystemInfoEncode935xx result;
    } cases[] = {
        {"no parameters", "ZEL520", {}, SystemInfoEncode935xx::NoSerialNumber},
        {"no group", "ZEL520", {P("SN", "5")}, SystemInfoEncode935xx::NoSerialNumber},
        {"group without members",
         "ZEL520",
         {P("SYSINFO", "")},
         SystemInfoEncode935xx::NoSerialNumber},
        {"group in other case",
         "ZEL520",
         {{"sysinfo", "", {P("SN", "1")}}},
         SystemInfoEncode935xx::NoSerialNumber},
        {"serial 0",
         "ZEL520",
         {{"SYSINFO", "", {P("SN", "000000000")}}},
         SystemInfoEncode935xx::NoSerialNumber},
        {"serial 2^32",
         "ZEL520",
         {{"SYSINFO", "", {P("SN", "4294967296")}}},
         SystemInfoEncode935xx::NoSerialNumber},
        {"serial not a number",
         "ZEL520",
         {{"SYSINFO", "", {P("SN", "12a")}}},
         SystemInfoEncode935xx::NoSerialNumber},
        {"other family", "ZEL717", good, SystemInfoEncode935xx::UnknownDeviceType},
        {"case differs", "zel520", good, SystemInfoEncode935xx::UnknownDeviceType},
    };
    for (const auto& c : cases) {
        Bytes block(kSystemInfoBlockSize935xx, 0x5A);
        EXPECT_EQ(EncodeSystemInfo935xx(block, c.type, 1, 0, c.params), c.result) << c.name;
        EXPECT_EQ(block, Bytes(kSystemInfoBlockSize935xx, 0x5A)) << c.name;
    }
    // A 26-byte block is refused as too short, even with parameters that are otherwise good.
    Bytes tiny(26, 0);
    EXPECT_EQ(EncodeSystemInfo935xx(tiny, "ZEL520", 1, 0, good),
              SystemInfoEncode935xx::BlockTooShort);
    // One more than 2^32 stores 1.
    Bytes block(kSystemInfoBlockSize935xx, 0);
    // The serial number is reduced modulo 2^32 before the zero check. So 2^32 becomes 0 and is
    // refused above, while 2^32+1 becomes 1 and is accepted.
    ASSERT_EQ(
        EncodeSystemInfo935xx(block, "ZEL520", 1, 0, {{"SYSINFO", "", {P("SN", "4294967297")}}}),
        SystemInfoEncode935xx::Ok);
    EXPECT_EQ(Bytes(block.begin() + 3, block.begin() + 7), (Bytes{0, 0, 0, 1}));
}

TEST(SystemInfo935xx, DeviceCodesAndTargetCheck) {
    EXPECT_EQ(DeviceCode935xx("ZEL520"), 93547u);
    EXPECT_EQ(DeviceCode935xx("ZEL93II"), 93553u);
    EXPECT_EQ(DeviceCode935xx("ZEL93III"), 93559u);
    EXPECT_FALSE(DeviceCode935xx("ZEL717"));
    EXPECT_EQ(DeviceTypeOfCode935xx(93559), "ZEL93III");
    EXPECT_EQ(DeviceTypeOfCode935xx(0xFFFFFFFF), "");

    // An empty type with version 0.0 on the first side matches anything. Otherwise the type and
    // both version numbers must all be equal.
    EXPECT_TRUE(SystemInfoTargetMatches935xx("", 0, 0, "ZEL93III", 2, 5));
    EXPECT_TRUE(SystemInfoTargetMatches935xx("ZEL93III", 2, 5, "ZEL93III", 2, 5));
    EXPECT_FALSE(SystemInfoTargetMatches935xx("ZEL93II", 2, 5, "ZEL93III", 2, 5));
    EXPECT_FALSE(SystemInfoTargetMatches935xx("ZEL93III", 2, 4, "ZEL93III", 2, 5));
    EXPECT_FALSE(SystemInfoTargetMatches935xx("ZEL93III", 3, 5, "ZEL93III", 2, 5));
}

}  // namespace
}  // namespace zel
