#pragma once
// The item tables of the family 1 configuration image: sensors with their outputs, inputs,
// tags and analog ranges; calculations, actuators, alarms and the numbered driver parameters,
// with the tag numbers by which inputs refer to outputs. Decoded into the document's items and
// encoded from them.
//
// Reading takes an image that holds at least the layout's size (the caller refuses a shorter
// one) and never fails on content: records naming no driver of the device mask, and
// references that lead nowhere, are dropped. Writing is preceded by Check935xx, which refuses
// a document the model cannot hold, so every item is written or nothing is sent.

#include <cstdint>
#include <span>
#include <string>

#include "exchange/Zel935xxImageLayout.h"

class TZelConfigXml;
class TZelDeviceMask;

namespace zel {

// What the item sections read and write besides the image: the model's plan and the device
// mask whose drivers the records name.
struct ItemContext935xx {
    const TZel935xxImageLayout& Layout;
    const TZelDeviceMask& Mask;
};

// --- Reading, in this order (each appends to the document). ---
void ReadSensors935xx(TZelConfigXml& document, std::span<const std::uint8_t> image,
                      const ItemContext935xx& context);
void ReadCalculations935xx(TZelConfigXml& document, std::span<const std::uint8_t> image,
                           const ItemContext935xx& context);
void ReadActuators935xx(TZelConfigXml& document, std::span<const std::uint8_t> image,
                        const ItemContext935xx& context);
void ReadAlarms935xx(TZelConfigXml& document, std::span<const std::uint8_t> image,
                     const ItemContext935xx& context);
void ReadDriverParameters935xx(TZelConfigXml& document, std::span<const std::uint8_t> image,
                               const ItemContext935xx& context);

// --- Writing. ---
// Why the document does not fit the model (for the log); empty when it does: too many
// sensors, outputs, calculations, inputs, actuators, alarms or driver parameters for the
// tables, tag numbers that would reach 255, a reference that names no output, a terminal
// outside the table that holds its settings or range.
std::string Check935xx(const TZelConfigXml& document, const ItemContext935xx& context);

// Counters carried from one section to the next.
struct ItemWriteState935xx {
    int ParameterRecords = 0;  // driver-parameter records written so far
    int SensorOutputs = 0;     // sensor outputs written (header byte 81)
};

// In this order, after the fixed sections; each fills its header count bytes. False only when
// a record fell outside the image. Writing the actuators may raise an analog output's
// MaxRange by 1 when it equals its MinRange (the device divides by the span).
bool WriteSensors935xx(const TZelConfigXml& document, std::span<std::uint8_t> image,
                       const ItemContext935xx& context, ItemWriteState935xx& state);
bool WriteCalculations935xx(const TZelConfigXml& document, std::span<std::uint8_t> image,
                            const ItemContext935xx& context, ItemWriteState935xx& state);
bool WriteActuators935xx(TZelConfigXml& document, std::span<std::uint8_t> image,
                         const ItemContext935xx& context, ItemWriteState935xx& state);
bool WriteAlarms935xx(const TZelConfigXml& document, std::span<std::uint8_t> image,
                      const ItemContext935xx& context);

}  // namespace zel
