#pragma once
// Plan of the family 1 configuration image: table counts, section offsets, image size and the
// model flags. Every section codec takes its offsets from here; none keeps offsets of its own.

#include <cstdint>
#include <string_view>

struct TZel935xxImageLayout {
    // Table counts.
    std::int32_t TagCount = 0;
    std::int32_t SensorCount = 0;
    std::int32_t SensorOutputCount = 0;
    std::int32_t CalculationInputCount = 0;
    std::int32_t CalculationOutputCount = 0;
    std::int32_t CalculationCount = 0;
    std::int32_t ParameterCount = 0;
    std::int32_t AlarmCount = 0;
    std::int32_t ActuatorCount = 0;
    std::int32_t InternalTagCount = 0;
    std::int32_t ActuatorInputCount = 0;
    std::int32_t AnalogInputCount = 0;
    std::int32_t AnalogOutputCount = 0;

    // Number of image bytes sent to the device.
    std::uint32_t ImageSize = 0;

    std::uint32_t HardwareOffset = 0;
    std::uint32_t TerminalExtensionOffset = 0;
    bool HasTerminalExtension = false;
    std::uint32_t CommsetOffset = 0;
    std::uint32_t AccessPointOffset = 0;
    bool LongAccessPoint = false;
    bool BigEndian = true;

    std::uint32_t LinksOffset = 0;
    std::uint32_t SensorTableOffset = 0;
    std::uint32_t SensorOutputTableOffset = 0;
    std::uint32_t CalculationInputTableOffset = 0;
    std::uint32_t CalculationOutputTableOffset = 0;
    std::uint32_t CalculationTableOffset = 0;
    std::uint32_t ParameterTableOffset = 0;
    std::uint32_t InternalTagTableOffset = 0;
    std::uint32_t ActuatorInputTableOffset = 0;
    std::uint32_t AlarmTableOffset = 0;
    std::uint32_t ActuatorTableOffset = 0;
    std::uint32_t AnalogInputRangeTableOffset = 0;
    std::uint32_t AnalogOutputScaleTableOffset = 0;
    std::uint32_t TagTableOffset = 0;
    std::uint32_t SensorDriverTableOffset = 0;
    std::uint32_t AnalogInputTableOffset = 0;

    // Works out every offset and ImageSize from the counts and flags now held.
    void ComputeOffsets();

    // Tag records: tag numbers that are not internal tags.
    std::int32_t TagRecordCount() const { return TagCount - InternalTagCount; }
    // Length of the network access point block.
    std::uint32_t AccessPointSize() const;

    bool operator==(const TZel935xxImageLayout&) const = default;
};

namespace zel {

// Sizes of the fixed sections and records of the family 1 image.
inline constexpr std::uint32_t kHeaderSize935xx = 94;
inline constexpr std::uint32_t kHardwareBlockSize935xx = 36;
inline constexpr std::uint32_t kTerminalExtensionSize935xx = 8;
inline constexpr std::uint32_t kCommsetBlockSize935xx = 311;
inline constexpr std::uint32_t kLongAccessPointTextSize935xx = 36;
inline constexpr std::uint32_t kShortAccessPointTextSize935xx = 15;
inline constexpr std::uint32_t kLinksBlockSize935xx = 245;

inline constexpr std::uint32_t kSensorRecordSize935xx = 9;
inline constexpr std::uint32_t kSensorOutputRecordSize935xx = 2;
inline constexpr std::uint32_t kCalculationInputRecordSize935xx = 2;
inline constexpr std::uint32_t kCalculationOutputRecordSize935xx = 2;
inline constexpr std::uint32_t kCalculationRecordSize935xx = 5;
inline constexpr std::uint32_t kParameterRecordSize935xx = 4;
inline constexpr std::uint32_t kInternalTagRecordSize935xx = 2;
inline constexpr std::uint32_t kActuatorInputRecordSize935xx = 3;
inline constexpr std::uint32_t kAlarmRecordSize935xx = 23;
inline constexpr std::uint32_t kActuatorRecordSize935xx = 5;
inline constexpr std::uint32_t kAnalogInputRangeRecordSize935xx = 13;
inline constexpr std::uint32_t kAnalogOutputScaleRecordSize935xx = 8;
inline constexpr std::uint32_t kTagRecordSize935xx = 28;
inline constexpr std::uint32_t kSensorDriverRecordSize935xx = 1;
inline constexpr std::uint32_t kAnalogInputRecordSize935xx = 2;

// The interface's data buffer, which the image must fit.
inline constexpr std::uint32_t kDataBufferSize935xx = 16384;

// Frame codes that end a pass-through to an internal port of the device.
inline constexpr std::int32_t kPassThroughCloseNew935xx = 26;
inline constexpr std::int32_t kPassThroughCloseOld935xx = 27;

// What choosing a family 1 device type sets in the open interface.
struct Layout935xxChoice {
    TZel935xxImageLayout Layout;
    std::int32_t PassThroughCloseCode = kPassThroughCloseOld935xx;
};

// The layout and pass-through close code for a device type and firmware version. `previous`
// is the layout the interface held so far: an unknown type keeps its counts (the flags and
// close code still fall back to their defaults and the offsets are worked out again).
Layout935xxChoice ChooseLayout935xx(std::string_view deviceType, int major, int minor,
                                    const TZel935xxImageLayout& previous = {});

// The close code alone, as ChooseLayout935xx sets it.
std::int32_t PassThroughCloseCode935xx(std::string_view deviceType, int major, int minor);

}  // namespace zel
