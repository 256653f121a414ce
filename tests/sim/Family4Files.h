#pragma once
// The two byte images a ZEL70/ZEL62 keeps, as the simulator holds them: the information file
// (type number, versions and production data) and the configuration image.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zel::sim {

inline constexpr std::uint32_t kZel70TypeNumber = 107;
inline constexpr std::uint32_t kZel62TypeNumber = 1062;
inline constexpr std::size_t kFamily4ImageSize = 11276;
inline constexpr std::size_t kFamily4InfoSize = 256;

// Little-endian 32-bit numbers inside an image; reads past the end give 0, writes past it are
// dropped.
std::uint32_t Le32At(std::span<const std::uint8_t> bytes, std::size_t at);
void PutLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value);

// An information file: type number at byte 0, major and minor version at 16 and 20, a serial
// number, production and test data, hardware bits with the option board fitted.
std::vector<std::uint8_t> Family4InfoFile(std::uint32_t typeNumber, std::uint32_t major,
                                          std::uint32_t minor);

// A configuration image holding nothing: the header (type number, major, minor), then zeros.
std::vector<std::uint8_t> Family4EmptyImage(std::uint32_t typeNumber, std::uint32_t major,
                                            std::uint32_t minor);

// The codes of the used output records of a configuration image, in record order.
std::vector<std::string> Family4ImageCodes(std::span<const std::uint8_t> image);

}  // namespace zel::sim
