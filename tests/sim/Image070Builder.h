#pragma once
// Builds family 4 information and configuration images field by field, by the names of the
// codec's section tables, so a test (or the simulator) states only the fields it is about.
// Every byte not set is 0. Values are stored as they are given, in the field's own width.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "exchange/Zel070Image.h"

namespace zel::sim {

// A whole number, a real number or a text, for a field of the matching type.
class FieldValue070 {
public:
    template <std::integral T>
    FieldValue070(T value) : value_(static_cast<std::int64_t>(value)) {}
    FieldValue070(double value) : value_(value) {}
    FieldValue070(const char* text) : value_(std::string(text)) {}
    FieldValue070(std::string text) : value_(std::move(text)) {}

    std::int64_t Whole() const;
    double Real() const;
    const std::string& Text() const;

private:
    std::variant<std::int64_t, double, std::string> value_;
};

class Image070Builder {
public:
    explicit Image070Builder(const ImageLayout070& layout = kStandardLayout070);

    // Type tag and version of the header.
    Image070Builder& Header(std::uint32_t tag, std::uint32_t major, std::uint32_t minor);
    // A field of the system section: a named one (system070::...) or a parameter by its
    // document path ("SYSCFG/TZ").
    Image070Builder& System(const Field070& field, const FieldValue070& value);
    Image070Builder& Parameter(std::string_view path, const FieldValue070& value);
    // A field of the analog-input entry of a terminal (0 to 5).
    Image070Builder& Analog(int terminal, const Field070& field, const FieldValue070& value);
    // A field of record `index` of the item, attribute and output sections.
    Image070Builder& Item(int index, const Field070& field, const FieldValue070& value);
    Image070Builder& Attribute(int index, const Field070& field, const FieldValue070& value);
    Image070Builder& Output(int index, const Field070& field, const FieldValue070& value);

    const ImageLayout070& Layout() const { return layout_; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    Image070Builder& Set(std::size_t base, const Field070& field, const FieldValue070& value);

    ImageLayout070 layout_;
    std::vector<std::uint8_t> bytes_;
};

class Info070Builder {
public:
    Info070Builder();
    // Type tag, version and option-board bit as the device reports them.
    Info070Builder& Identity(std::uint32_t tag, std::uint32_t major, std::uint32_t minor);
    // A field by its "SYSINFO" member id ("SN", "HWR", "PROD_DATE", ...) or by the field itself.
    Info070Builder& Member(std::string_view id, const FieldValue070& value);
    Info070Builder& Set(const Field070& field, const FieldValue070& value);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Writes one field of any type at `base` + the field's offset; fails the test loudly (throws)
// when it lies outside the bytes or the value does not suit the field.
void PutField070(std::vector<std::uint8_t>& bytes, std::size_t base, const Field070& field,
                 const FieldValue070& value);

}  // namespace zel::sim
