/*
 * Checks the system section of the 070 configuration image in both directions.
 * DecodeSystemSection070 turns raw fields into the section name and the SYSCFG, DEPLOYMENT,
 * COMMSET and TIMESYNC parameter groups. EncodeSystemSection070 writes such groups back into an
 * image and returns the time offset. FullSection holds a raw value for every field and FullGroups
 * the groups those values decode to, so one pair serves the decode test, the round trip and,
 * slightly changed, the encode test. DeploymentMoment070 is tested alone for its date limits, and
 * a last test reads a whole image through Family4World to check the document's top-level order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "exchange/ImageFields.h"
#include "exchange/Zel070SystemSection.h"
#include "model/ZelParameters.h"
#include "platform/Numbers.h"
#include "tests/exchange/Family4World.h"
#include "tests/exchange/ParamNodes.h"

namespace zel {
namespace {

using test::G;
using test::P;
using Bytes = std::vector<std::uint8_t>;

// A copy of the standard layout; only its system offset and image size are used.
const ImageLayout070 kLayout = kStandardLayout070;

// Every parameter field of the section set, as the device would hold them.
test::Image070Builder FullSection() {
    // Raw values in field units. TZ counts quarters of the displayed value, so 6 decodes to 1.5,
    // and DEPLOYMENT counts seconds since 1970.
    test::Image070Builder image;
    image
        .System(system070::Name, std::string(32, 'N'))  // fills the field, no zero byte
        .Parameter("SYSCFG/TZ", 6)
        .Parameter("SYSCFG/SUMMER_TIME", 1)
        .Parameter("SYSCFG/MODEM_ALWAYS_ON", 1)
        .Parameter("SYSCFG/CONTINUOUS_ALARM_SAMPLING", 0)
        .Parameter("SYSCFG/USE_MODULE_POWER_AS_ALARM_OUTPUT", 1)
        .Parameter("SYSCFG/DAILY_START_TIME", 360)
        .Parameter("SYSCFG/DAILY_END_TIME", -1)
        .Parameter("SYSCFG/TIME_STAMP_ROUND_DOWN", 15)
        .Parameter("DEPLOYMENT", 1718454660)  // 2024-06-15 12:31 UTC
        .Parameter("COMMSET/NAP/ACCPNT", std::string(48, 'a'))
        .Parameter("COMMSET/NAP/USER", "gprs")
        .Parameter("COMMSET/NAP/PSWRD", "secret")
        .Parameter("COMMSET/NAP/CHAP_AUTH", 1)
        .Parameter("COMMSET/EMAIL_DATA/SRVR", "smtp.example.org")
        .Parameter("COMMSET/EMAIL_DATA/USER", "mailer")
        .Parameter("COMMSET/EMAIL_DATA/PSWRD", "mailpw")
        .Parameter("COMMSET/EMAIL_DATA/FROM", "station@example.org")
        .Parameter("COMMSET/EMAIL_DATA/TO", "office@example.org")
        .Parameter("COMMSET/EMAIL_DATA/SUBJECT", "Report")
        .Parameter("COMMSET/FTP_DATA/SRVR", "ftp.example.org")
        .Parameter("COMMSET/FTP_DATA/PORT", 21)
        .Parameter("COMMSET/FTP_DATA/MODE", 1)
        .Parameter("COMMSET/FTP_DATA/USER", "ftpuser")
        .Parameter("COMMSET/FTP_DATA/PSWRD", "ftppw")
        .Parameter("COMMSET/TCP_DATA/SRVR", "tcp.example.org")
        .Parameter("COMMSET/TCP_DATA/PORT", -4000)
        .Parameter("COMMSET/DTU_DATA/SRVR", "dtu.example.org")
        .Parameter("COMMSET/DTU_DATA/PORT", 5000)
        .Parameter("COMMSET/DTU_DATA/CLIENT", "client")
        .Parameter("COMMSET/DTU_DATA/ESCAPE", "+++")
        .Parameter("COMMSET/DTU_DATA/TLR", "\r\n")
        .Parameter("COMMSET/DIALIN/AUT", 1)
        .Parameter("COMMSET/DIALIN/USER", "in")
        .Parameter("COMMSET/DIALIN/PSWRD", "inpw")
        .Parameter("COMMSET/ALARM/OUTPUT_ON_ALARM", 1)
        .Parameter("COMMSET/ALARM/ALARM_SENDING", 2)
        .Parameter("COMMSET/ALARM/SYS_ALARMS", 1)
        .Parameter("COMMSET/ALARM/DATA_ALARMS", 1)
        .Parameter("COMMSET/ALARM/ALARMNBR1", "+4917012345")
        .Parameter("COMMSET/ALARM/ALARMNBR2", "+4917054321")
        .Parameter("TIMESYNC/NTP", 1)
        .Parameter("TIMESYNC/SRVR", "pool.ntp.org")
        .Parameter("TIMESYNC/PORT", 123)
        .Parameter("TIMESYNC/NTPTIME", system070::kSyncInterval);
    return image;
}

// The decoded form of FullSection. TZ is 6 / 4 = 1.5, DEPLOYMENT is split into its UTC parts,
// negative numbers keep their sign, and NTPTIME shows as "24:00:00". TCP_DATA carries empty USER
// and PSWRD members even though FullSection sets neither.
ParamList FullGroups() {
    return {
        G("SYSCFG", {P("TZ", "1.5"), P("SUMMER_TIME", "1"), P("MODEM_ALWAYS_ON", "1"),
                     P("CONTINUOUS_ALARM_SAMPLING", "0"),
                     P("USE_MODULE_POWER_AS_ALARM_OUTPUT", "1"), P("DAILY_START_TIME", "360"),
                     P("DAILY_END_TIME", "-1"), P("TIME_STAMP_ROUND_DOWN", "15")}),
        G("DEPLOYMENT", {P("DEP_Y", "2024"), P("DEP_M", "6"), P("DEP_D", "15"), P("DEP_H", "12"),
                         P("DEP_MIN", "31")}),
        G("COMMSET", {G("NAP", {P("ACCPNT", std::string(48, 'a').c_str()), P("USER", "gprs"),
                                P("PSWRD", "secret"), P("CHAP_AUTH", "1")}),
                      G("EMAIL_DATA", {P("SRVR", "smtp.example.org"), P("USER", "mailer"),
                                       P("PSWRD", "mailpw"), P("FROM", "station@example.org"),
                                       P("TO", "office@example.org"), P("SUBJECT", "Report")}),
                      G("FTP_DATA", {P("SRVR", "ftp.example.org"), P("PORT", "21"), P("MODE", "1"),
                                     P("USER", "ftpuser"), P("PSWRD", "ftppw")}),
                      G("TCP_DATA", {P("SRVR", "tcp.example.org"), P("PORT", "-4000"),
                                     P("USER", ""), P("PSWRD", "")}),
                      G("DTU_DATA", {P("SRVR", "dtu.example.org"), P("PORT", "5000"),
                                     P("CLIENT", "client"), P("ESCAPE", "+++"), P("TLR", "\r\n")}),
                      G("DIALIN", {P("AUT", "1"), P("USER", "in"), P("PSWRD", "inpw")}),
                      G("ALARM", {P("OUTPUT_ON_ALARM", "1"), P("ALARM_SENDING", "2"),
                                  P("SYS_ALARMS", "1"), P("DATA_ALARMS", "1"),
                                  P("ALARMNBR1", "+4917012345"), P("ALARMNBR2", "+4917054321")})}),
        G("TIMESYNC",
          {P("NTP", "1"), P("SRVR", "pool.ntp.org"), P("PORT", "123"), P("NTPTIME", "24:00:00")}),
    };
}

// Reads little-endian from the standard system offset, as the image stores the section.
SystemSection070 Decode(const Bytes& image) {
    ImageReader in(image, ByteOrder::Little);
    return DecodeSystemSection070(in, kLayout.SystemOffset);
}

class SystemSection070Test : public ::testing::Test {
protected:
    // Fixes the decimal sign so fractional values such as "1.5" and "0.25" come out the same
    // whatever separator was set before.
    void SetUp() override { SetDecimalSeparator('.'); }
};

TEST_F(SystemSection070Test, EveryFieldIntoItsParameterInTableOrder) {
    const SystemSection070 read = Decode(FullSection().Bytes());
    EXPECT_EQ(read.Name, std::string(32, 'N'));
    EXPECT_EQ(read.Groups, FullGroups());
}

// Every other field stays zero. TZ -20 / 4 = -5 and 1 / 4 = 0.25. A zero port leaves out the PORT
// member entirely, and a raw NTPTIME of 17 still decodes to the fixed 24 hours.
TEST_F(SystemSection070Test, TimeZoneZeroPortsAndTheFixedSyncInterval) {
    const struct {
        std::int64_t zone;
        const char* tz;
    } zones[] = {{6, "1.5"}, {-20, "-5"}, {1, "0.25"}, {0, "0"}};
    for (const auto& z : zones) {
        SCOPED_TRACE(z.zone);
        const SystemSection070 read = Decode(test::Image070Builder()
                                                 .Parameter("SYSCFG/TZ", z.zone)
                                                 .Parameter("TIMESYNC/NTPTIME", 17)
                                                 .Bytes());
        // All four groups are produced even when most of their fields are zero.
        ASSERT_EQ(read.Groups.size(), 4u);
        EXPECT_EQ(read.Groups[0].Members[0], P("TZ", z.tz));
        // Every port is 0: no group has a "PORT"; the interval is shown as 24 hours anyway.
        EXPECT_EQ(read.Groups[3],
                  G("TIMESYNC", {P("NTP", "0"), P("SRVR", ""), P("NTPTIME", "24:00:00")}));
        // Checks both that no PORT value is found and that no PORT node exists, because an empty
        // value alone could also come from a member that is present but empty.
        for (const ParamNode& sub : read.Groups[2].Members)
            EXPECT_TRUE(GetValue(sub.Members, "PORT").empty() &&
                        std::none_of(sub.Members.begin(), sub.Members.end(),
                                     [](const ParamNode& m) { return m.Id == "PORT"; }))
                << sub.Id;
        // Moment 0 splits into 1970-01-01 00:00.
        EXPECT_EQ(read.Groups[1],
                  G("DEPLOYMENT", {P("DEP_Y", "1970"), P("DEP_M", "1"), P("DEP_D", "1"),
                                   P("DEP_H", "0"), P("DEP_MIN", "0")}));
    }
}

TEST_F(SystemSection070Test, EncodingTheReadGroupsGivesTheSectionBack) {
    // Written texts end inside their field: the full-width ones lose their last character.
    const Bytes original = FullSection()
                               .System(system070::Name, std::string(31, 'N'))
                               .Parameter("COMMSET/NAP/ACCPNT", std::string(47, 'a'))
                               .Bytes();
    Bytes image(kLayout.ImageSize, 0);
    ImageWriter out(image, ByteOrder::Little);
    const ParamList groups = FullGroups();
    // The 40-character name is cut to the 31 characters that fit before the closing zero. The
    // returned offset 6 is TZ "1.5" times 4.
    const std::int32_t offset =
        EncodeSystemSection070(out, kLayout.SystemOffset, std::string(40, 'N'), groups);
    ASSERT_TRUE(out.Ok());
    EXPECT_EQ(offset, 6);
    // The whole image matching shows that "24:00:00" is written as the fixed sync interval and the
    // deployment parts as 1718454660.
    EXPECT_EQ(image, original);
}

// Groups that are empty, or given as plain values instead of groups, write no field. The image
// stays all zero, the offset is 0, and DeploymentMoment070 returns 0 rather than no value.
TEST_F(SystemSection070Test, MissingOrEmptyGroupsWriteNothing) {
    Bytes image(kLayout.ImageSize, 0);
    ImageWriter out(image, ByteOrder::Little);
    const ParamList groups = {G("SYSCFG", {}), P("DEPLOYMENT", ""),
                              G("COMMSET", {G("NAP", {}), P("ALARM", "")}), G("TIMESYNC", {})};
    EXPECT_EQ(EncodeSystemSection070(out, kLayout.SystemOffset, "", groups), 0);
    EXPECT_EQ(image, Bytes(kLayout.ImageSize, 0));
    EXPECT_EQ(DeploymentMoment070(groups), 0u);
}

TEST_F(SystemSection070Test, DeploymentMoments) {
    // The moment is an unsigned 32-bit count of UTC seconds. "1970" alone gives 0 because a
    // missing month, day, hour and minute default to 1, 1, 0 and 0. 2106-02-07 06:28 is
    // 4294967280; 06:29 adds 60 and passes 4294967295. 2023 has no 29 February, and month 13, hour
    // 24, minute -1 and an eleven-digit year are all out of range.
    const struct {
        ParamList members;
        // Empty when the members form no valid moment.
        std::optional<std::uint32_t> moment;
    } cases[] = {
        {{P("DEP_Y", "2024"), P("DEP_M", "6"), P("DEP_D", "15"), P("DEP_H", "12"),
          P("DEP_MIN", "31")},
         1718454660},
        {{P("DEP_Y", ""), P("DEP_M", "x")}, 946684800},  // defaults: 2000-01-01 00:00
        {{P("DEP_Y", "1970")}, 0},
        {{P("DEP_Y", "2106"), P("DEP_M", "2"), P("DEP_D", "7"), P("DEP_H", "6"),
          P("DEP_MIN", "28")},
         4294967280u},
        {{P("DEP_Y", "2106"), P("DEP_M", "2"), P("DEP_D", "7"), P("DEP_H", "6"),
          P("DEP_MIN", "29")},
         std::nullopt},
        {{P("DEP_Y", "1969"), P("DEP_M", "12"), P("DEP_D", "31"), P("DEP_H", "23"),
          P("DEP_MIN", "59")},
         std::nullopt},
        {{P("DEP_Y", "2023"), P("DEP_M", "2"), P("DEP_D", "29")}, std::nullopt},
        {{P("DEP_Y", "2024"), P("DEP_M", "13")}, std::nullopt},
        {{P("DEP_Y", "2024"), P("DEP_H", "24")}, std::nullopt},
        {{P("DEP_Y", "2024"), P("DEP_MIN", "-1")}, std::nullopt},
        {{P("DEP_Y", "99999999999")}, std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case is labelled by the value of its first member.
        SCOPED_TRACE(c.members.front().Value);
        EXPECT_EQ(DeploymentMoment070({G("DEPLOYMENT", c.members)}), c.moment);
    }
}

// Reads a whole configuration image. SYSINFO comes first, the four system groups follow in table
// order, and COMMSET's subgroups keep their own order.
TEST_F(SystemSection070Test, TheReadDocumentKeepsTheTopLevelOrder) {
    test::Family4World world;
    ASSERT_TRUE(world.Read(test::ConfigImage().Parameter("SYSCFG/TZ", -20))) << world.doc.LastError;
    std::vector<std::string> ids;
    for (const TZelParameter& p : world.doc.Parameters->Items()) ids.push_back(p.Id);
    EXPECT_EQ(ids,
              (std::vector<std::string>{"SYSINFO", "SYSCFG", "DEPLOYMENT", "COMMSET", "TIMESYNC"}));
    const auto* group = static_cast<const TZelParameter*>(
        TZelXmlNode::FindById(world.doc.Parameters->Child.get(), "COMMSET"));
    ASSERT_TRUE(group != nullptr && group->Parameters);
    std::vector<std::string> commset;
    for (const TZelParameter& p : group->Parameters->Items()) commset.push_back(p.Id);
    EXPECT_EQ(commset, (std::vector<std::string>{"NAP", "EMAIL_DATA", "FTP_DATA", "TCP_DATA",
                                                 "DTU_DATA", "DIALIN", "ALARM"}));
    EXPECT_TRUE(world.Logged("SYSTEM parameters processed"));
}

}  // namespace
}  // namespace zel
