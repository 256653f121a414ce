#pragma once
// Tag numbers of the family 1 image: every sensor output and calculation output has one byte,
// after the internal tags; inputs of calculations, actuators and alarms refer to outputs by it.
// Shared by the item sections; not part of the public codec.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "exchange/Zel935xxImageLayout.h"

class TZelConfigXml;
class TZelDeviceMask;
class TZelSensor;
class TZelInternalOutput;
class TZelParameters;

namespace zel::tags935xx {

// A reference text's output as the writer numbers it.
struct TagOfReference {
    int Number = 0;                              // tag number (past all outputs when not found)
    const TZelInternalOutput* Output = nullptr;  // the output referred to; null when none
};

// The tag number of "sensor.<id>.<output>" or "calculation.<id>.<output>": item ids compared
// exactly, output ids ignoring case. `sensorOutputs` is the count written for the sensors.
TagOfReference TagNumber(const TZelConfigXml& document, const TZel935xxImageLayout& layout,
                         int sensorOutputs, std::string_view reference);

// The reverse, on an image being read: the reference text of tag `tag` and its output, or no
// value when it names no output made so far.
struct ReferenceOfTag {
    std::string Text;
    TZelInternalOutput* Output = nullptr;
};
std::optional<ReferenceOfTag> Reference(TZelConfigXml& document,
                                        std::span<const std::uint8_t> image,
                                        const TZel935xxImageLayout& layout,
                                        const TZelDeviceMask& mask, int tag);

// Whether a sensor's driver makes it analog: its first input definition's terminal type
// begins with "AIN". The outputs of such a sensor, and only those, go to the image by their
// analog terminal: each lives on the analog input of the same id, on a terminal below the
// model's analog input count. The reader drops an output that is not so; the fit check
// refuses a document with one.
bool IsAnalogSensor(const TZelSensor& sensor, const TZelDeviceMask& mask);
bool IsAnalogTerminalType(std::string_view terminalType);

// The scaling record of an analog output channel: factor 4096 / (max - min) and offset -min,
// a range of equal ends widened by 1 first (the device divides by the span). No value when
// the device would get a factor of 0, an infinite one or no number, or no offset.
struct AnalogOutputScale {
    float Factor = 0;
    float Offset = 0;
    float MaxRange = 0;  // after the widening
};
std::optional<AnalogOutputScale> AnalogOutputScaleOf(float minRange, float maxRange);
// The reverse: the range a scaling record gives. A factor of 0, or one whose range is no
// finite float, gives a span of 1.
void AnalogOutputRangeOf(double factor, double offset, float& minRange, float& maxRange);

// The first item of a list whose Id equals `id` exactly (the image's ids are decimal texts the
// reader made); null when there is none or no list.
template <class List>
typename List::ItemType* FindItem(const std::unique_ptr<List>& list, std::string_view id) {
    if (!list) return nullptr;
    for (auto& item : list->Items()) {
        if (item.Id == id) return &item;
    }
    return nullptr;
}

// Small shared helpers.
std::string Decimal(int value);
// A record count bounded by the header byte and by the table.
int Bounded(int headerCount, int tableCount);
// Offset of record `index` of a table.
inline std::size_t At(std::uint32_t table, std::uint32_t recordSize, int index) {
    return table + static_cast<std::size_t>(recordSize) * static_cast<std::size_t>(index);
}
// The low byte of a whole number, as the one-byte fields hold it.
inline std::uint8_t Low8(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

}  // namespace zel::tags935xx

namespace zel {

class ImageReader;
class ImageWriter;
struct ItemWriteState935xx;

// Tag record n: code, name, unit and decimals of an output.
void WriteTag935xx(ImageWriter& out, const TZel935xxImageLayout& layout, int n,
                   const TZelInternalOutput& output);
void ReadTag935xx(ImageReader& in, const TZel935xxImageLayout& layout, int n,
                  TZelInternalOutput& output);
// The numbered driver parameters "1", "2", ... of one item as records of `kind` (1 sensor,
// 2 calculation, 4 actuator), up to the first number missing; `written` counts them.
void WriteNumberedParameters935xx(ImageWriter& out, const TZel935xxImageLayout& layout,
                                  const TZelParameters* parameters, int kind, int position,
                                  ItemWriteState935xx& state, int& written);

}  // namespace zel
