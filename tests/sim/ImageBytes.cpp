#include "tests/sim/ImageBytes.h"

#include <bit>
#include <stdexcept>

namespace zel::sim {

// Holds the image bytes and writes each field after a bounds check, in the big- or little-endian
// order fixed at construction.
ImageBytes::ImageBytes(std::size_t size, std::uint8_t fill, bool bigEndian)
    : bytes_(size, fill), bigEndian_(bigEndian) {}

void ImageBytes::Check(std::size_t at, std::size_t count) const {
    // Tested so that at + count is never computed: `at` is checked first, then `count` against the
    // room left.
    if (at > bytes_.size() || count > bytes_.size() - at)
        throw std::logic_error("field past the image at " + std::to_string(at));
}

void ImageBytes::Fill(std::size_t at, std::size_t count, std::uint8_t value) {
    Check(at, count);
    for (std::size_t i = 0; i < count; ++i) bytes_[at + i] = value;
}

void ImageBytes::U8(std::size_t at, int value) { Number(at, 1, static_cast<std::uint64_t>(value)); }

void ImageBytes::U16(std::size_t at, std::int64_t value) {
    Number(at, 2, static_cast<std::uint64_t>(value));
}

void ImageBytes::U32(std::size_t at, std::int64_t value) {
    Number(at, 4, static_cast<std::uint64_t>(value));
}

void ImageBytes::F32(std::size_t at, float value) {
    Number(at, 4, std::bit_cast<std::uint32_t>(value));
}

void ImageBytes::Number(std::size_t at, std::size_t width, std::uint64_t value) {
    Check(at, width);
    for (std::size_t i = 0; i < width; ++i) {
        // Index of the value byte stored at position i: with 0x1234 in two bytes, big-endian
        // stores 12 34 and little-endian 34 12.
        const std::size_t byte = bigEndian_ ? width - 1 - i : i;
        bytes_[at + i] = static_cast<std::uint8_t>(value >> (8 * byte));
    }
}

void ImageBytes::Text(std::size_t at, std::size_t width, const std::string& text) {
    // At least one zero byte must follow the text, so a text as long as the field throws.
    if (text.size() >= width) throw std::logic_error("text too long for its field: " + text);
    Zero(at, width);
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes_[at + i] = static_cast<std::uint8_t>(text[i]);
}

}  // namespace zel::sim
