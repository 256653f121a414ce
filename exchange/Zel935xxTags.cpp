/*
 * Converts between output references and one-byte tag numbers. The layout's internal tags come
 * first, then each sensor output in document order, then each calculation output. TagNumber finds
 * a number by walking the document's lists. Reference goes the other way, reading the image's
 * sensor-output and calculation-output tables, and for analog sensors the analog input table. The
 * analog helpers decide which sensors are mapped by terminal and convert an output range to and
 * from its scaling record.
 */
#include "exchange/Zel935xxTags.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "exchange/ImageFields.h"
#include "exchange/Zel935xxSystemSections.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"
#include "platform/Text.h"

namespace zel::tags935xx {

namespace {

// Walks the outputs of one item list in document order; returns the tag of the output named,
// counting every output passed.
template <class List>
TagOfReference Walk(const List* list, int start, const InputReference& ref) {
    // Number counts each output passed before the match. With start 10 and sensors having 3 and 2
    // outputs, the second output of the second sensor gives 10 + 3 + 1 = 14. Items without outputs
    // add nothing, and an output ref that matches nothing leaves Number past every output.
    TagOfReference result{start, nullptr};
    if (list == nullptr) return result;
    for (const auto& item : list->Items()) {
        if (!item.Outputs) continue;
        for (const TZelInternalOutput& output : item.Outputs->Items()) {
            if (item.Id == ref.ItemId && SameId(output.Id, ref.OutputId)) {
                result.Output = &output;
                return result;
            }
            ++result.Number;
        }
    }
    return result;
}

}  // namespace

std::string Decimal(int value) { return std::to_string(value); }

// Takes the smaller count, floored at 0: header 200 with table 64 gives 64; a negative header
// gives 0.
int Bounded(int headerCount, int tableCount) {
    return std::max(0, std::min(headerCount, tableCount));
}

// Strings shorter than three characters never match.
bool IsAnalogTerminalType(std::string_view terminalType) {
    return terminalType.substr(0, 3) == "AIN";
}

// False when the mask has no such driver or the driver has no first input.
bool IsAnalogSensor(const TZelSensor& sensor, const TZelDeviceMask& mask) {
    const TZelSensorDriver* driver = mask.FindSensorDriver(sensor.Driver);
    const TZelSensorInputDriver* input = driver != nullptr ? driver->FirstInput() : nullptr;
    return input != nullptr && IsAnalogTerminalType(input->TerminalType);
}

// For range 4 to 20: factor 4096 / 16 = 256, offset -4. Equal ends 5 and 5 become 5 to 6, factor
// 4096. The factor is computed in double and then narrowed, so a very wide span can round to 0 and
// give no value.
std::optional<AnalogOutputScale> AnalogOutputScaleOf(float minRange, float maxRange) {
    AnalogOutputScale scale;
    scale.MaxRange = maxRange == minRange ? maxRange + 1 : maxRange;
    scale.Factor = static_cast<float>(4096.0 / (static_cast<double>(scale.MaxRange) - minRange));
    scale.Offset = -minRange;
    if (!std::isfinite(scale.Factor) || scale.Factor == 0 || !std::isfinite(scale.Offset))
        return std::nullopt;
    return scale;
}

// Factor 256 and offset -4 give back 4 to 20. A factor of 0, or a maximum that is not finite or is
// beyond float range, gives min + 1.
void AnalogOutputRangeOf(double factor, double offset, float& minRange, float& maxRange) {
    minRange = static_cast<float>(-offset);
    const double maximum = factor == 0 ? 0 : 4096.0 / factor - offset;
    const bool finite = factor != 0 && std::isfinite(maximum) &&
                        std::abs(maximum) <= std::numeric_limits<float>::max();
    maxRange = finite ? static_cast<float>(maximum) : minRange + 1;
}

// Calculation tags start after the internal tags and `sensorOutputs`. Any other kind is walked as
// a sensor reference.
TagOfReference TagNumber(const TZelConfigXml& document, const TZel935xxImageLayout& layout,
                         int sensorOutputs, std::string_view reference) {
    const InputReference ref = SplitInputReference(std::string(reference));
    if (ref.Kind == "calculation") {
        return Walk(document.Calculations.get(), layout.InternalTagCount + sensorOutputs, ref);
    }
    return Walk(document.Sensors.get(), layout.InternalTagCount, ref);
}

std::optional<ReferenceOfTag> Reference(TZelConfigXml& document,
                                        std::span<const std::uint8_t> image,
                                        const TZel935xxImageLayout& layout,
                                        const TZelDeviceMask& mask, int tag) {
    ImageReader in(image, ImageByteOrder(layout.BigEndian));
    // The raw header count is used to split sensor tags from calculation tags. Only the index
    // checks below are bounded by the tables.
    const int sensorOutputs = in.U8(kHeaderSensorOutputCount935xx);
    if (tag < layout.InternalTagCount) return std::nullopt;

    // Record m of the calculation output table holds the calculation id in byte 0 and the output
    // id in byte 1; both are matched as decimal texts.
    if (tag >= layout.InternalTagCount + sensorOutputs) {
        const int m = tag - layout.InternalTagCount - sensorOutputs;
        const int used =
            Bounded(in.U8(kHeaderCalculationOutputCount935xx), layout.CalculationOutputCount);
        if (m >= used || !document.Calculations) return std::nullopt;
        const std::size_t record =
            At(layout.CalculationOutputTableOffset, kCalculationOutputRecordSize935xx, m);
        auto* calculation = FindItem(document.Calculations, Decimal(in.U8(record)));
        if (calculation == nullptr) return std::nullopt;
        TZelInternalOutput* output = FindItem(calculation->Outputs, Decimal(in.U8(record + 1)));
        // Ok is checked after the table reads, so a read past the image gives no value even if the
        // ids happened to match.
        if (output == nullptr || !in.Ok()) return std::nullopt;
        return ReferenceOfTag{"calculation." + calculation->Id + "." + output->Id, output};
    }

    const int g = tag - layout.InternalTagCount;
    if (g >= Bounded(sensorOutputs, layout.SensorOutputCount) || !document.Sensors)
        return std::nullopt;
    const std::size_t record = At(layout.SensorOutputTableOffset, kSensorOutputRecordSize935xx, g);
    auto* sensor = FindItem(document.Sensors, Decimal(in.U8(record)));
    if (sensor == nullptr) return std::nullopt;
    int outputId = in.U8(record + 1);
    // For an analog sensor, the low nibble of byte 1 is the terminal. Byte 0x23 gives terminal 3,
    // and the output id comes from byte 1 of analog input record 3.
    if (IsAnalogSensor(*sensor, mask)) {
        const int terminal = outputId & 0x0F;
        if (terminal >= layout.AnalogInputCount) return std::nullopt;
        outputId =
            in.U8(At(layout.AnalogInputTableOffset, kAnalogInputRecordSize935xx, terminal) + 1);
    }
    TZelInternalOutput* output = FindItem(sensor->Outputs, Decimal(outputId));
    if (output == nullptr || !in.Ok()) return std::nullopt;
    return ReferenceOfTag{"sensor." + sensor->Id + "." + output->Id, output};
}

}  // namespace zel::tags935xx
