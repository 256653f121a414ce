/*
 * Converts between the system-information block and the "SYSINFO" parameter group with its
 * device-type text. Decoding reads the version bytes, device code, serial number and single-byte
 * production fields at fixed big-endian offsets into fifteen members. Encoding first checks the
 * block size, the device type and a non-zero serial number, then writes the same offsets. Both
 * directions walk the same two byte-member tables, so the group's member order and the block
 * layout stay in step. SystemInfoTargetMatches935xx decides whether a device may take a document's
 * block.
 */
#include "exchange/Zel935xxSystemInfo.h"

#include <algorithm>

#include "exchange/ImageFields.h"
#include "exchange/Zel935xxEncodings.h"

namespace zel {

namespace {

struct KnownCode {
    std::uint32_t code;
    const char* type;
};
// Each known device type has one code; any other code decodes to an empty type.
constexpr KnownCode kCodes[] = {{93547, "ZEL520"}, {93553, "ZEL93II"}, {93559, "ZEL93III"}};

// Layout: version at 0–1, SWB at 2, serial at 3–6, device code at 7–10, HWR and HWPN at 11–12,
// option board number at 13–16, then single bytes at 17–26, 27 bytes in all.
constexpr std::size_t kSerialOffset = 3;
constexpr std::size_t kOptionBoardNumberOffset = 13;
constexpr std::size_t kSerialDigits = 9;

// One-byte members and where they are, in the order of the group.
struct ByteMember {
    const char* id;
    std::size_t offset;
};
constexpr ByteMember kBytesAfterSerial[] = {{"SWB", 2}, {"HWR", 11}, {"HWPN", 12}};
constexpr ByteMember kBytesAfterBoard[] = {
    {"OBR", 17},    {"OBPN", 18},   {"PROD_D", 19}, {"PROD_M", 20},     {"PROD_Y", 21},
    {"TEST_D", 22}, {"TEST_M", 23}, {"TEST_Y", 24}, {"TEST_PLACE", 25}, {"TEST_BY", 26}};

// Zero-pads to nine digits: 12345 gives "000012345". Longer numbers stay as they are.
std::string PadSerial(std::uint32_t serial) {
    std::string text = std::to_string(serial);
    if (text.size() < kSerialDigits) text.insert(0, kSerialDigits - text.size(), '0');
    return text;
}

}  // namespace

std::optional<std::uint32_t> DeviceCode935xx(std::string_view deviceType) {
    for (const auto& known : kCodes)
        if (deviceType == known.type) return known.code;
    return std::nullopt;
}

std::string DeviceTypeOfCode935xx(std::uint32_t code) {
    for (const auto& known : kCodes)
        if (code == known.code) return known.type;
    return {};
}

bool DecodeSystemInfo935xx(std::span<const std::uint8_t> block, SystemInfoRead935xx& out) {
    if (block.size() < kSystemInfoDataSize935xx) return false;
    ImageReader r(block, ByteOrder::Big);
    SystemInfoRead935xx read;
    read.Major = r.U8(0);
    read.Minor = r.U8(1);
    read.DeviceType = DeviceTypeOfCode935xx(r.U32(kSystemInfoDeviceCodeOffset935xx));
    read.SerialNumber = r.U32(kSerialOffset);
    read.Group.Id = "SYSINFO";
    auto& members = read.Group.Members;
    members.push_back({"SN", PadSerial(read.SerialNumber), {}});
    for (const auto& m : kBytesAfterSerial) members.push_back({m.id, ByteText(r.U8(m.offset)), {}});
    members.push_back({"OBN", std::to_string(r.U32(kOptionBoardNumberOffset)), {}});
    for (const auto& m : kBytesAfterBoard) members.push_back({m.id, ByteText(r.U8(m.offset)), {}});
    // `out` is assigned only after every read has succeeded, so a failed decode leaves it
    // untouched.
    if (!r.Ok()) return false;
    out = std::move(read);
    return true;
}

SystemInfoEncode935xx EncodeSystemInfo935xx(std::span<std::uint8_t> block,
                                            std::string_view deviceType, int major, int minor,
                                            const ParamList& parameters) {
    // All checks come before the first write, so a refused encode leaves the block as it was.
    if (block.size() < kSystemInfoDataSize935xx) return SystemInfoEncode935xx::BlockTooShort;
    const auto code = DeviceCode935xx(deviceType);
    if (!code) return SystemInfoEncode935xx::UnknownDeviceType;
    // Without production data the write would erase the device's serial number.
    const ParamNode* group = GroupWithMembers(parameters, "SYSINFO");
    if (!group) return SystemInfoEncode935xx::NoSerialNumber;
    const ParamList& values = group->Members;
    const std::uint32_t serial = Low32FromText(GetValue(values, "SN"));
    if (serial == 0) return SystemInfoEncode935xx::NoSerialNumber;

    // Every byte after the data stays 0xFF; the data bytes are zeroed and then all written.
    std::fill(block.begin(), block.end(), std::uint8_t{0xFF});
    ImageWriter w(block, ByteOrder::Big);
    w.Fill(0, kSystemInfoDataSize935xx, 0);
    // Only the low 8 bits of the version are kept: 257 is written as 1.
    w.U8(0, static_cast<std::uint8_t>(major & 0xFF));
    w.U8(1, static_cast<std::uint8_t>(minor & 0xFF));
    w.U32(kSystemInfoDeviceCodeOffset935xx, *code);
    w.U32(kSerialOffset, serial);
    for (const auto& m : kBytesAfterSerial) w.U8(m.offset, ByteFromText(GetValue(values, m.id)));
    w.U32(kOptionBoardNumberOffset, Low32FromText(GetValue(values, "OBN")));
    for (const auto& m : kBytesAfterBoard) w.U8(m.offset, ByteFromText(GetValue(values, m.id)));
    return w.Ok() ? SystemInfoEncode935xx::Ok : SystemInfoEncode935xx::BlockTooShort;
}

bool SystemInfoTargetMatches935xx(std::string_view deviceType, int deviceMajor, int deviceMinor,
                                  std::string_view documentType, int documentMajor,
                                  int documentMinor) {
    // An empty type means the device reported no known code; such a device accepts any document
    // whatever its version.
    if (deviceType.empty()) return true;
    return deviceType == documentType && deviceMajor == documentMajor &&
           deviceMinor == documentMinor;
}

}  // namespace zel
