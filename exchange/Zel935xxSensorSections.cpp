// Sensor records, sensor driver bytes, sensor output records, tag records, the analog input
// table and the analog input ranges of the family 1 image.

#include <cmath>

#include "exchange/ImageFields.h"
#include "exchange/Zel935xxEncodings.h"
#include "exchange/Zel935xxItemSections.h"
#include "exchange/Zel935xxSystemSections.h"
#include "exchange/Zel935xxTags.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/Numbers.h"

namespace zel {

using tags935xx::At;
using tags935xx::Bounded;
using tags935xx::Decimal;
using tags935xx::FindItem;
using tags935xx::IsAnalogTerminalType;
using tags935xx::Low8;

// Zeroes the whole record first, so any byte the fields below leave unwritten stays 0. The code
// takes 5 bytes at offset 0, the name 16 at 5, the unit 6 at 21, and the decimals one byte at 27.
void WriteTag935xx(ImageWriter& out, const TZel935xxImageLayout& layout, int n,
                   const TZelInternalOutput& output) {
    const std::size_t record = At(layout.TagTableOffset, kTagRecordSize935xx, n);
    out.Fill(record, kTagRecordSize935xx, 0);
    out.Text(record, 5, output.Code);
    out.Text(record + 5, 16, output.Name);
    out.Text(record + 21, 6, output.Unit);
    out.U8(record + 27, Low8(output.Decimals));
}

// Reads the same layout that WriteTag935xx writes: code at 0 (5 bytes), name at 5 (16), unit at 21
// (6) and decimals at 27.
void ReadTag935xx(ImageReader& in, const TZel935xxImageLayout& layout, int n,
                  TZelInternalOutput& output) {
    const std::size_t record = At(layout.TagTableOffset, kTagRecordSize935xx, n);
    output.Code = in.Text(record, 5);
    output.Name = in.Text(record + 5, 16);
    output.Unit = in.Text(record + 21, 6);
    output.Decimals = in.U8(record + 27);
}

// Numbered driver parameters "1", "2", ... of one item, until the first number missing.
void WriteNumberedParameters935xx(ImageWriter& out, const TZel935xxImageLayout& layout,
                                  const TZelParameters* parameters, int kind, int position,
                                  ItemWriteState935xx& state, int& written) {
    // With no parameter list, nothing is written and `written` is left unchanged.
    if (parameters == nullptr) return;
    // The loop ends at the first missing number, so parameters "1", "2" and "4" write only 1 and
    // 2. It also ends when the parameter table is full; the table's fill level lives in
    // state.ParameterRecords and is shared by every item written.
    for (int number = 1;; ++number) {
        const TZelXmlNode* parameter =
            TZelXmlNode::FindById(parameters->Child.get(), Decimal(number));
        if (parameter == nullptr || state.ParameterRecords >= layout.ParameterCount) return;
        const auto value = ReadInt(static_cast<const TZelParameter*>(parameter)->Value);
        const std::size_t record =
            At(layout.ParameterTableOffset, kParameterRecordSize935xx, state.ParameterRecords);
        // Each record holds the kind byte, then the item's position byte, then the value as 16
        // bits.
        out.U8(record, Low8(kind));
        out.U8(record + 1, Low8(position));
        // Only the low 16 bits are kept, as a signed field: 70000 is stored as 4464, and 65535 as
        // 0xFFFF.
        out.I16(record + 2, static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF)));
        ++state.ParameterRecords;
        ++written;
    }
}

namespace {

// Creates the output list on first use and returns the new, blank output for the caller to fill.
TZelInternalOutput* AddOutput(TZelSensor& sensor) {
    if (!sensor.Outputs) sensor.Outputs = std::make_unique<TZelInternalOutputs>();
    return sensor.Outputs->Add(std::make_unique<TZelInternalOutput>());
}

}  // namespace

// Works in two passes because output records refer to sensors by slot number, so every sensor must
// exist before outputs are attached.
void ReadSensors935xx(TZelConfigXml& document, std::span<const std::uint8_t> image,
                      const ItemContext935xx& context) {
    const TZel935xxImageLayout& layout = context.Layout;
    ImageReader in(image, ImageByteOrder(layout.BigEndian));

    // First pass: the sensors.
    const int sensors = Bounded(in.U8(kHeaderSensorCount935xx), layout.SensorCount);
    for (int k = 0; k < sensors; ++k) {
        // A slot whose driver byte the mask does not know is skipped, but k still advances. Ids
        // keep the slot number: if slot 1 is skipped, the ids are "0" and "2".
        const TZelSensorDriver* driver = context.Mask.FindSensorDriver(
            Decimal(in.U8(At(layout.SensorDriverTableOffset, kSensorDriverRecordSize935xx, k))));
        if (driver == nullptr) continue;
        const std::size_t record = At(layout.SensorTableOffset, kSensorRecordSize935xx, k);
        if (!document.Sensors) document.Sensors = std::make_unique<TZelSensors>();
        auto sensor = std::make_unique<TZelSensor>();
        sensor->Id = Decimal(k);
        sensor->Driver = driver->Id;
        // Both intervals are 16-bit time codes, at offsets 4 and 6.
        sensor->NormalInterval = static_cast<float>(DecodeTimeCode(in.U16(record + 4)));
        sensor->AlarmInterval = static_cast<float>(DecodeTimeCode(in.U16(record + 6)));
        // The POWER byte at offset 8 is read only when the driver declares a POWER parameter.
        if (FindListItem(driver->Parameters.get(), "POWER") != nullptr) {
            sensor->Parameters = std::make_unique<TZelParameters>();
            sensor->Parameters->Add(
                std::make_unique<TZelParameter>("POWER", Decimal(in.U8(record + 8))));
        }
        // Only a non-analog first input comes from the sensor record; analog inputs are rebuilt in
        // the second pass from the analog input tables.
        if (const TZelSensorInputDriver* first = driver->FirstInput();
            first != nullptr && !IsAnalogTerminalType(first->TerminalType)) {
            auto input = std::make_unique<TZelSensorInput>();
            input->Id = first->Id;
            // The driver fixes the terminal type; keeping it lets the write restore the serial
            // terminal's settings without a validation in between.
            input->TerminalType = first->TerminalType;
            const int terminal = in.U8(record + 1);
            input->Terminal = Decimal(terminal);
            // The address byte is read only when the input driver lists protocols.
            if (!first->Protocols.empty()) input->Address = Decimal(in.U8(record + 2));
            if (first->TerminalType == "COMPORT") {
                // When TerminalSettingsOffset935xx gives no place for this terminal, the mode and
                // baud rate stay unset.
                if (const auto settings = TerminalSettingsOffset935xx(layout, terminal)) {
                    input->TerminalMode = Decimal(in.U8(*settings));
                    input->BaudRate = Decimal(in.U8(*settings + 1));
                }
            }
            sensor->Inputs = std::make_unique<TZelSensorInputs>();
            sensor->Inputs->Add(std::move(input));
        }
        document.Sensors->Add(std::move(sensor));
    }

    // Second pass: the sensor outputs, with their tags and analog inputs.
    const int outputs = Bounded(in.U8(kHeaderSensorOutputCount935xx), layout.SensorOutputCount);
    // With no sensor read, no output can be attached, so the pass does nothing.
    for (int g = 0; g < outputs && document.Sensors; ++g) {
        const std::size_t record =
            At(layout.SensorOutputTableOffset, kSensorOutputRecordSize935xx, g);
        // Byte 0 is the sensor's slot, matched against the ids set in the first pass; an output of
        // a skipped slot finds no sensor and is dropped.
        TZelSensor* sensor = FindItem(document.Sensors, Decimal(in.U8(record)));
        if (sensor == nullptr) continue;
        // For a non-analog sensor, byte 1 is the output id. For an analog one, its low nibble is
        // the analog input index.
        const int raw = in.U8(record + 1);
        if (!tags935xx::IsAnalogSensor(*sensor, context.Mask)) {
            TZelInternalOutput* output = AddOutput(*sensor);
            output->Id = Decimal(raw);
            // The tag table may hold fewer records than there are outputs; later outputs get no
            // tag.
            if (g < layout.TagRecordCount()) ReadTag935xx(in, layout, g, *output);
            continue;
        }

        // An analog sensor's output lives on an analog input of its driver, on a terminal of
        // the model; any other record is dropped, as the tag look-up drops references to it.
        const int t = raw & 0x0F;
        if (t >= layout.AnalogInputCount) continue;
        const std::size_t entry = At(layout.AnalogInputTableOffset, kAnalogInputRecordSize935xx, t);
        // Byte 1 of the analog input entry holds the driver input's id; byte 0 holds its terminal
        // mode.
        const std::string id = Decimal(in.U8(entry + 1));
        const TZelSensorDriver* driver = context.Mask.FindSensorDriver(sensor->Driver);
        const TZelSensorInputDriver* definition = driver->FindInput(id);
        if (definition == nullptr || !IsAnalogTerminalType(definition->TerminalType)) continue;
        TZelInternalOutput* output = AddOutput(*sensor);
        output->Id = id;
        if (g < layout.TagRecordCount()) ReadTag935xx(in, layout, g, *output);
        auto input = std::make_unique<TZelSensorInput>();
        input->Id = output->Id;
        input->TerminalType = definition->TerminalType;
        // A record value above 15 marks mode 4 whatever the table entry says.
        const int mode = raw > 15 ? 4 : in.U8(entry);
        // A mode of 0 or 0xFF leaves TerminalMode unset.
        if (mode != 0 && mode != 0xFF) input->TerminalMode = Decimal(mode);
        input->Terminal = Decimal(t);
        const std::size_t range =
            At(layout.AnalogInputRangeTableOffset, kAnalogInputRangeRecordSize935xx, t);
        // The range record holds the scale at 0, the minimum at 4, the initial value at 8 and the
        // calibration flag at 12. With scale 0.025 and minimum -20, the maximum is -20 + 4096 ×
        // 0.025 = 82.4.
        const double scale = in.F32(range);
        const double minimum = in.F32(range + 4);
        input->MinRange = static_cast<float>(minimum);
        input->MaxRange = static_cast<float>(4096.0 * scale + minimum);
        // Calibration is read back too, so writing a read configuration keeps it.
        input->InitialValue = in.F32(range + 8);
        input->AutoCalibration = in.U8(range + 12) != 0;
        if (!sensor->Inputs) sensor->Inputs = std::make_unique<TZelSensorInputs>();
        sensor->Inputs->Add(std::move(input));
    }
}

// Sensors go to consecutive slots k in document order. Outputs of all sensors go to consecutive
// records g, and parameter records are counted as they are written. The header counts are set only
// after the loops.
bool WriteSensors935xx(const TZelConfigXml& document, std::span<std::uint8_t> image,
                       const ItemContext935xx& context, ItemWriteState935xx& state) {
    const TZel935xxImageLayout& layout = context.Layout;
    ImageWriter out(image, ImageByteOrder(layout.BigEndian));
    // Every range record is zeroed first, so the range of an analog input that no output uses
    // reads back as zeros.
    out.Fill(layout.AnalogInputRangeTableOffset,
             kAnalogInputRangeRecordSize935xx * static_cast<std::size_t>(layout.AnalogInputCount),
             0);
    int k = 0;
    int g = 0;
    int parameters = 0;
    if (document.Sensors) {
        for (const TZelSensor& sensor : document.Sensors->Items()) {
            // Sensors beyond the table's capacity are dropped, together with their outputs and
            // parameters.
            if (k >= layout.SensorCount) break;
            const std::size_t record = At(layout.SensorTableOffset, kSensorRecordSize935xx, k);
            out.Fill(record, kSensorRecordSize935xx, 0);
            // POWER defaults to 7 unless a POWER parameter overwrites it below.
            out.U8(record + 8, 7);
            const TZelSensorDriver* driver = context.Mask.FindSensorDriver(sensor.Driver);
            // Byte 0 takes the driver's sensor type, or the driver id's number when the mask does
            // not know the driver. The driver table gets the driver id, which the read looks up
            // again.
            out.U8(record, Low8(ReadInt(driver != nullptr ? driver->SensorType : sensor.Driver)));
            out.U8(At(layout.SensorDriverTableOffset, kSensorDriverRecordSize935xx, k),
                   Low8(ReadInt(sensor.Driver)));

            const TZelSensorInput* first = sensor.Inputs ? sensor.Inputs->First() : nullptr;
            if (first != nullptr) {
                // An analog first input leaves terminal and address at 0 in the sensor record; its
                // data goes to the analog input tables instead.
                if (!IsAnalogTerminalType(first->TerminalType)) {
                    out.U8(record + 2, Low8(ReadInt(first->Address)));
                    out.U8(record + 1, Low8(ReadInt(first->Terminal)));
                }
                if (first->TerminalType == "COMPORT") {
                    if (const auto settings =
                            TerminalSettingsOffset935xx(layout, ReadInt(first->Terminal))) {
                        out.U8(*settings, Low8(ReadInt(first->TerminalMode, 1)));
                        out.U8(*settings + 1, Low8(ReadInt(first->BaudRate, 7)));
                    }
                }
            }
            out.U16(record + 4, EncodeTimeCode16(sensor.NormalInterval));
            out.U16(record + 6, EncodeTimeCode16(sensor.AlarmInterval));
            if (sensor.Parameters) {
                const TZelXmlNode* power =
                    TZelXmlNode::FindById(sensor.Parameters->Child.get(), "POWER");
                if (power != nullptr) {
                    out.U8(record + 8,
                           Low8(ReadInt(static_cast<const TZelParameter*>(power)->Value)));
                }
                // Sensor parameters are written as kind 1 at position k, and their count goes into
                // the header's sensor parameter count.
                WriteNumberedParameters935xx(out, layout, sensor.Parameters.get(), 1, k, state,
                                             parameters);
            }
            if (sensor.Outputs) {
                for (const TZelInternalOutput& output : sensor.Outputs->Items()) {
                    // Output capacity is shared by all sensors. Once it is full, the remaining
                    // outputs of this and every later sensor are dropped, while the sensors
                    // themselves are still written.
                    if (g >= layout.SensorOutputCount) break;
                    const std::size_t outRecord =
                        At(layout.SensorOutputTableOffset, kSensorOutputRecordSize935xx, g);
                    out.Fill(outRecord, kSensorOutputRecordSize935xx, 0);
                    // Byte 0 is the slot k, which is why the read gives sensors their slot numbers
                    // as ids.
                    out.U8(outRecord, Low8(k));
                    out.U8(outRecord + 1, Low8(ReadInt(output.Id)));
                    if (g < layout.TagRecordCount()) WriteTag935xx(out, layout, g, output);
                    // An output is tied to the input with the same id. An analog input replaces
                    // byte 1 with its terminal index t and fills that terminal's range and entry.
                    const TZelSensorInput* input = FindItem(sensor.Inputs, output.Id);
                    if (input != nullptr && IsAnalogTerminalType(input->TerminalType)) {
                        const int t = ReadInt(input->Terminal);
                        // A terminal outside the table keeps the output id in byte 1 and writes no
                        // range.
                        if (t >= 0 && t < layout.AnalogInputCount) {
                            out.U8(outRecord + 1, Low8(t));
                            const std::size_t range = At(layout.AnalogInputRangeTableOffset,
                                                         kAnalogInputRangeRecordSize935xx, t);
                            const double span =
                                static_cast<double>(input->MaxRange) - input->MinRange;
                            // With minimum 4 and maximum 20, the span is 16 and the scale 16 /
                            // 4096 = 0.00390625. The read restores the maximum as 4 + 4096 ×
                            // scale.
                            out.F32(range, static_cast<float>(span / 4096.0));
                            out.F32(range + 4, input->MinRange);
                            // The initial value is kept only with auto-calibration on; otherwise 0
                            // is written.
                            out.F32(range + 8, input->AutoCalibration ? input->InitialValue : 0.0F);
                            out.U8(range + 12, input->AutoCalibration ? 1 : 0);
                            const std::size_t entry =
                                At(layout.AnalogInputTableOffset, kAnalogInputRecordSize935xx, t);
                            out.U8(entry, Low8(ReadInt(input->TerminalMode)));
                            // The output id here is what the read uses to find the driver input of
                            // this terminal.
                            out.U8(entry + 1, Low8(ReadInt(output.Id)));
                        }
                    }
                    ++g;
                }
            }
            ++k;
        }
    }
    // The header counts are the numbers actually written, and the read limits its loops by them.
    out.U8(kHeaderSensorCount935xx, Low8(k));
    out.U8(kHeaderSensorOutputCount935xx, Low8(g));
    out.U8(kHeaderSensorParameterCount935xx, Low8(parameters));
    // The output count is also left in the shared write state.
    state.SensorOutputs = g;
    return out.Ok();
}

}  // namespace zel
