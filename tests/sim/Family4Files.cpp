/*
 * Low-level helpers for family 4 files: little-endian 32-bit reads and writes on byte buffers, a
 * fixed information file and an empty image built with them, and a scan of the image's output
 * records for their codes. Reads and writes stay within the buffer instead of throwing: Le32At
 * gives 0 and PutLe32 drops bytes past the end.
 */
#include "tests/sim/Family4Files.h"

#include <algorithm>

namespace zel::sim {

namespace {

// Offsets inside the configuration image.
constexpr std::size_t kSystemSection = 12;
// The count of used outputs sits 64 bytes into the system section, at offset 76.
constexpr std::size_t kUsedOutputs = kSystemSection + 64;
constexpr std::size_t kOutputSection = 3596;
constexpr std::size_t kOutputRecord = 120;
constexpr std::size_t kOutputCode = 8;
constexpr std::size_t kCodeWidth = 8;
constexpr std::uint32_t kMaxOutputs = 64;

void PutText(std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t width,
             const std::string& text) {
    // At most width - 1 bytes are copied, so the field's last byte keeps its prior value (zero in
    // a fresh buffer) and a 16-byte field holds 15 characters.
    const std::size_t count = std::min(text.size(), width - 1);
    std::copy_n(text.begin(), count, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::uint32_t Le32At(std::span<const std::uint8_t> bytes, std::size_t at) {
    // The first test keeps size - at from wrapping when at lies past the end; together the two
    // tests give 0 whenever fewer than four bytes remain.
    if (at > bytes.size() || bytes.size() - at < 4) return 0;
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
           std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

void PutLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    // Writes the low byte first and stops at the end, so a value placed at size - 2 keeps only its
    // two low bytes.
    for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<std::uint8_t> Family4InfoFile(std::uint32_t typeNumber, std::uint32_t major,
                                          std::uint32_t minor) {
    // The buffer is zero-filled so that unwritten fields and text terminators read as zero.
    std::vector<std::uint8_t> info(kFamily4InfoSize, 0);
    PutLe32(info, 0, typeNumber);
    PutLe32(info, 4, 3);     // "MT"
    PutLe32(info, 8, 4711);  // serial number
    PutLe32(info, 16, major);
    PutLe32(info, 20, minor);
    PutLe32(info, 24, 2);           // "SWB"
    PutLe32(info, 28, 1515974400);  // produced 2018-01-15
    PutLe32(info, 32, 1516060800);  // tested 2018-01-16
    PutText(info, 36, 16, "Bench 2");
    PutText(info, 52, 36, "Quality lab");
    PutLe32(info, 88, 12);  // hardware bits; 8: option board "9" fitted
    return info;
}

std::vector<std::uint8_t> Family4EmptyImage(std::uint32_t typeNumber, std::uint32_t major,
                                            std::uint32_t minor) {
    std::vector<std::uint8_t> image(kFamily4ImageSize, 0);
    PutLe32(image, 0, typeNumber);
    PutLe32(image, 4, major);
    PutLe32(image, 8, minor);
    return image;
}

std::vector<std::string> Family4ImageCodes(std::span<const std::uint8_t> image) {
    std::vector<std::string> codes;
    // The count is clamped to 64 so a corrupt value cannot run the loop past the table; the break
    // below also stops at a short image.
    const std::uint32_t used = std::min(Le32At(image, kUsedOutputs), kMaxOutputs);
    for (std::uint32_t i = 0; i < used; ++i) {
        const std::size_t at = kOutputSection + i * kOutputRecord + kOutputCode;
        if (at + kCodeWidth > image.size()) break;
        const auto* field = image.data() + at;
        const auto* end = std::find(field, field + kCodeWidth, std::uint8_t{0});
        // A code runs to its first zero byte or the full 8 bytes, and empty codes are skipped, so
        // the result can be shorter than the used count.
        if (end != field) codes.emplace_back(field, end);
    }
    return codes;
}

}  // namespace zel::sim
