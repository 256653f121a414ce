/*
 * Holds the tables of the family 4 images and reads or writes one typed field of an image. The
 * information rows, system rows, moment members and alarm-mode flags are constexpr arrays, handed
 * out as spans so that callers cannot change them. Each accessor works on the bytes at base plus
 * the field's offset through ImageReader or ImageWriter. The writers clamp integers and reals to
 * what the field can hold. LayoutFits070 is the check that an image's section offsets lie inside
 * its size before any section is addressed.
 */
#include "exchange/Zel070Image.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "exchange/ImageFields.h"
#include "model/ZelAlarm.h"

namespace zel {

namespace {

using E = SystemEncoding070;

// Offsets count from byte 0 of the 92-byte information image. The last field, HWR at 88 with 4
// bytes, ends exactly at 92. The row order is the order in which the SYSINFO members are created.
constexpr InfoRow070 kInfoRows[] = {
    {"SN", I32At(8), InfoEncoding070::Signed},
    {"SWB", I32At(24), InfoEncoding070::Signed},
    {"MT", I32At(4), InfoEncoding070::Signed},
    {"HWR", I32At(88), InfoEncoding070::Signed},
    {"PROD_DATE", U32At(28), InfoEncoding070::Date},
    {"TEST_DATE", U32At(32), InfoEncoding070::Date},
    {"TEST_PLACE", TextAt(36, 16), InfoEncoding070::Text},
    {"TEST_BY", TextAt(52, 36), InfoEncoding070::Text},
};

// Offsets count from SystemOffset and all stay inside the 1024-byte section: the highest,
// ALARM_SENDING at 912, ends at 916. FindSystemRow070 returns the first row whose path matches, so
// each path must appear once.
constexpr SystemRow070 kSystemRows[] = {
    {"SYSCFG/TZ", I32At(36), E::QuarterHours},
    {"SYSCFG/SUMMER_TIME", I32At(40), E::Integer},
    {"SYSCFG/MODEM_ALWAYS_ON", FlagAt(800), E::Flag},
    {"SYSCFG/CONTINUOUS_ALARM_SAMPLING", FlagAt(804), E::Flag},
    {"SYSCFG/USE_MODULE_POWER_AS_ALARM_OUTPUT", FlagAt(806), E::Flag},
    {"SYSCFG/DAILY_START_TIME", I32At(896), E::Integer},
    {"SYSCFG/DAILY_END_TIME", I32At(900), E::Integer},
    {"SYSCFG/TIME_STAMP_ROUND_DOWN", I32At(904), E::Integer},

    {"DEPLOYMENT", U32At(32), E::Moment},

    {"COMMSET/NAP/ACCPNT", TextAt(108, 48), E::Text},
    {"COMMSET/NAP/USER", TextAt(156, 32), E::Text},
    {"COMMSET/NAP/PSWRD", TextAt(188, 32), E::Text},
    {"COMMSET/NAP/CHAP_AUTH", FlagAt(807), E::Flag},

    {"COMMSET/EMAIL_DATA/SRVR", TextAt(220, 48), E::Text},
    {"COMMSET/EMAIL_DATA/PORT", I32At(268), E::OptionalInteger},
    {"COMMSET/EMAIL_DATA/USER", TextAt(272, 32), E::Text},
    {"COMMSET/EMAIL_DATA/PSWRD", TextAt(304, 32), E::Text},
    {"COMMSET/EMAIL_DATA/FROM", TextAt(336, 48), E::Text},
    {"COMMSET/EMAIL_DATA/TO", TextAt(384, 48), E::Text},
    {"COMMSET/EMAIL_DATA/SUBJECT", TextAt(432, 32), E::Text},

    {"COMMSET/FTP_DATA/SRVR", TextAt(464, 48), E::Text},
    {"COMMSET/FTP_DATA/PORT", I32At(512), E::OptionalInteger},
    {"COMMSET/FTP_DATA/MODE", FlagAt(805), E::Flag},
    {"COMMSET/FTP_DATA/USER", TextAt(516, 32), E::Text},
    {"COMMSET/FTP_DATA/PSWRD", TextAt(548, 32), E::Text},

    {"COMMSET/TCP_DATA/SRVR", TextAt(580, 48), E::Text},
    {"COMMSET/TCP_DATA/PORT", I32At(628), E::OptionalInteger},
    {"COMMSET/TCP_DATA/USER", TextAt(632, 32), E::Text},
    {"COMMSET/TCP_DATA/PSWRD", TextAt(664, 32), E::Text},

    {"COMMSET/DTU_DATA/SRVR", TextAt(808, 48), E::Text},
    {"COMMSET/DTU_DATA/PORT", I32At(856), E::OptionalInteger},
    {"COMMSET/DTU_DATA/CLIENT", TextAt(860, 16), E::Text},
    {"COMMSET/DTU_DATA/ESCAPE", TextAt(876, 8), E::Text},
    {"COMMSET/DTU_DATA/TLR", TextAt(884, 8), E::Text},

    {"COMMSET/DIALIN/AUT", FlagAt(801), E::Flag},
    {"COMMSET/DIALIN/USER", TextAt(76, 16), E::Text},
    {"COMMSET/DIALIN/PSWRD", TextAt(92, 16), E::Text},

    {"COMMSET/ALARM/OUTPUT_ON_ALARM", FlagAt(803), E::Flag},
    {"COMMSET/ALARM/ALARM_SENDING", I32At(912), E::Integer, 3},
    {"COMMSET/ALARM/SYS_ALARMS", FlagAt(798), E::Flag},
    {"COMMSET/ALARM/DATA_ALARMS", FlagAt(799), E::Flag},
    {"COMMSET/ALARM/ALARMNBR1", TextAt(752, 16), E::Text},
    {"COMMSET/ALARM/ALARMNBR2", TextAt(768, 16), E::Text},

    {"TIMESYNC/NTP", FlagAt(797), E::Flag},
    {"TIMESYNC/SRVR", TextAt(700, 48), E::Text},
    {"TIMESYNC/PORT", I32At(748), E::OptionalInteger},
    {"TIMESYNC/NTPTIME", I32At(696), E::SyncInterval},
};

// The writer uses these when a deployment member is missing or is no number, which gives
// 2000/01/01 00:00.
constexpr MomentMember070 kMomentMembers[] = {
    {"DEP_Y", 2000}, {"DEP_M", 1}, {"DEP_D", 1}, {"DEP_H", 0}, {"DEP_MIN", 0}};

// Each alarm bit is paired with the output-record flag byte that stores it.
constexpr AlarmModeFlag070 kAlarmModeFlags[] = {{kAlarmSms, output070::AlarmMode2},
                                                {kAlarmEventLog, output070::AlarmMode1},
                                                {kAlarmLow, output070::AlarmMode64},
                                                {kAlarmHigh, output070::AlarmMode8}};

// Each analog entry holds four fields in 13 bytes and is spaced 16 bytes apart.
constexpr std::uint32_t kAnalogEntrySize = 16;
// With base 960, terminal 3 starts at 1008 and ends at 1024, which is the end of the system
// section.
constexpr std::uint32_t kLowAnalogEntries = 960;   // terminals 0 to 3
// Terminal 4 starts at 864 + 64 = 928 and terminal 5 at 944, so the high block ends at 960, where
// terminal 0 begins.
constexpr std::uint32_t kHighAnalogEntries = 864;  // terminals 4 and 5, counted from terminal 0

// The end is summed in 64 bits so that a large start cannot wrap around. A section must also begin
// after the 12-byte header. For example, start 12 with size 1024 in an image of 1000 bytes fails.
bool SectionFits(std::uint32_t start, std::uint64_t size, std::uint32_t imageSize) {
    return start >= kHeaderSize070 && std::uint64_t{start} + size <= imageSize;
}

}  // namespace

// An ImageSize of 0 fails before any section is tested. Each section is tested on its own. The
// standard layout starts its sections at 12, 1036, 2572 and 3596 and has an image size of 11276.
bool LayoutFits070(const ImageLayout070& l) {
    return l.ImageSize != 0 && SectionFits(l.SystemOffset, kSystemSectionSize070, l.ImageSize) &&
           SectionFits(l.ItemOffset, std::uint64_t{kItemRecordSize070} * kItemRecords070,
                       l.ImageSize) &&
           SectionFits(l.AttributeOffset,
                       std::uint64_t{kAttributeRecordSize070} * kAttributeRecords070,
                       l.ImageSize) &&
           SectionFits(l.OutputOffset, std::uint64_t{kOutputRecordSize070} * kOutputRecords070,
                       l.ImageSize);
}

std::span<const InfoRow070> InfoRows070() { return kInfoRows; }

std::span<const SystemRow070> SystemRows070() { return kSystemRows; }

// This is a linear search over about fifty rows. An unknown path gives nullptr.
const SystemRow070* FindSystemRow070(std::string_view path) {
    for (const SystemRow070& row : kSystemRows)
        if (path == row.Path) return &row;
    return nullptr;
}

std::span<const MomentMember070> MomentMembers070() { return kMomentMembers; }

// Terminal 2 gives 960 + 32 = 992 and terminal 5 gives 864 + 80 = 944. A negative terminal, or any
// terminal from 6 up, gives none.
std::optional<std::uint32_t> AnalogEntryOffset070(int terminal) {
    if (terminal >= 0 && terminal <= 3)
        return kLowAnalogEntries + kAnalogEntrySize * static_cast<std::uint32_t>(terminal);
    if (terminal == 4 || terminal == 5)
        return kHighAnalogEntries + kAnalogEntrySize * static_cast<std::uint32_t>(terminal);
    return std::nullopt;
}

std::span<const AlarmModeFlag070> AlarmModeFlags070() { return kAlarmModeFlags; }

// U32 is widened without sign, so values above 2^31 stay positive in the 64-bit result. F32 and
// Text fields have no integer reading and fall through to 0.
std::int64_t GetInteger070(ImageReader& in, std::size_t base, const Field070& field) {
    const std::size_t at = base + field.Offset;
    switch (field.Type) {
        case FieldType070::U8:
        case FieldType070::Flag:
            return in.U8(at);
        case FieldType070::I16:
            return in.I16(at);
        case FieldType070::I32:
            return in.I32(at);
        case FieldType070::U32:
            return in.U32(at);
        case FieldType070::F32:
        case FieldType070::Text:
            break;
    }
    return 0;
}

float GetReal070(ImageReader& in, std::size_t base, const Field070& field) {
    return in.F32(base + field.Offset);
}

std::string GetText070(ImageReader& in, std::size_t base, const Field070& field) {
    return in.Text(base + field.Offset, field.Width);
}

// The value is clamped to the field's range before the narrowing cast, so the stored bits never
// wrap. For example, U8 turns 300 into 255 and -5 into 0, and I16 turns 40000 into 32767. A Text
// field is left untouched.
void PutInteger070(ImageWriter& out, std::size_t base, const Field070& field, std::int64_t value) {
    const std::size_t at = base + field.Offset;
    auto clamp = [value](auto low, auto high) {
        return std::clamp<std::int64_t>(value, low, high);
    };
    switch (field.Type) {
        case FieldType070::U8:
            out.U8(at, static_cast<std::uint8_t>(clamp(0, 0xFF)));
            return;
        case FieldType070::Flag:
            out.U8(at, value != 0 ? 1 : 0);
            return;
        case FieldType070::I16:
            out.I16(at, static_cast<std::int16_t>(clamp(std::numeric_limits<std::int16_t>::min(),
                                                        std::numeric_limits<std::int16_t>::max())));
            return;
        case FieldType070::I32:
            out.I32(at, static_cast<std::int32_t>(clamp(std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max())));
            return;
        case FieldType070::U32:
            out.U32(at, static_cast<std::uint32_t>(clamp(0, 0xFFFFFFFFLL)));
            return;
        case FieldType070::F32:
            out.F32(at, static_cast<float>(value));
            return;
        case FieldType070::Text:
            return;
    }
}

// A value beyond the float range, such as 1e40 or infinity, is stored as the largest finite float
// with its sign. NaN skips the clamp and is converted as it is.
void PutReal070(ImageWriter& out, std::size_t base, const Field070& field, double value) {
    // Beyond the float range the conversion would be undefined.
    constexpr double kLimit = std::numeric_limits<float>::max();
    if (!std::isnan(value)) value = std::clamp(value, -kLimit, kLimit);
    out.F32(base + field.Offset, static_cast<float>(value));
}

// The field's Width limits the bytes the writer may use at the offset.
void PutText070(ImageWriter& out, std::size_t base, const Field070& field, std::string_view utf8) {
    out.Text(base + field.Offset, field.Width, utf8);
}

}  // namespace zel
