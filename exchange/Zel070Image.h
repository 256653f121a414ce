#pragma once
// The family 4 ("ZEL70", "ZEL62") images: the information image a device describes itself
// with, and the configuration image (header, system section, item, attribute and output
// records), little-endian. One table per section, shared by the reader, the writer and the
// tests' image builder, so that no offset is written down twice.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "link/Zel070Frames.h"

namespace zel {

class ImageReader;
class ImageWriter;

// Where the sections of a configuration image start, and how long the image is. The link of
// the family holds these values; an ImageSize of 0 means the link has none.
struct ImageLayout070 {
    std::uint32_t SystemOffset = 0;
    std::uint32_t ItemOffset = 0;
    std::uint32_t AttributeOffset = 0;
    std::uint32_t OutputOffset = 0;
    std::uint32_t ImageSize = 0;

    bool operator==(const ImageLayout070&) const = default;
};

inline constexpr std::uint32_t kHeaderSize070 = 12;
inline constexpr std::uint32_t kSystemSectionSize070 = 1024;
inline constexpr int kItemRecords070 = 16;
inline constexpr std::uint32_t kItemRecordSize070 = 96;
inline constexpr int kAttributeRecords070 = 64;
inline constexpr std::uint32_t kAttributeRecordSize070 = 16;
inline constexpr int kOutputRecords070 = 64;
inline constexpr std::uint32_t kOutputRecordSize070 = 120;
inline constexpr std::size_t kInfoImageSize070 = 92;

// The layout every family 4 device uses: each section right after the one before.
inline constexpr ImageLayout070 kStandardLayout070{
    kHeaderSize070, kHeaderSize070 + kSystemSectionSize070,
    kHeaderSize070 + kSystemSectionSize070 + kItemRecords070* kItemRecordSize070,
    kHeaderSize070 + kSystemSectionSize070 + kItemRecords070* kItemRecordSize070 +
        kAttributeRecords070* kAttributeRecordSize070,
    kHeaderSize070 + kSystemSectionSize070 + kItemRecords070* kItemRecordSize070 +
        kAttributeRecords070* kAttributeRecordSize070 + kOutputRecords070* kOutputRecordSize070};

// Whether every section of the layout lies inside its image (false for an ImageSize of 0).
bool LayoutFits070(const ImageLayout070& layout);

// The type tags of the header and the information image, and the device types they name:
// link/Zel070Frames.h, where the link reads the same information file.

// --- Fields ---

// How the bytes of a field hold its value. A flag is one byte the writer sets to 0 or 1.
enum class FieldType070 : std::uint8_t { U8, Flag, I16, I32, U32, F32, Text };

struct Field070 {
    std::uint32_t Offset;  // from the start of the section or record
    FieldType070 Type;
    std::uint32_t Width;  // bytes
};

// Fields at `base` + the field's offset. Integers of every width read as one signed 64-bit
// value; written, they clamp to what the field holds (a flag stores 1 for any non-zero value).
std::int64_t GetInteger070(ImageReader& in, std::size_t base, const Field070& field);
float GetReal070(ImageReader& in, std::size_t base, const Field070& field);
std::string GetText070(ImageReader& in, std::size_t base, const Field070& field);
void PutInteger070(ImageWriter& out, std::size_t base, const Field070& field, std::int64_t value);
void PutReal070(ImageWriter& out, std::size_t base, const Field070& field, double value);
void PutText070(ImageWriter& out, std::size_t base, const Field070& field, std::string_view utf8);

constexpr Field070 U8At(std::uint32_t offset) { return {offset, FieldType070::U8, 1}; }
constexpr Field070 FlagAt(std::uint32_t offset) { return {offset, FieldType070::Flag, 1}; }
constexpr Field070 I16At(std::uint32_t offset) { return {offset, FieldType070::I16, 2}; }
constexpr Field070 I32At(std::uint32_t offset) { return {offset, FieldType070::I32, 4}; }
constexpr Field070 U32At(std::uint32_t offset) { return {offset, FieldType070::U32, 4}; }
constexpr Field070 F32At(std::uint32_t offset) { return {offset, FieldType070::F32, 4}; }
constexpr Field070 TextAt(std::uint32_t offset, std::uint32_t width) {
    return {offset, FieldType070::Text, width};
}

// The information image (from byte 0).
namespace info070 {
inline constexpr Field070 TypeTag = U32At(kInfoTypeTagOffset070);
inline constexpr Field070 Major = U32At(kInfoMajorOffset070);
inline constexpr Field070 Minor = U32At(kInfoMinorOffset070);
}  // namespace info070

// How an information-image field becomes a member of "SYSINFO".
enum class InfoEncoding070 : std::uint8_t {
    Signed,  // the 32 bits as a signed decimal
    Date,    // a UTC moment in seconds since 1970, as "YYYY/MM/DD"
    Text,
};

struct InfoRow070 {
    const char* Id;  // member of "SYSINFO"
    Field070 Field;
    InfoEncoding070 Encoding;
};

// The members of "SYSINFO", in the order the reader creates them.
std::span<const InfoRow070> InfoRows070();
// The one byte of "HWR" whose bit 3 says option board "9" is fitted.
inline constexpr std::size_t kOptionBoardByte070 = 88;
inline constexpr std::uint8_t kOptionBoardBit070 = 8;

// The configuration image header (from byte 0).
namespace header070 {
inline constexpr Field070 TypeTag = U32At(0);
inline constexpr Field070 Major = U32At(4);
inline constexpr Field070 Minor = U32At(8);
}  // namespace header070

// Fields of the system section that carry no parameter of the document (from SystemOffset).
namespace system070 {
inline constexpr Field070 Name = TextAt(0, 32);               // the document's name
inline constexpr Field070 NextItemId = I32At(52);             // one more than the highest id
inline constexpr Field070 ItemCount = I32At(56);              // used item records
inline constexpr Field070 AttributeCount = I32At(60);         // used attribute records
inline constexpr Field070 OutputCount = I32At(64);            // used output records
inline constexpr Field070 LogInterval = I32At(68);            // "LOG" data output, quarters
inline constexpr Field070 AlarmLogInterval = I32At(72);       // 0 when equal to the above
inline constexpr Field070 CommandInterval = I32At(784);       // "CMD" data output, quarters
inline constexpr Field070 WakeTime = I32At(788);              // quarters; minutes in the document
inline constexpr Field070 CheckTime = I32At(792);             // quarters; seconds in the document
inline constexpr Field070 CommandChannel = FlagAt(802);       // a "CMD" data output exists
inline constexpr std::int32_t kSyncInterval = 345600;         // 24 hours in quarter seconds
inline constexpr const char* kSyncIntervalText = "24:00:00";  // how the document shows it
}  // namespace system070

// How a system-section field becomes a parameter of the document's groups.
enum class SystemEncoding070 : std::uint8_t {
    Text,
    Integer,          // i32 as a decimal; the writer takes Default for a value that is no number
    OptionalInteger,  // the same, but the reader creates no parameter for a 0
    Flag,             // the byte in decimal; the writer stores 1 for a non-zero number
    QuarterHours,     // i32 quarter hours shown as hours (the time zone)
    SyncInterval,     // read as the fixed "24:00:00", written as the fixed 24 hours
    Moment,           // u32 seconds since 1970 as the five members of the group, UTC
};

struct SystemRow070 {
    // The parameter: "SYSCFG/TZ" is "TZ" among the members of the top-level "SYSCFG". For a
    // Moment the path names the group whose five members it fills.
    const char* Path;
    Field070 Field;
    SystemEncoding070 Encoding;
    std::int32_t Default = 0;  // the writer's value for an integer that is empty or no number
};

// Every parameter of the system section, in the order the reader appends them: the groups
// "SYSCFG", "DEPLOYMENT", "COMMSET" (with "NAP", "EMAIL_DATA", "FTP_DATA", "TCP_DATA",
// "DTU_DATA", "DIALIN", "ALARM") and "TIMESYNC", each group's members in their order.
std::span<const SystemRow070> SystemRows070();
const SystemRow070* FindSystemRow070(std::string_view path);

// The members of a Moment group, in order, and the writer's defaults for them.
struct MomentMember070 {
    const char* Id;
    int Default;
};
std::span<const MomentMember070> MomentMembers070();

// The analog-input entry of a terminal (from SystemOffset): terminals 0 to 3 at 960 + 16 t,
// 4 and 5 at 864 + 16 t; none for any other terminal.
std::optional<std::uint32_t> AnalogEntryOffset070(int terminal);
namespace analog070 {
inline constexpr Field070 MinRange = F32At(0);
inline constexpr Field070 MaxRange = F32At(4);
inline constexpr Field070 InitialValue = F32At(8);
inline constexpr Field070 AutoCalibration = FlagAt(12);
}  // namespace analog070

// An item record (a sensor or a data output), from ItemOffset + 96 r.
namespace item070 {
inline constexpr Field070 Id = I32At(0);
inline constexpr Field070 Name = TextAt(4, 32);
inline constexpr Field070 Driver = I32At(36);
inline constexpr Field070 Terminal = I32At(40);  // -1 for a sensor without input
inline constexpr Field070 TerminalMode = I32At(44);
inline constexpr Field070 BaudRate = I32At(48);  // the rate in bit/s
inline constexpr Field070 Address = I32At(52);   // SDI-12: the address character's code
inline constexpr Field070 NormalInterval = I32At(56);
inline constexpr Field070 AlarmInterval = I32At(60);  // 0 when equal to the normal interval
inline constexpr Field070 WarmUp = I32At(64);
inline constexpr Field070 Kind = U8At(68);  // 1 sensor, 0 data output
inline constexpr Field070 PowerOne = FlagAt(69);
inline constexpr Field070 IndependentLog = FlagAt(70);
inline constexpr Field070 PowerTwo = FlagAt(71);
inline constexpr std::uint8_t kSensor = 1;
inline constexpr std::uint8_t kDataOutput = 0;
inline constexpr std::int32_t kSdi12Mode = 4;
}  // namespace item070

// An attribute record (one numbered parameter), from AttributeOffset + 16 r.
namespace attribute070 {
inline constexpr Field070 Number = I32At(0);  // parameter id minus 1
inline constexpr Field070 Owner = I32At(4);   // identifier of the item record
inline constexpr Field070 Value = I32At(8);
}  // namespace attribute070

// An output record (a measured tag of a sensor), from OutputOffset + 120 r.
namespace output070 {
inline constexpr Field070 Id = I32At(0);
inline constexpr Field070 Owner = I32At(4);
inline constexpr Field070 Code = TextAt(8, 8);
inline constexpr Field070 TagName = TextAt(16, 32);
inline constexpr Field070 Unit = TextAt(48, 16);
inline constexpr Field070 Decimals = I16At(64);
inline constexpr Field070 AlarmDelay = I16At(68);
inline constexpr Field070 LowLowLimit = F32At(72);
inline constexpr Field070 LowLimit = F32At(76);
inline constexpr Field070 HighLimit = F32At(80);
inline constexpr Field070 HighHighLimit = F32At(84);
inline constexpr Field070 Hysteresis = F32At(88);
inline constexpr Field070 AlarmMode2 = FlagAt(92);
inline constexpr Field070 AlarmMode1 = FlagAt(93);
inline constexpr Field070 Logged = FlagAt(94);       // an input of the "LOG" data output
inline constexpr Field070 Transponded = FlagAt(95);  // an input of the transponder
inline constexpr Field070 AlarmMode64 = FlagAt(96);
inline constexpr Field070 AlarmMode8 = FlagAt(97);
inline constexpr Field070 Factor = F32At(100);  // 0 stands for 1
inline constexpr Field070 Offset = F32At(104);
}  // namespace output070

// The alarm-mode bits the output record keeps, with their flags.
struct AlarmModeFlag070 {
    std::int32_t Bit;
    Field070 Flag;
};
std::span<const AlarmModeFlag070> AlarmModeFlags070();

}  // namespace zel
