/*
 * Reads and writes fixed-width fields of a device memory image. Every access first checks the
 * field against the span with FieldFits, giving nullopt or false when it does not fit. Multi-byte
 * integers go through one read and one write template covering both byte orders, and signed and
 * float values reuse them by bit_cast. Texts are stored as Windows-1252 bytes ending in a zero
 * byte. ImageReader and ImageWriter wrap the free functions over one span and byte order,
 * recording a failure instead of returning one per call.
 */
#include "exchange/ImageFields.h"

#include <algorithm>
#include <bit>

#include "platform/CodePages.h"

namespace zel {

namespace {

template <typename U>
std::optional<U> ReadUnsigned(std::span<const std::uint8_t> bytes, std::size_t offset,
                              ByteOrder order) {
    if (!FieldFits(bytes.size(), offset, sizeof(U))) return std::nullopt;
    U value = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        // Builds the value from the most significant byte down: index runs 0, 1, … for Big and
        // from the end for Little, so bytes 12 34 read as 0x1234 big-endian and 0x3412
        // little-endian.
        std::size_t index = order == ByteOrder::Big ? i : sizeof(U) - 1 - i;
        value = static_cast<U>((value << 8) | bytes[offset + index]);
    }
    return value;
}

template <typename U>
bool WriteUnsigned(std::span<std::uint8_t> bytes, std::size_t offset, U value, ByteOrder order) {
    if (!FieldFits(bytes.size(), offset, sizeof(U))) return false;
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        // Stores from the least significant byte: for Little it goes to offset + 0 first, for Big
        // to the last slot first, so 0x1234 big-endian lands as 12 34.
        std::size_t index = order == ByteOrder::Big ? sizeof(U) - 1 - i : i;
        bytes[offset + index] = static_cast<std::uint8_t>(value & 0xFFu);
        value = static_cast<U>(value >> 8);
    }
    return true;
}

template <typename S, typename U>
std::optional<S> AsSigned(std::optional<U> value) {
    if (!value) return std::nullopt;
    // The bits are kept unchanged, so 0xFFFF read as int16 gives -1; S and U must be the same size
    // for bit_cast to compile.
    return std::bit_cast<S>(*value);
}

}  // namespace

std::optional<std::uint8_t> ReadU8(std::span<const std::uint8_t> bytes, std::size_t offset) {
    if (!FieldFits(bytes.size(), offset, 1)) return std::nullopt;
    return bytes[offset];
}

std::optional<std::int8_t> ReadI8(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return AsSigned<std::int8_t>(ReadU8(bytes, offset));
}

std::optional<std::uint16_t> ReadU16(std::span<const std::uint8_t> bytes, std::size_t offset,
                                     ByteOrder order) {
    return ReadUnsigned<std::uint16_t>(bytes, offset, order);
}

std::optional<std::int16_t> ReadI16(std::span<const std::uint8_t> bytes, std::size_t offset,
                                    ByteOrder order) {
    return AsSigned<std::int16_t>(ReadU16(bytes, offset, order));
}

std::optional<std::uint32_t> ReadU32(std::span<const std::uint8_t> bytes, std::size_t offset,
                                     ByteOrder order) {
    return ReadUnsigned<std::uint32_t>(bytes, offset, order);
}

std::optional<std::int32_t> ReadI32(std::span<const std::uint8_t> bytes, std::size_t offset,
                                    ByteOrder order) {
    return AsSigned<std::int32_t>(ReadU32(bytes, offset, order));
}

std::optional<float> ReadF32(std::span<const std::uint8_t> bytes, std::size_t offset,
                             ByteOrder order) {
    // The float is taken from its four raw bytes in the given order and reinterpreted, not
    // converted from an integer value.
    return AsSigned<float>(ReadU32(bytes, offset, order));
}

bool WriteU8(std::span<std::uint8_t> bytes, std::size_t offset, std::uint8_t value) {
    if (!FieldFits(bytes.size(), offset, 1)) return false;
    bytes[offset] = value;
    return true;
}

bool WriteI8(std::span<std::uint8_t> bytes, std::size_t offset, std::int8_t value) {
    return WriteU8(bytes, offset, std::bit_cast<std::uint8_t>(value));
}

bool WriteU16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value,
              ByteOrder order) {
    return WriteUnsigned(bytes, offset, value, order);
}

bool WriteI16(std::span<std::uint8_t> bytes, std::size_t offset, std::int16_t value,
              ByteOrder order) {
    return WriteUnsigned(bytes, offset, std::bit_cast<std::uint16_t>(value), order);
}

bool WriteU32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value,
              ByteOrder order) {
    return WriteUnsigned(bytes, offset, value, order);
}

bool WriteI32(std::span<std::uint8_t> bytes, std::size_t offset, std::int32_t value,
              ByteOrder order) {
    return WriteUnsigned(bytes, offset, std::bit_cast<std::uint32_t>(value), order);
}

bool WriteF32(std::span<std::uint8_t> bytes, std::size_t offset, float value, ByteOrder order) {
    return WriteUnsigned(bytes, offset, std::bit_cast<std::uint32_t>(value), order);
}

bool FillBytes(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t count,
               std::uint8_t value) {
    if (!FieldFits(bytes.size(), offset, count)) return false;
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), count, value);
    return true;
}

std::string ToDeviceText(std::string_view utf8, std::size_t width) {
    std::string device = Utf8ToCp1252(utf8);
    // Leaves room for the ending zero: a width of 8 keeps at most 7 bytes, a width of 0 keeps
    // none. The cut counts bytes after conversion, one per Windows-1252 character.
    std::size_t room = width == 0 ? 0 : width - 1;
    if (device.size() > room) device.resize(room);
    return device;
}

std::optional<std::string> ReadDeviceText(std::span<const std::uint8_t> bytes, std::size_t offset,
                                          std::size_t width) {
    if (!FieldFits(bytes.size(), offset, width)) return std::nullopt;
    auto field = bytes.subspan(offset, width);
    // The text ends at the first zero byte; a field without one uses all width bytes, which are
    // then converted back to UTF-8.
    auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    std::string device(field.begin(), end);
    return Cp1252ToUtf8(device);
}

bool WriteDeviceText(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t width,
                     std::string_view utf8) {
    if (!FieldFits(bytes.size(), offset, width)) return false;
    std::string device = ToDeviceText(utf8, width);
    // The whole field is zeroed first, so a text in a field of width 1 or more always ends in a
    // zero byte and no old bytes remain after a shorter text.
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), width, std::uint8_t{0});
    std::copy(device.begin(), device.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

template <typename T>
T ImageReader::Take(std::optional<T> value) {
    // A failed access clears ok_ and yields a value-initialised T, so a caller can read many
    // fields in a row and check once at the end; Take only ever sets ok_ to false.
    if (!value) {
        ok_ = false;
        return T{};
    }
    return *value;
}

std::uint8_t ImageReader::U8(std::size_t offset) { return Take(ReadU8(bytes_, offset)); }
std::int8_t ImageReader::I8(std::size_t offset) { return Take(ReadI8(bytes_, offset)); }
std::uint16_t ImageReader::U16(std::size_t offset) { return Take(ReadU16(bytes_, offset, order_)); }
std::int16_t ImageReader::I16(std::size_t offset) { return Take(ReadI16(bytes_, offset, order_)); }
std::uint32_t ImageReader::U32(std::size_t offset) { return Take(ReadU32(bytes_, offset, order_)); }
std::int32_t ImageReader::I32(std::size_t offset) { return Take(ReadI32(bytes_, offset, order_)); }
float ImageReader::F32(std::size_t offset) { return Take(ReadF32(bytes_, offset, order_)); }
// A text field outside the image gives an empty string.
std::string ImageReader::Text(std::size_t offset, std::size_t width) {
    return Take(ReadDeviceText(bytes_, offset, width));
}

void ImageWriter::U8(std::size_t offset, std::uint8_t value) {
    // Each write hands its success to Check instead of returning it.
    Check(WriteU8(bytes_, offset, value));
}
void ImageWriter::I8(std::size_t offset, std::int8_t value) {
    Check(WriteI8(bytes_, offset, value));
}
void ImageWriter::U16(std::size_t offset, std::uint16_t value) {
    Check(WriteU16(bytes_, offset, value, order_));
}
void ImageWriter::I16(std::size_t offset, std::int16_t value) {
    Check(WriteI16(bytes_, offset, value, order_));
}
void ImageWriter::U32(std::size_t offset, std::uint32_t value) {
    Check(WriteU32(bytes_, offset, value, order_));
}
void ImageWriter::I32(std::size_t offset, std::int32_t value) {
    Check(WriteI32(bytes_, offset, value, order_));
}
void ImageWriter::F32(std::size_t offset, float value) {
    Check(WriteF32(bytes_, offset, value, order_));
}
void ImageWriter::Text(std::size_t offset, std::size_t width, std::string_view utf8) {
    Check(WriteDeviceText(bytes_, offset, width, utf8));
}
void ImageWriter::Fill(std::size_t offset, std::size_t count, std::uint8_t value) {
    Check(FillBytes(bytes_, offset, count, value));
}

}  // namespace zel
