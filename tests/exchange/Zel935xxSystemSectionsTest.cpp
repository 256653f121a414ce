/*
 * Tests the encoder and decoder for the fixed sections of a family 1 configuration image, which
 * all lie before the sensor table. These are the name header, the system and deployment fields,
 * the hardware block with the serial-terminal settings, an optional terminal extension and the
 * communication texts. ChooseLayout935xx gives each model its offsets, byte order and text widths.
 * The fixture encodes one full parameter set into an image preset to 0xFF, so untouched bytes stay
 * visible. The tests then check single bytes and decode the image back into groups. Some values
 * are quantised and read back differently, so a round trip does not always return the values that
 * were written.
 */
#include <gtest/gtest.h>

#include <vector>

#include "exchange/Zel935xxSystemSections.h"
#include "platform/Numbers.h"
#include "tests/exchange/ParamNodes.h"

namespace zel {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::G;
using test::P;

// The access point is a parameter so that the tests can show how each model's field width cuts it.
// The UTF-8 degree sign ends its literal, because "\xB0C" would be read as one hex escape.
ParamList FullParameters(const char* accessPoint) {
    return {
        G("SYSINFO", {P("SN", "000001234")}),
        G("SYSCFG", {P("SYSID", "Station 7"),
                     P("TYPE",
                       "River gauge \xC2\xB0"
                       "C"),
                     P("TZ", "-2"), P("NLR", "90"), P("ALR", "0.5")}),
        G("HARDWARE", {P("OPMODE", "2"), P("MODEM", "3"), P("SDCARD", "1"), P("DOUT1TYP", "4"),
                       P("DOUT1POL", "1"), P("DOUT1DUR", "2.5"), P("DOUT2TYP", "5"),
                       P("DOUT2POL", "0"), P("DOUT2DUR", "0.25"), P("PDSW0", "0"), P("PDSW1", "1"),
                       P("PDSW2", "59.75"), P("PDSW3", "120"), P("PDSW4", "15"), P("PDSW5", "1020"),
                       P("PDSW6", "60"), P("DSTD", "7")}),
        G("DEPLOYMENT", {P("DEP_Y", "24"), P("DEP_M", "5"), P("DEP_D", "31"), P("DEP_H", "23"),
                         P("DEP_MIN", "59")}),
        G("COMMSET",
          {G("EMAIL",
             {P("AUT", "1"), P("SRVR", "smtp.example.org"), P("USER", "u"), P("PSWRD", "p"),
              P("PORT", "25"), P("NAME", "Gauge"), P("FROM", "a@example.org"),
              P("TO", "b@example.org"), P("SUBJECT", "Report"), P("DOMAIN", "example.org")}),
           G("BRIDGE", {P("BIP", "10.0.0.1"), P("BSN", "bridge")}),
           G("NAP", {P("ACCPNT", accessPoint), P("USER", "gprs"), P("PSWRD", "secret"),
                     P("DNS1", "1.1.1.1"), P("DNS2", "8.8.8.8")}),
           G("DIALOUT", {P("NBR", "+491701234567"), P("USER", "out"), P("PSWRD", "pw")}),
           G("TCP", {P("SRVR", "tcp.example.org"), P("PORT", "4000")}),
           G("UDP", {P("SRVR", "udp.example.org"), P("PORT", "4001")}),
           G("DIALIN", {P("AUT", "2"), P("USER", "in"), P("PSWRD", "pin")}),
           G("ALARM", {P("SWITCHNBR", "111"), P("ALARMNBR1", "222"), P("ALARMNBR2", "333")})}),
    };
}

// Terminals 0, 2, 7, 8, 11 and 12 are listed. Terminals 2 and 11 have empty modes and baud rates,
// and terminal 7 has text that is not a number, so these fall back to defaults when written.
TerminalCatalogue935xx ComPorts() {
    TerminalCatalogue935xx c;
    c.HasTerminalTypes = true;
    c.HasComPort = true;
    c.ComPortTerminals = {{"0", "3,1", "5"}, {"2", "", ""},  {"7", "x", "y"},
                          {"8", "2", "6"},   {"11", "", ""}, {"12", "1", "1"}};
    return c;
}

class SystemSections935xx : public ::testing::Test {
protected:
    // Fractions such as "2.5" and "0.25" are parsed and printed with this separator, and the
    // decoded strings are compared against it.
    void SetUp() override { SetDecimalSeparator('.'); }

    // Encodes the full parameter set for `type` into an image preset to 0xFF.
    SystemSectionsResult935xx Encode(const char* type, const char* accessPoint, Bytes& image) {
        // The layout is kept in the fixture because the tests decode with the same layout later.
        layout = ChooseLayout935xx(type, 1, 0).Layout;
        image.assign(kDataBufferSize935xx, 0xFF);
        // `in.Parameters` only points to the list, so the list lives in the fixture to outlive the
        // encode call.
        params = FullParameters(accessPoint);
        SystemSectionsWrite935xx in;
        // The literal is split for the same reason as the degree sign: "\xBCber" would take "be"
        // as hex digits.
        in.Name =
            "Mill \xC3\xBC"
            "ber Bach 1234567890";
        in.OptionBoardId = "3";
        in.Parameters = &params;
        in.Terminals = ComPorts();
        return EncodeSystemSections935xx(image, layout, in);
    }

    TZel935xxImageLayout layout;
    ParamList params;
};

// ZEL93III at version 1.0 stores 16-bit fields low byte first, has the terminal extension and uses
// 36-byte access-point texts.
TEST_F(SystemSections935xx, LittleEndianWithExtensionAndLongAccessPoint) {
    Bytes image;
    const auto result = Encode("ZEL93III", "internet.long.access.point", image);
    ASSERT_TRUE(result.Ok);
    EXPECT_EQ(result.TimeOffset, -2);
    // Header.
    EXPECT_EQ(std::string(image.begin(), image.begin() + 20), std::string("Mill \xFC"
                                                                          "ber Bach 1234\0",
                                                                          20));
    // 0xFE is -2 as a signed byte, which matches TZ "-2" and the returned TimeOffset.
    EXPECT_EQ(image[75], 0xFE);
    EXPECT_EQ(image[76], 240);  // NLR 90 -> 240, least significant byte first
    EXPECT_EQ(image[77], 0);
    EXPECT_EQ(image[78], 2);
    EXPECT_EQ(image[79], 0);
    EXPECT_EQ(image[70], 24);
    EXPECT_EQ(image[74], 59);
    // The bytes between the header fields and the hardware block are written as zeros.
    for (int i = 80; i < 94; ++i) EXPECT_EQ(image[i], 0) << i;
    // Hardware.
    const std::size_t hw = 94;
    EXPECT_EQ(image[hw + 0], 2);
    // Traced: 2.5 × 4 = 10, stored low byte first, so the high byte at +5 is 0.
    EXPECT_EQ(image[hw + 4], 10);  // DOUT1DUR 2.5 in quarters
    EXPECT_EQ(image[hw + 5], 0);
    EXPECT_EQ(image[hw + 8], 1);
    // PDSW2 59.75 gives 239 and PDSW4 15 gives 60, which matches quarter units, as the existing
    // note says for DOUT1DUR.
    EXPECT_EQ(image[hw + 12], 239);
    EXPECT_EQ(image[hw + 13], 241);
    EXPECT_EQ(image[hw + 14], 60);
    EXPECT_EQ(image[hw + 15], 255);  // 1020 clamps instead of wrapping to 0
    // 7 halves to 3.5 and is stored as 3, which decodes as 6 below.
    EXPECT_EQ(image[hw + 17], 3);    // DSTD 7 in halves
    EXPECT_EQ(image[hw + 34], 3);
    EXPECT_EQ(image[hw + 35], 3);
    // Terminals: 0 from the catalogue, 2 with the defaults, 7 with unreadable values.
    EXPECT_EQ(image[hw + 18], 3);
    EXPECT_EQ(image[hw + 19], 5);
    EXPECT_EQ(image[hw + 20], 0);
    EXPECT_EQ(image[hw + 22], 1);
    EXPECT_EQ(image[hw + 23], 7);
    EXPECT_EQ(image[hw + 32], 1);
    EXPECT_EQ(image[hw + 33], 7);
    // Extension: terminal 8 and 11 (default baud 11); 9 and 10 are not in the catalogue.
    EXPECT_EQ(image[130], 2);
    EXPECT_EQ(image[131], 6);
    EXPECT_EQ(image[132], 0);
    EXPECT_EQ(image[136], 1);
    EXPECT_EQ(image[137], 11);
    // Access point texts are 36 bytes each; the whole 26 characters are kept.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[449])),
              "internet.long.access.point");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[449 + 36])), "gprs");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[557 + 172])), "+491701234567");
    EXPECT_EQ(image[557 + 224], 2);
    // Nothing past the links block is touched.
    EXPECT_EQ(image[802], 0xFF);

    // Decoding the same image with the same layout must give back the name, the option board and
    // four groups. SYSINFO is not one of them.
    SystemSectionsRead935xx read;
    ASSERT_TRUE(DecodeSystemSections935xx(image, layout, read));
    // The byte 0xFC is turned back into UTF-8, and the text stays cut at 19 characters.
    EXPECT_EQ(read.Name,
              "Mill \xC3\xBC"
              "ber Bach 1234");
    EXPECT_EQ(read.OptionBoardId, "3");
    ASSERT_EQ(read.Groups.size(), 4u);
    const ParamList& sys = read.Groups[0].Members;
    EXPECT_EQ(read.Groups[0].Id, "SYSCFG");
    // NLR comes back as 60 because 90 was encoded as the same byte 240.
    EXPECT_EQ(sys, (ParamList{P("SYSID", "Station 7"),
                              P("TYPE",
                                "River gauge \xC2\xB0"
                                "C"),
                              P("TZ", "-2"), P("NLR", "60"), P("ALR", "0.5")}));
    EXPECT_EQ(read.Groups[1].Id, "HARDWARE");
    // PDSW5 comes back as 960 from the clamped byte 255, and DSTD comes back as 6 from the stored
    // 3.
    EXPECT_EQ(read.Groups[1].Members,
              (ParamList{P("OPMODE", "2"), P("MODEM", "3"), P("SDCARD", "1"), P("DOUT1TYP", "4"),
                         P("DOUT1POL", "1"), P("DOUT1DUR", "2.5"), P("DOUT2TYP", "5"),
                         P("DOUT2POL", "0"), P("DOUT2DUR", "0.25"), P("PDSW0", "0"),
                         P("PDSW1", "1"), P("PDSW2", "59.75"), P("PDSW3", "120"), P("PDSW4", "15"),
                         P("PDSW5", "960"), P("PDSW6", "60"), P("DSTD", "6")}));
    // The access point does not affect group 3 (DEPLOYMENT), so any argument gives the expected
    // group.
    EXPECT_EQ(read.Groups[2], FullParameters("")[3]);
    // Communication groups come back as written, in the reader's order.
    ParamList expected = FullParameters("internet.long.access.point")[4].Members;
    EXPECT_EQ(read.Groups[3].Id, "COMMSET");
    EXPECT_EQ(read.Groups[3].Members, expected);
}

// ZEL520 uses the other byte order, has no terminal extension and uses 15-byte access-point texts.
TEST_F(SystemSections935xx, BigEndianWithShortAccessPoint) {
    Bytes image;
    const auto result = Encode("ZEL520", "internet.long.access.point", image);
    ASSERT_TRUE(result.Ok);
    EXPECT_EQ(image[76], 0);
    EXPECT_EQ(image[77], 240);  // most significant byte first
    EXPECT_EQ(image[94 + 4], 0);
    EXPECT_EQ(image[94 + 5], 10);
    // No extension: terminals 8 to 11 are skipped and 130 starts the bridge block.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[130])), "10.0.0.1");
    // Access point texts are 15 bytes: 14 characters kept.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[441])), "internet.long.");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[456])), "gprs");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[486])), "1.1.1.1");
    // The links block ends earlier for this model than the byte 802 checked for ZEL93III.
    EXPECT_EQ(image[731], 0xFF);

    SystemSectionsRead935xx read;
    ASSERT_TRUE(DecodeSystemSections935xx(image, layout, read));
    // Both byte orders must decode to the same values.
    EXPECT_EQ(read.Groups[0].Members[3], P("NLR", "60"));
    EXPECT_EQ(read.Groups[1].Members[5], P("DOUT1DUR", "2.5"));
    const ParamList& nap = read.Groups[3].Members[2].Members;
    EXPECT_EQ(nap[0], P("ACCPNT", "internet.long."));
    EXPECT_EQ(nap[3], P("DNS1", "1.1.1.1"));
}

// Both models must refuse an offset for terminal 8. Terminal 7 sits at 94 + 18 + 2·7.
TEST_F(SystemSections935xx, ModelsWithoutExtensionLeaveTerminalsEightToElevenAlone) {
    for (const char* type : {"ZEL93II", "ZEL520"}) {
        Bytes image;
        ASSERT_TRUE(Encode(type, "apn", image).Ok) << type;
        EXPECT_FALSE(TerminalSettingsOffset935xx(layout, 8)) << type;
        EXPECT_EQ(*TerminalSettingsOffset935xx(layout, 7), 94u + 18 + 14) << type;
    }
}

// Every absent group or member is written as zero in all bytes before the sensor table. The sensor
// table itself keeps its 0xFF.
TEST_F(SystemSections935xx, MissingGroupsWriteZeros) {
    const TZel935xxImageLayout l = ChooseLayout935xx("ZEL93III", 1, 0).Layout;
    Bytes image(kDataBufferSize935xx, 0xFF);
    const ParamList parameters = {G("COMMSET", {G("EMAIL", {})}), G("SYSCFG", {})};
    SystemSectionsWrite935xx in;
    in.Parameters = &parameters;
    // With terminal types but no "COMPORT" type, no terminal bytes are pre-filled, so they are
    // zero as well.
    in.Terminals.HasTerminalTypes = true;  // but no "COMPORT" type
    const auto result = EncodeSystemSections935xx(image, l, in);
    ASSERT_TRUE(result.Ok);
    EXPECT_EQ(result.TimeOffset, 0);
    for (std::size_t i = 0; i < l.SensorTableOffset; ++i) ASSERT_EQ(image[i], 0) << i;
    EXPECT_EQ(image[l.SensorTableOffset], 0xFF);

    SystemSectionsRead935xx read;
    ASSERT_TRUE(DecodeSystemSections935xx(image, l, read));
    // A missing option-board id is written as 0 and reads back as "0".
    EXPECT_EQ(read.OptionBoardId, "0");
    EXPECT_EQ(read.Groups[0].Members[2], P("TZ", "0"));
    EXPECT_EQ(read.Groups[3].Members[0].Members[1], P("SRVR", ""));
}

// A default write input has HasTerminalTypes false, and that alone makes the encode fail with this
// key.
TEST_F(SystemSections935xx, MaskWithoutTerminalTypesFails) {
    const TZel935xxImageLayout l = ChooseLayout935xx("ZEL93II", 1, 0).Layout;
    Bytes image(kDataBufferSize935xx, 0xFF);
    SystemSectionsWrite935xx in;
    const auto result = EncodeSystemSections935xx(image, l, in);
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.ErrorKey, "SYS_CONFIG_UPDATE_FAILED");
}

// Both calls need at least SensorTableOffset bytes. One byte fewer is refused by decode and by
// encode.
TEST_F(SystemSections935xx, ShortImagesAreRefused) {
    const TZel935xxImageLayout l = ChooseLayout935xx("ZEL93III", 1, 0).Layout;
    Bytes image(l.SensorTableOffset - 1, 0);
    SystemSectionsRead935xx read;
    EXPECT_FALSE(DecodeSystemSections935xx(image, l, read));
    SystemSectionsWrite935xx in;
    in.Terminals.HasTerminalTypes = true;
    EXPECT_FALSE(EncodeSystemSections935xx(image, l, in).Ok);
    // Exactly SensorTableOffset bytes is enough for decoding.
    image.push_back(0);
    EXPECT_TRUE(DecodeSystemSections935xx(image, l, read));
}

}  // namespace
}  // namespace zel
