#pragma once
// A configuration image being built field by field for a simulated device: numbers in the
// device's byte order, zero-padded texts, and a loud failure (an exception) for a field that
// lies past the image or a text that does not fit its field.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zel::sim {

class ImageBytes {
public:
    // `size` bytes of `fill`.
    ImageBytes(std::size_t size, std::uint8_t fill, bool bigEndian);

    void Fill(std::size_t at, std::size_t count, std::uint8_t value);
    void Zero(std::size_t at, std::size_t count) { Fill(at, count, 0); }
    void U8(std::size_t at, int value);
    // The low 16 or 32 bits of `value` (so a negative one is stored as its two's complement).
    void U16(std::size_t at, std::int64_t value);
    void U32(std::size_t at, std::int64_t value);
    void F32(std::size_t at, float value);
    // A text of at most width - 1 characters, the rest of the field zero.
    void Text(std::size_t at, std::size_t width, const std::string& text);

    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    void Number(std::size_t at, std::size_t width, std::uint64_t value);
    void Check(std::size_t at, std::size_t count) const;

    std::vector<std::uint8_t> bytes_;
    bool bigEndian_;
};

}  // namespace zel::sim
