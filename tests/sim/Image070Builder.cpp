#include "tests/sim/Image070Builder.h"

#include <stdexcept>

#include "exchange/ImageFields.h"

namespace zel::sim {

// Writes typed values into zeroed byte images. FieldValue070 holds a whole number, a real or a
// text; PutField070 picks the writer call by the field's type, writes little-endian at base plus
// the field's offset, and throws when the value's kind or the position does not fit.
// Image070Builder turns a section and record index into a base offset from its layout,
// Info070Builder writes at base 0 of a fixed-size information image, and both return themselves so
// calls chain.
std::int64_t FieldValue070::Whole() const {
    if (const auto* whole = std::get_if<std::int64_t>(&value_)) return *whole;
    throw std::invalid_argument("field value is not a whole number");
}

// A whole number is accepted where a real is asked for, so F32 fields take integer values; a real
// never passes as a whole number.
double FieldValue070::Real() const {
    if (const auto* real = std::get_if<double>(&value_)) return *real;
    if (const auto* whole = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*whole);
    throw std::invalid_argument("field value is not a number");
}

const std::string& FieldValue070::Text() const {
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;
    throw std::invalid_argument("field value is not a text");
}

void PutField070(std::vector<std::uint8_t>& bytes, std::size_t base, const Field070& field,
                 const FieldValue070& value) {
    ImageWriter out(bytes, ByteOrder::Little);
    const std::size_t at = base + field.Offset;
    // Each cast keeps only the low bits of the value for the field's width, e.g. 300 into a U8
    // field stores 44; a Flag is written as one byte like U8.
    switch (field.Type) {
        case FieldType070::U8:
        case FieldType070::Flag:
            out.U8(at, static_cast<std::uint8_t>(value.Whole()));
            break;
        case FieldType070::I16:
            out.I16(at, static_cast<std::int16_t>(value.Whole()));
            break;
        case FieldType070::I32:
            out.I32(at, static_cast<std::int32_t>(value.Whole()));
            break;
        case FieldType070::U32:
            out.U32(at, static_cast<std::uint32_t>(value.Whole()));
            break;
        case FieldType070::F32:
            out.F32(at, static_cast<float>(value.Real()));
            break;
        case FieldType070::Text: {
            // Raw device bytes, so a test can fill a field to its last byte.
            const std::string& text = value.Text();
            // A text of exactly Width bytes is accepted with no zero after it; the field is zeroed
            // first so a shorter text ends in zeros.
            if (text.size() > field.Width) throw std::out_of_range("text longer than its field");
            out.Fill(at, field.Width, 0);
            for (std::size_t i = 0; i < text.size(); ++i)
                out.U8(at + i, static_cast<std::uint8_t>(text[i]));
            break;
        }
    }
    // Position failures are read from the writer's state after the writes, so this check has to
    // stay after the switch.
    if (!out.Ok()) throw std::out_of_range("field outside the image");
}

Image070Builder::Image070Builder(const ImageLayout070& layout)
    : layout_(layout), bytes_(layout.ImageSize, 0) {}

Image070Builder& Image070Builder::Set(std::size_t base, const Field070& field,
                                      const FieldValue070& value) {
    PutField070(bytes_, base, field, value);
    return *this;
}

Image070Builder& Image070Builder::Header(std::uint32_t tag, std::uint32_t major,
                                         std::uint32_t minor) {
    // The three header fields are written relative to offset 0, unlike System fields, which are
    // relative to SystemOffset.
    Set(0, header070::TypeTag, tag);
    Set(0, header070::Major, major);
    return Set(0, header070::Minor, minor);
}

Image070Builder& Image070Builder::System(const Field070& field, const FieldValue070& value) {
    return Set(layout_.SystemOffset, field, value);
}

Image070Builder& Image070Builder::Parameter(std::string_view path, const FieldValue070& value) {
    // The document path is looked up in the system-row table, and an unknown path throws before
    // any byte is written.
    const SystemRow070* row = FindSystemRow070(path);
    if (row == nullptr) throw std::invalid_argument("no system field " + std::string(path));
    return System(row->Field, value);
}

Image070Builder& Image070Builder::Analog(int terminal, const Field070& field,
                                         const FieldValue070& value) {
    // The entry offset is relative to the system section; a terminal with no entry throws rather
    // than writing anywhere.
    const auto entry = AnalogEntryOffset070(terminal);
    if (!entry) throw std::invalid_argument("no analog entry for this terminal");
    return Set(layout_.SystemOffset + *entry, field, value);
}

Image070Builder& Image070Builder::Item(int index, const Field070& field,
                                       const FieldValue070& value) {
    // Records lie back to back at a fixed size, so record `index` begins at the section's offset
    // plus `index` record sizes; PutField070 then adds the field's own offset.
    return Set(layout_.ItemOffset + kItemRecordSize070 * static_cast<std::size_t>(index), field,
               value);
}

Image070Builder& Image070Builder::Attribute(int index, const Field070& field,
                                            const FieldValue070& value) {
    return Set(layout_.AttributeOffset + kAttributeRecordSize070 * static_cast<std::size_t>(index),
               field, value);
}

Image070Builder& Image070Builder::Output(int index, const Field070& field,
                                         const FieldValue070& value) {
    return Set(layout_.OutputOffset + kOutputRecordSize070 * static_cast<std::size_t>(index), field,
               value);
}

Info070Builder::Info070Builder() : bytes_(kInfoImageSize070, 0) {}

Info070Builder& Info070Builder::Identity(std::uint32_t tag, std::uint32_t major,
                                         std::uint32_t minor) {
    Set(info070::TypeTag, tag);
    Set(info070::Major, major);
    return Set(info070::Minor, minor);
}

Info070Builder& Info070Builder::Member(std::string_view id, const FieldValue070& value) {
    // Linear search of the information rows; the first row whose Id matches wins, and an unknown
    // id throws.
    for (const InfoRow070& row : InfoRows070())
        if (id == row.Id) return Set(row.Field, value);
    throw std::invalid_argument("no information field " + std::string(id));
}

Info070Builder& Info070Builder::Set(const Field070& field, const FieldValue070& value) {
    PutField070(bytes_, 0, field, value);
    return *this;
}

}  // namespace zel::sim
