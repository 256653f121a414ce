/*
 * Pins each table of the family 4 configuration image against numbers written out again by hand:
 * the section layout, the type tags both ways, the information fields, the system section
 * parameters and the fixed fields of each record kind. The rows must appear in reading order,
 * which is not always offset order. The path lookup must return the table's own rows, and the
 * system section's fields must neither overlap nor run past the section. A change to any offset,
 * width, type or order in the image tables fails here with the field named.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "exchange/Zel070Image.h"

namespace zel {
namespace {

TEST(Image070Table, StandardLayoutIsSectionAfterSection) {
    // The differences between these values are 1024, 1536, 1024 and 7680 bytes; each section
    // begins where the one before it ends, after a 12-byte header.
    EXPECT_EQ(kStandardLayout070, (ImageLayout070{12, 1036, 2572, 3596, 11276}));
    EXPECT_TRUE(LayoutFits070(kStandardLayout070));
    ImageLayout070 none;
    // A default layout does not fit.
    EXPECT_FALSE(LayoutFits070(none));
    ImageLayout070 shortImage = kStandardLayout070;
    shortImage.ImageSize = 11275;
    // One byte short of 11276 is enough to be refused.
    EXPECT_FALSE(LayoutFits070(shortImage));
    ImageLayout070 overHeader = kStandardLayout070;
    overHeader.SystemOffset = 4;
    // A system section starting at 4 lies inside the 12-byte header.
    EXPECT_FALSE(LayoutFits070(overHeader));
}

TEST(Image070Table, TypeTags) {
    // Tags map both ways for the two known types.
    EXPECT_EQ(DeviceTypeOfTag070(107), "ZEL70");
    EXPECT_EQ(DeviceTypeOfTag070(1062), "ZEL62");
    // An unknown tag gives an empty type; the read failure test with tag 108 relies on that.
    EXPECT_EQ(DeviceTypeOfTag070(108), "");
    EXPECT_EQ(TypeTag070("ZEL70"), 107u);
    EXPECT_EQ(TypeTag070("ZEL62"), 1062u);
    // A type that is not family 4 gives tag 0.
    EXPECT_EQ(TypeTag070("ZEL93II"), 0u);
}

TEST(Image070Table, InformationFieldsInReadingOrder) {
    struct Pinned {
        const char* id;
        std::uint32_t offset;
        std::uint32_t width;
        InfoEncoding070 encoding;
    };
    // Reading order, not offset order: MT at 4 comes after SWB at 24, and HWR at 88 comes before
    // the dates.
    const Pinned pinned[] = {
        {"SN", 8, 4, InfoEncoding070::Signed},         {"SWB", 24, 4, InfoEncoding070::Signed},
        {"MT", 4, 4, InfoEncoding070::Signed},         {"HWR", 88, 4, InfoEncoding070::Signed},
        {"PROD_DATE", 28, 4, InfoEncoding070::Date},   {"TEST_DATE", 32, 4, InfoEncoding070::Date},
        {"TEST_PLACE", 36, 16, InfoEncoding070::Text}, {"TEST_BY", 52, 36, InfoEncoding070::Text}};
    const auto rows = InfoRows070();
    ASSERT_EQ(rows.size(), std::size(pinned));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(pinned[i].id);
        EXPECT_STREQ(rows[i].Id, pinned[i].id);
        EXPECT_EQ(rows[i].Field.Offset, pinned[i].offset);
        EXPECT_EQ(rows[i].Field.Width, pinned[i].width);
        EXPECT_EQ(rows[i].Encoding, pinned[i].encoding);
    }
    // The information file holds type tag, major and minor at 0, 16 and 20. The configuration
    // header holds the same three at 0, 4 and 8; the device test reads the written minor at 8.
    EXPECT_EQ(info070::TypeTag.Offset, 0u);
    EXPECT_EQ(info070::Major.Offset, 16u);
    EXPECT_EQ(info070::Minor.Offset, 20u);
    EXPECT_EQ(header070::TypeTag.Offset, 0u);
    EXPECT_EQ(header070::Major.Offset, 4u);
    EXPECT_EQ(header070::Minor.Offset, 8u);
}

// One expected system parameter: its path, offset inside the system section, type and width in
// bytes.
struct PinnedRow {
    const char* path;
    std::uint32_t offset;
    FieldType070 type;
    std::uint32_t width;
};

// Every parameter of the system section with its place, written out once more by hand.
constexpr PinnedRow kPinned[] = {
    {"SYSCFG/TZ", 36, FieldType070::I32, 4},
    {"SYSCFG/SUMMER_TIME", 40, FieldType070::I32, 4},
    {"SYSCFG/MODEM_ALWAYS_ON", 800, FieldType070::Flag, 1},
    {"SYSCFG/CONTINUOUS_ALARM_SAMPLING", 804, FieldType070::Flag, 1},
    {"SYSCFG/USE_MODULE_POWER_AS_ALARM_OUTPUT", 806, FieldType070::Flag, 1},
    {"SYSCFG/DAILY_START_TIME", 896, FieldType070::I32, 4},
    {"SYSCFG/DAILY_END_TIME", 900, FieldType070::I32, 4},
    {"SYSCFG/TIME_STAMP_ROUND_DOWN", 904, FieldType070::I32, 4},
    {"DEPLOYMENT", 32, FieldType070::U32, 4},
    {"COMMSET/NAP/ACCPNT", 108, FieldType070::Text, 48},
    {"COMMSET/NAP/USER", 156, FieldType070::Text, 32},
    {"COMMSET/NAP/PSWRD", 188, FieldType070::Text, 32},
    {"COMMSET/NAP/CHAP_AUTH", 807, FieldType070::Flag, 1},
    {"COMMSET/EMAIL_DATA/SRVR", 220, FieldType070::Text, 48},
    {"COMMSET/EMAIL_DATA/PORT", 268, FieldType070::I32, 4},
    {"COMMSET/EMAIL_DATA/USER", 272, FieldType070::Text, 32},
    {"COMMSET/EMAIL_DATA/PSWRD", 304, FieldType070::Text, 32},
    {"COMMSET/EMAIL_DATA/FROM", 336, FieldType070::Text, 48},
    {"COMMSET/EMAIL_DATA/TO", 384, FieldType070::Text, 48},
    {"COMMSET/EMAIL_DATA/SUBJECT", 432, FieldType070::Text, 32},
    {"COMMSET/FTP_DATA/SRVR", 464, FieldType070::Text, 48},
    {"COMMSET/FTP_DATA/PORT", 512, FieldType070::I32, 4},
    {"COMMSET/FTP_DATA/MODE", 805, FieldType070::Flag, 1},
    {"COMMSET/FTP_DATA/USER", 516, FieldType070::Text, 32},
    {"COMMSET/FTP_DATA/PSWRD", 548, FieldType070::Text, 32},
    {"COMMSET/TCP_DATA/SRVR", 580, FieldType070::Text, 48},
    {"COMMSET/TCP_DATA/PORT", 628, FieldType070::I32, 4},
    {"COMMSET/TCP_DATA/USER", 632, FieldType070::Text, 32},
    {"COMMSET/TCP_DATA/PSWRD", 664, FieldType070::Text, 32},
    {"COMMSET/DTU_DATA/SRVR", 808, FieldType070::Text, 48},
    {"COMMSET/DTU_DATA/PORT", 856, FieldType070::I32, 4},
    {"COMMSET/DTU_DATA/CLIENT", 860, FieldType070::Text, 16},
    {"COMMSET/DTU_DATA/ESCAPE", 876, FieldType070::Text, 8},
    {"COMMSET/DTU_DATA/TLR", 884, FieldType070::Text, 8},
    {"COMMSET/DIALIN/AUT", 801, FieldType070::Flag, 1},
    {"COMMSET/DIALIN/USER", 76, FieldType070::Text, 16},
    {"COMMSET/DIALIN/PSWRD", 92, FieldType070::Text, 16},
    {"COMMSET/ALARM/OUTPUT_ON_ALARM", 803, FieldType070::Flag, 1},
    {"COMMSET/ALARM/ALARM_SENDING", 912, FieldType070::I32, 4},
    {"COMMSET/ALARM/SYS_ALARMS", 798, FieldType070::Flag, 1},
    {"COMMSET/ALARM/DATA_ALARMS", 799, FieldType070::Flag, 1},
    {"COMMSET/ALARM/ALARMNBR1", 752, FieldType070::Text, 16},
    {"COMMSET/ALARM/ALARMNBR2", 768, FieldType070::Text, 16},
    {"TIMESYNC/NTP", 797, FieldType070::Flag, 1},
    {"TIMESYNC/SRVR", 700, FieldType070::Text, 48},
    {"TIMESYNC/PORT", 748, FieldType070::I32, 4},
    {"TIMESYNC/NTPTIME", 696, FieldType070::I32, 4},
};

// Each row must match its pinned entry in place and order. FindSystemRow070 must return the
// address of that same row, so both functions must share one table. An unknown path gives nullptr.
TEST(Image070Table, SystemRowsInReadingOrderAtTheirPlaces) {
    const auto rows = SystemRows070();
    ASSERT_EQ(rows.size(), std::size(kPinned));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(kPinned[i].path);
        EXPECT_STREQ(rows[i].Path, kPinned[i].path);
        EXPECT_EQ(rows[i].Field.Offset, kPinned[i].offset);
        EXPECT_EQ(rows[i].Field.Type, kPinned[i].type);
        EXPECT_EQ(rows[i].Field.Width, kPinned[i].width);
        EXPECT_EQ(FindSystemRow070(kPinned[i].path), &rows[i]);
    }
    EXPECT_EQ(FindSystemRow070("SYSCFG/NONE"), nullptr);
}

// No two fields of the system section share a byte, and all lie inside it.
TEST(Image070Table, SystemFieldsDoNotOverlap) {
    // Every byte claimed so far. A second claim of the same byte makes insert return false, and
    // the failure names the byte.
    std::set<std::uint32_t> used;
    auto claim = [&used](const char* what, Field070 field) {
        SCOPED_TRACE(what);
        // The field must end inside the system section.
        EXPECT_LE(field.Offset + field.Width, kSystemSectionSize070);
        for (std::uint32_t b = field.Offset; b < field.Offset + field.Width; ++b)
            EXPECT_TRUE(used.insert(b).second) << "byte " << b;
    };
    for (const SystemRow070& row : SystemRows070()) claim(row.Path, row.Field);
    claim("name", system070::Name);
    claim("next id", system070::NextItemId);
    claim("items", system070::ItemCount);
    claim("attributes", system070::AttributeCount);
    claim("outputs", system070::OutputCount);
    claim("log", system070::LogInterval);
    claim("alarm log", system070::AlarmLogInterval);
    claim("command", system070::CommandInterval);
    claim("wake", system070::WakeTime);
    claim("check", system070::CheckTime);
    claim("command flag", system070::CommandChannel);
    // The analog entries are 16-byte texts for terminals 0 to 5.
    for (int t = 0; t <= 5; ++t)
        claim("analog", Field070{*AnalogEntryOffset070(t), FieldType070::Text, 16});
}

TEST(Image070Table, FixedSystemFieldsAndAnalogEntries) {
    // The counts at 56, 60 and 64 follow the next item id at 52; the fuzz test damages bytes from
    // 52 on to steer the decoding.
    const std::pair<Field070, std::uint32_t> fields[] = {{system070::Name, 0},
                                                         {system070::NextItemId, 52},
                                                         {system070::ItemCount, 56},
                                                         {system070::AttributeCount, 60},
                                                         {system070::OutputCount, 64},
                                                         {system070::LogInterval, 68},
                                                         {system070::AlarmLogInterval, 72},
                                                         {system070::CommandInterval, 784},
                                                         {system070::WakeTime, 788},
                                                         {system070::CheckTime, 792},
                                                         {system070::CommandChannel, 802}};
    for (const auto& [field, offset] : fields) EXPECT_EQ(field.Offset, offset);
    const std::pair<int, std::uint32_t> entries[] = {{0, 960},  {1, 976}, {2, 992},
                                                     {3, 1008}, {4, 928}, {5, 944}};
    for (const auto& [terminal, offset] : entries)
        EXPECT_EQ(AnalogEntryOffset070(terminal), offset);
    // A terminal outside 0 to 5 has no entry, so the optional is empty.
    EXPECT_FALSE(AnalogEntryOffset070(-1));
    EXPECT_FALSE(AnalogEntryOffset070(6));
}

TEST(Image070Table, RecordFields) {
    // Kind and the three flags after it take one byte each, from 68 to 71. Id at 0 and kind at 68
    // are the two item bytes the fuzz test changes.
    const std::pair<Field070, std::uint32_t> item[] = {{item070::Id, 0},
                                                       {item070::Name, 4},
                                                       {item070::Driver, 36},
                                                       {item070::Terminal, 40},
                                                       {item070::TerminalMode, 44},
                                                       {item070::BaudRate, 48},
                                                       {item070::Address, 52},
                                                       {item070::NormalInterval, 56},
                                                       {item070::AlarmInterval, 60},
                                                       {item070::WarmUp, 64},
                                                       {item070::Kind, 68},
                                                       {item070::PowerOne, 69},
                                                       {item070::IndependentLog, 70},
                                                       {item070::PowerTwo, 71}};
    for (const auto& [field, offset] : item) EXPECT_EQ(field.Offset, offset);
    EXPECT_EQ(item070::Name.Width, 32u);
    EXPECT_EQ(attribute070::Number.Offset, 0u);
    EXPECT_EQ(attribute070::Owner.Offset, 4u);
    EXPECT_EQ(attribute070::Value.Offset, 8u);
    // AlarmMode2 at 92 comes before AlarmMode1 at 93, and AlarmMode64 at 96 before AlarmMode8 at
    // 97; the table keeps these places, not the order of the names.
    const std::pair<Field070, std::uint32_t> output[] = {
        {output070::Id, 0},           {output070::Owner, 4},          {output070::Code, 8},
        {output070::TagName, 16},     {output070::Unit, 48},          {output070::Decimals, 64},
        {output070::AlarmDelay, 68},  {output070::LowLowLimit, 72},   {output070::LowLimit, 76},
        {output070::HighLimit, 80},   {output070::HighHighLimit, 84}, {output070::Hysteresis, 88},
        {output070::AlarmMode2, 92},  {output070::AlarmMode1, 93},    {output070::Logged, 94},
        {output070::Transponded, 95}, {output070::AlarmMode64, 96},   {output070::AlarmMode8, 97},
        {output070::Factor, 100},     {output070::Offset, 104}};
    for (const auto& [field, offset] : output) EXPECT_EQ(field.Offset, offset);
    EXPECT_EQ(output070::Code.Width, 8u);
    EXPECT_EQ(output070::TagName.Width, 32u);
    EXPECT_EQ(output070::Unit.Width, 16u);
}

}  // namespace
}  // namespace zel
