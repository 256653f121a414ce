#pragma once
// The family 1 system-information block (block 0 of the device's system information):
// firmware version, device code and production data, shown in the document as the parameter
// group "SYSINFO". Numbers in the block are big-endian.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "exchange/ParamTree.h"

namespace zel {

inline constexpr std::size_t kSystemInfoBlockSize935xx = 512;
// Bytes the block carries data in; the rest is written as 0xFF.
inline constexpr std::size_t kSystemInfoDataSize935xx = 27;
inline constexpr std::size_t kSystemInfoDeviceCodeOffset935xx = 7;

// Device codes of the block and the device-type keys they stand for.
std::optional<std::uint32_t> DeviceCode935xx(std::string_view deviceType);
// Empty for an unknown code (a blank device).
std::string DeviceTypeOfCode935xx(std::uint32_t code);

struct SystemInfoRead935xx {
    int Major = 0;
    int Minor = 0;
    std::string DeviceType;  // from the device code; empty when unknown
    std::uint32_t SerialNumber = 0;
    ParamNode Group;  // "SYSINFO" with its fifteen members
};

// False when the block is shorter than its data.
bool DecodeSystemInfo935xx(std::span<const std::uint8_t> block, SystemInfoRead935xx& out);

enum class SystemInfoEncode935xx {
    Ok,
    NoSerialNumber,  // no "SYSINFO" group with members, or a serial number whose low 32 bits are 0
    UnknownDeviceType,
    BlockTooShort,
};

// Fills `block` (at least the data bytes; everything after them 0xFF) from the document's
// device type, version and parameter list. Nothing is to be sent unless the result is Ok.
SystemInfoEncode935xx EncodeSystemInfo935xx(std::span<std::uint8_t> block,
                                            std::string_view deviceType, int major, int minor,
                                            const ParamList& parameters);

// Whether a device that reported `deviceType` (empty: no known code) and a version may take the
// system information of a document: a blank device always may, a known one only when type and
// version are the document's.
bool SystemInfoTargetMatches935xx(std::string_view deviceType, int deviceMajor, int deviceMinor,
                                  std::string_view documentType, int documentMajor,
                                  int documentMinor);

}  // namespace zel
