/*
 * Plans the family 1 configuration image for a device type. Fixed per-model table counts and flags
 * go into a layout. ComputeOffsets then lays the sections end to end in one fixed order: each
 * offset is the previous one plus that section's size, and ImageSize is the end of the last table.
 * ChooseLayout935xx also picks, from type and firmware version, the frame code that ends a
 * pass-through.
 */
#include "exchange/Zel935xxImageLayout.h"

#include <algorithm>

namespace {

struct Counts {
    std::int32_t Tag, Sensor, SensorOutput, CalculationInput, CalculationOutput, Calculation,
        Parameter, Alarm, Actuator, InternalTag, ActuatorInput, AnalogInput, AnalogOutput;
};

// Both ZEL93 models hold the same counts; they differ only in the flags ChooseLayout935xx sets.
constexpr Counts kCounts93III{254, 20, 254, 60, 60, 20, 50, 30, 25, 25, 508, 9, 5};
constexpr Counts kCounts93II{254, 20, 254, 60, 60, 20, 50, 30, 25, 25, 508, 9, 5};
constexpr Counts kCounts520{55, 20, 60, 60, 60, 10, 50, 30, 25, 25, 60, 9, 5};

void SetCounts(TZel935xxImageLayout& layout, const Counts& c) {
    layout.TagCount = c.Tag;
    layout.SensorCount = c.Sensor;
    layout.SensorOutputCount = c.SensorOutput;
    layout.CalculationInputCount = c.CalculationInput;
    layout.CalculationOutputCount = c.CalculationOutput;
    layout.CalculationCount = c.Calculation;
    layout.ParameterCount = c.Parameter;
    layout.AlarmCount = c.Alarm;
    layout.ActuatorCount = c.Actuator;
    layout.InternalTagCount = c.InternalTag;
    layout.ActuatorInputCount = c.ActuatorInput;
    layout.AnalogInputCount = c.AnalogInput;
    layout.AnalogOutputCount = c.AnalogOutput;
}

// Table length in bytes; a negative count holds no records.
std::uint32_t TableSize(std::uint32_t recordSize, std::int32_t count) {
    // This also covers TagRecordCount when internal tags outnumber tags: the tag table then adds
    // nothing.
    return recordSize * static_cast<std::uint32_t>(std::max<std::int32_t>(count, 0));
}

// ZEL93II firmware before 0.8 still ends a pass-through with the old code.
bool UsesNewCloseCode93II(int major, int minor) { return major > 0 || minor >= 8; }

}  // namespace

std::uint32_t TZel935xxImageLayout::AccessPointSize() const {
    // Three access-point texts: 108 bytes in the long form, 45 in the short.
    return 3 * (LongAccessPoint ? zel::kLongAccessPointTextSize935xx
                                : zel::kShortAccessPointTextSize935xx);
}

void TZel935xxImageLayout::ComputeOffsets() {
    using namespace zel;
    // For a ZEL520 (no extension, short access point): hardware at 94, commset at 130, access
    // point at 441, links at 486, sensor table at 731. A ZEL93III's extension and long texts move
    // the sensor table to 802.
    HardwareOffset = kHeaderSize935xx;
    TerminalExtensionOffset = HardwareOffset + kHardwareBlockSize935xx;
    // Without the extension, the commset block starts where the extension would, so both offsets
    // are equal.
    CommsetOffset = HasTerminalExtension ? TerminalExtensionOffset + kTerminalExtensionSize935xx
                                         : TerminalExtensionOffset;
    AccessPointOffset = CommsetOffset + kCommsetBlockSize935xx;
    LinksOffset = AccessPointOffset + AccessPointSize();
    SensorTableOffset = LinksOffset + kLinksBlockSize935xx;
    SensorOutputTableOffset = SensorTableOffset + TableSize(kSensorRecordSize935xx, SensorCount);
    CalculationInputTableOffset =
        SensorOutputTableOffset + TableSize(kSensorOutputRecordSize935xx, SensorOutputCount);
    CalculationOutputTableOffset =
        CalculationInputTableOffset +
        TableSize(kCalculationInputRecordSize935xx, CalculationInputCount);
    CalculationTableOffset = CalculationOutputTableOffset +
                             TableSize(kCalculationOutputRecordSize935xx, CalculationOutputCount);
    ParameterTableOffset =
        CalculationTableOffset + TableSize(kCalculationRecordSize935xx, CalculationCount);
    InternalTagTableOffset =
        ParameterTableOffset + TableSize(kParameterRecordSize935xx, ParameterCount);
    ActuatorInputTableOffset =
        InternalTagTableOffset + TableSize(kInternalTagRecordSize935xx, InternalTagCount);
    AlarmTableOffset =
        ActuatorInputTableOffset + TableSize(kActuatorInputRecordSize935xx, ActuatorInputCount);
    ActuatorTableOffset = AlarmTableOffset + TableSize(kAlarmRecordSize935xx, AlarmCount);
    AnalogInputRangeTableOffset =
        ActuatorTableOffset + TableSize(kActuatorRecordSize935xx, ActuatorCount);
    AnalogOutputScaleTableOffset =
        AnalogInputRangeTableOffset + TableSize(kAnalogInputRangeRecordSize935xx, AnalogInputCount);
    TagTableOffset = AnalogOutputScaleTableOffset +
                     TableSize(kAnalogOutputScaleRecordSize935xx, AnalogOutputCount);
    // Tag records cover only the tag numbers that are not internal tags: 55 - 25 = 30 records for
    // a ZEL520.
    SensorDriverTableOffset = TagTableOffset + TableSize(kTagRecordSize935xx, TagRecordCount());
    AnalogInputTableOffset =
        SensorDriverTableOffset + TableSize(kSensorDriverRecordSize935xx, SensorCount);
    // Summed over every table, a ZEL520 image ends at 3601 bytes.
    ImageSize = AnalogInputTableOffset + TableSize(kAnalogInputRecordSize935xx, AnalogInputCount);
}

namespace zel {

// ZEL93III always uses the new code. ZEL93II uses it from firmware 0.8 (0.7 gives the old, 1.0 the
// new). Any other type gets the old one.
std::int32_t PassThroughCloseCode935xx(std::string_view deviceType, int major, int minor) {
    if (deviceType == "ZEL93III") return kPassThroughCloseNew935xx;
    if (deviceType == "ZEL93II" && UsesNewCloseCode93II(major, minor))
        return kPassThroughCloseNew935xx;
    return kPassThroughCloseOld935xx;
}

Layout935xxChoice ChooseLayout935xx(std::string_view deviceType, int major, int minor,
                                    const TZel935xxImageLayout& previous) {
    Layout935xxChoice choice;
    TZel935xxImageLayout& layout = choice.Layout;
    // Counts come from previous, so an unknown type keeps them, while the flags are reset first so
    // no flag of an earlier model survives.
    layout = previous;
    layout.LongAccessPoint = false;
    layout.HasTerminalExtension = false;
    // Only ZEL93III clears BigEndian; every other type stays big-endian.
    layout.BigEndian = true;
    if (deviceType == "ZEL93III") {
        layout.LongAccessPoint = true;
        layout.HasTerminalExtension = true;
        layout.BigEndian = false;
        SetCounts(layout, kCounts93III);
    } else if (deviceType == "ZEL93II") {
        layout.LongAccessPoint = true;
        SetCounts(layout, kCounts93II);
    } else if (deviceType == "ZEL520") {
        SetCounts(layout, kCounts520);
    }
    choice.PassThroughCloseCode = PassThroughCloseCode935xx(deviceType, major, minor);
    // Offsets must be worked out after the counts and flags are final, since every one depends on
    // them.
    layout.ComputeOffsets();
    return choice;
}

}  // namespace zel
