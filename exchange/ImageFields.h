#pragma once
// Bounds-checked access to the fields of a device image. Reading never changes the buffer and
// byte order is applied while a field is read or written, never by turning bytes around in
// place: records may share bytes, and an in-place reversal would turn them twice.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zel {

enum class ByteOrder { Little, Big };

inline ByteOrder ImageByteOrder(bool bigEndian) {
    return bigEndian ? ByteOrder::Big : ByteOrder::Little;
}

// True when `count` bytes at `offset` lie inside a buffer of `size` bytes.
inline bool FieldFits(std::size_t size, std::size_t offset, std::size_t count) {
    return offset <= size && count <= size - offset;
}

// Single fields. A read outside the buffer gives no value; a write outside it changes nothing
// and gives false.
std::optional<std::uint8_t> ReadU8(std::span<const std::uint8_t> bytes, std::size_t offset);
std::optional<std::int8_t> ReadI8(std::span<const std::uint8_t> bytes, std::size_t offset);
std::optional<std::uint16_t> ReadU16(std::span<const std::uint8_t> bytes, std::size_t offset,
                                     ByteOrder order);
std::optional<std::int16_t> ReadI16(std::span<const std::uint8_t> bytes, std::size_t offset,
                                    ByteOrder order);
std::optional<std::uint32_t> ReadU32(std::span<const std::uint8_t> bytes, std::size_t offset,
                                     ByteOrder order);
std::optional<std::int32_t> ReadI32(std::span<const std::uint8_t> bytes, std::size_t offset,
                                    ByteOrder order);
std::optional<float> ReadF32(std::span<const std::uint8_t> bytes, std::size_t offset,
                             ByteOrder order);

bool WriteU8(std::span<std::uint8_t> bytes, std::size_t offset, std::uint8_t value);
bool WriteI8(std::span<std::uint8_t> bytes, std::size_t offset, std::int8_t value);
bool WriteU16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value,
              ByteOrder order);
bool WriteI16(std::span<std::uint8_t> bytes, std::size_t offset, std::int16_t value,
              ByteOrder order);
bool WriteU32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value,
              ByteOrder order);
bool WriteI32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value,
              ByteOrder order);
bool WriteF32(std::span<std::uint8_t> bytes, std::size_t offset, float value, ByteOrder order);

// Sets `count` bytes at `offset` to `value`; nothing when the range does not fit.
bool FillBytes(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t count,
               std::uint8_t value);

// Fixed-width device texts. A field of `width` bytes holds at most width - 1 Windows-1252
// characters and a zero byte. Reading takes the bytes up to the first zero, never past the
// field, and gives UTF-8; writing zero-fills the field and stores the text converted to
// Windows-1252 and cut to width - 1 device bytes.
std::optional<std::string> ReadDeviceText(std::span<const std::uint8_t> bytes, std::size_t offset,
                                          std::size_t width);
bool WriteDeviceText(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t width,
                     std::string_view utf8);

// The device bytes WriteDeviceText stores for a field of `width` bytes (zero byte not
// included). Each character is one device byte, so the cut never splits a character.
std::string ToDeviceText(std::string_view utf8, std::size_t width);

// Reads many fields of one image in one byte order. A field outside the image reads as 0 (or
// the empty text) and marks the reader failed, so a codec checks Ok() once at the end.
class ImageReader {
public:
    ImageReader(std::span<const std::uint8_t> bytes, ByteOrder order)
        : bytes_(bytes), order_(order) {}

    std::uint8_t U8(std::size_t offset);
    std::int8_t I8(std::size_t offset);
    std::uint16_t U16(std::size_t offset);
    std::int16_t I16(std::size_t offset);
    std::uint32_t U32(std::size_t offset);
    std::int32_t I32(std::size_t offset);
    float F32(std::size_t offset);
    std::string Text(std::size_t offset, std::size_t width);

    bool Ok() const { return ok_; }
    ByteOrder Order() const { return order_; }
    std::span<const std::uint8_t> Bytes() const { return bytes_; }

private:
    template <typename T>
    T Take(std::optional<T> value);

    std::span<const std::uint8_t> bytes_;
    ByteOrder order_;
    bool ok_ = true;
};

// Writes many fields of one image in one byte order; a field outside the image is not written
// and marks the writer failed.
class ImageWriter {
public:
    ImageWriter(std::span<std::uint8_t> bytes, ByteOrder order) : bytes_(bytes), order_(order) {}

    void U8(std::size_t offset, std::uint8_t value);
    void I8(std::size_t offset, std::int8_t value);
    void U16(std::size_t offset, std::uint16_t value);
    void I16(std::size_t offset, std::int16_t value);
    void U32(std::size_t offset, std::uint32_t value);
    void I32(std::size_t offset, std::int32_t value);
    void F32(std::size_t offset, float value);
    void Text(std::size_t offset, std::size_t width, std::string_view utf8);
    void Fill(std::size_t offset, std::size_t count, std::uint8_t value);

    bool Ok() const { return ok_; }
    ByteOrder Order() const { return order_; }
    std::span<std::uint8_t> Bytes() const { return bytes_; }

private:
    void Check(bool written) { ok_ = ok_ && written; }

    std::span<std::uint8_t> bytes_;
    ByteOrder order_;
    bool ok_ = true;
};

}  // namespace zel
