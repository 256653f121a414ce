// Calculation, calculation output and input records, actuator and actuator input records, the
// analog output scaling, alarm records and the driver-parameter records of the family 1 image.

#include "exchange/ImageFields.h"
#include "exchange/Zel935xxEncodings.h"
#include "exchange/Zel935xxItemSections.h"
#include "exchange/Zel935xxSystemSections.h"
#include "exchange/Zel935xxTags.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelSensors.h"
#include "platform/Numbers.h"

namespace zel {

using tags935xx::At;
using tags935xx::Bounded;
using tags935xx::Decimal;
using tags935xx::FindItem;
using tags935xx::Low8;

namespace {

// Inputs and outputs read from records are numbered "1", "2", ... in their list's order.
template <class List>
void Renumber(List& list) {
    // Each call rewrites every id from its position, so calling it after every Add keeps the ids
    // gapless: a list of three items always ends as "1", "2", "3", whatever ids they held before.
    int number = 1;
    for (auto& item : list.Items()) item.Id = Decimal(number++);
}

// The one device byte of an output id's first character (0 when it is empty).
std::uint8_t FirstDeviceByte(const std::string& text) {
    // Only the first byte of ToDeviceText's result is kept; this is the byte that DeviceCharText
    // turns back into text when an actuator input record is read.
    const std::string device = ToDeviceText(text, 2);
    return device.empty() ? 0 : static_cast<std::uint8_t>(device[0]);
}

// A two-byte field holding the byte and a zero is read as device text; if ReadDeviceText gives no
// value, the result is an empty string.
std::string DeviceCharText(std::uint8_t byte) {
    const std::uint8_t field[2] = {byte, 0};
    return ReadDeviceText(field, 0, 2).value_or(std::string());
}

}  // namespace

void ReadCalculations935xx(TZelConfigXml& document, std::span<const std::uint8_t> image,
                           const ItemContext935xx& context) {
    const TZel935xxImageLayout& layout = context.Layout;
    ImageReader in(image, ImageByteOrder(layout.BigEndian));

    // The header count goes through Bounded with the layout's table size, and the loop never uses
    // the header count directly.
    const int calculations = Bounded(in.U8(kHeaderCalculationCount935xx), layout.CalculationCount);
    for (int k = 0; k < calculations; ++k) {
        const std::size_t record =
            At(layout.CalculationTableOffset, kCalculationRecordSize935xx, k);
        const std::string driver = Decimal(in.U8(record));
        // Records whose driver the device mask does not know are skipped, but k still advances, so
        // ids keep table positions: if record 1 is skipped, the calculations read get ids "0" and
        // "2".
        if (context.Mask.FindCalculationDriver(driver) == nullptr) continue;
        // The collection is created only once a calculation is accepted, which is why the output
        // and input loops below test document.Calculations.
        if (!document.Calculations) document.Calculations = std::make_unique<TZelCalculations>();
        auto calculation = std::make_unique<TZelCalculation>();
        calculation->Id = Decimal(k);
        calculation->Driver = driver;
        // Bytes 1-2 hold the normal interval and bytes 3-4 the alarm interval, both as 16-bit time
        // codes that DecodeTimeCode turns into numbers.
        calculation->NormalInterval = static_cast<float>(DecodeTimeCode(in.U16(record + 1)));
        calculation->AlarmInterval = static_cast<float>(DecodeTimeCode(in.U16(record + 3)));
        document.Calculations->Add(std::move(calculation));
    }

    // Calculation output tags follow the sensor output tags, so output record m uses tag record
    // sensorOutputs + m; with 5 sensor outputs, output record 0 uses tag record 5.
    const int sensorOutputs = in.U8(kHeaderSensorOutputCount935xx);
    const int outputs =
        Bounded(in.U8(kHeaderCalculationOutputCount935xx), layout.CalculationOutputCount);
    for (int m = 0; m < outputs && document.Calculations; ++m) {
        const std::size_t record =
            At(layout.CalculationOutputTableOffset, kCalculationOutputRecordSize935xx, m);
        // Byte 0 is the owning calculation's table position, matched against the position-based Id
        // set above, so the outputs of a skipped calculation are dropped.
        auto* calculation = FindItem(document.Calculations, Decimal(in.U8(record)));
        if (calculation == nullptr) continue;
        if (!calculation->Outputs) calculation->Outputs = std::make_unique<TZelInternalOutputs>();
        TZelInternalOutput* output =
            calculation->Outputs->Add(std::make_unique<TZelInternalOutput>());
        output->Id = Decimal(in.U8(record + 1));
        // An output past the end of the tag table keeps only its id.
        if (sensorOutputs + m < layout.TagRecordCount())
            ReadTag935xx(in, layout, sensorOutputs + m, *output);
    }

    const int inputs =
        Bounded(in.U8(kHeaderCalculationInputCount935xx), layout.CalculationInputCount);
    for (int n = 0; n < inputs && document.Calculations; ++n) {
        const std::size_t record =
            At(layout.CalculationInputTableOffset, kCalculationInputRecordSize935xx, n);
        // Inputs are matched to their calculation in the same way as outputs, through byte 0.
        auto* calculation = FindItem(document.Calculations, Decimal(in.U8(record)));
        if (calculation == nullptr) continue;
        // Byte 1 is a tag number; an input whose tag does not resolve to a reference is left out.
        const auto reference =
            tags935xx::Reference(document, image, layout, context.Mask, in.U8(record + 1));
        if (!reference) continue;
        if (!calculation->Inputs) calculation->Inputs = std::make_unique<TZelInternalInputs>();
        auto input = std::make_unique<TZelInternalInput>();
        input->Input = reference->Text;
        calculation->Inputs->Add(std::move(input));
        // Input ids are positions in the calculation's input list, not values taken from the
        // record.
        Renumber(*calculation->Inputs);
    }
}

void ReadActuators935xx(TZelConfigXml& document, std::span<const std::uint8_t> image,
                        const ItemContext935xx& context) {
    const TZel935xxImageLayout& layout = context.Layout;
    ImageReader in(image, ImageByteOrder(layout.BigEndian));

    // Actuator records are accepted or skipped by driver exactly as calculation records are, with
    // Id set to the table position a.
    const int actuators = Bounded(in.U8(kHeaderActuatorCount935xx), layout.ActuatorCount);
    for (int a = 0; a < actuators; ++a) {
        const std::size_t record = At(layout.ActuatorTableOffset, kActuatorRecordSize935xx, a);
        const std::string driverId = Decimal(in.U8(record));
        const TZelActuatorDriver* driver = context.Mask.FindActuatorDriver(driverId);
        if (driver == nullptr) continue;
        if (!document.Actuators) document.Actuators = std::make_unique<TZelActuators>();
        auto actuator = std::make_unique<TZelActuator>();
        actuator->Id = Decimal(a);
        actuator->Driver = driverId;
        // The type comes from the mask's driver and decides how the input records below are read.
        actuator->Type = driver->Type;
        actuator->NormalInterval = static_cast<float>(DecodeTimeCode(in.U16(record + 1)));
        actuator->AlarmInterval = static_cast<float>(DecodeTimeCode(in.U16(record + 3)));
        const TZelActuatorOutputDriver* definition = driver->FirstOutput();
        // Only "data" and "alarm" actuators get their output here, built from the driver's first
        // output definition; analog outputs are made from the input records further down.
        if ((actuator->Type == "data" || actuator->Type == "alarm") && definition != nullptr) {
            auto output = std::make_unique<TZelActuatorOutput>();
            output->Id = definition->Id;
            output->Terminal = definition->Terminals;
            // As for sensor inputs: the driver fixes the type, and the write needs it to keep
            // the serial terminal's settings.
            output->TerminalType = definition->TerminalType;
            // A serial terminal has two settings bytes, the mode and then the baud code, at the
            // offset the layout gives for that terminal number; with no offset, neither is read.
            if (definition->TerminalType == "COMPORT") {
                if (const auto settings =
                        TerminalSettingsOffset935xx(layout, ReadInt(output->Terminal))) {
                    output->TerminalMode = Decimal(in.U8(*settings));
                    output->BaudRate = Decimal(in.U8(*settings + 1));
                }
            }
            actuator->Outputs = std::make_unique<TZelActuatorOutputs>();
            actuator->Outputs->Add(std::move(output));
        }
        document.Actuators->Add(std::move(actuator));
    }

    // This header count is 16-bit, unlike the 8-bit counts of the other tables.
    const int inputs = Bounded(in.U16(kHeaderActuatorInputCount935xx), layout.ActuatorInputCount);
    for (int b = 0; b < inputs && document.Actuators; ++b) {
        const std::size_t record =
            At(layout.ActuatorInputTableOffset, kActuatorInputRecordSize935xx, b);
        // The field order is reversed from calculation input records: byte 1 holds the actuator
        // position and byte 0 holds the tag number.
        auto* actuator = FindItem(document.Actuators, Decimal(in.U8(record + 1)));
        if (actuator == nullptr) continue;
        const auto reference =
            tags935xx::Reference(document, image, layout, context.Mask, in.U8(record));
        if (!reference) continue;
        // Byte 2 is signed and read two ways: for analog actuators it is the analog output
        // channel, for the others a device character for the referenced output.
        const int third = in.I8(record + 2);
        const bool analog = actuator->Type == "analog";
        // A negative channel names no analog output: the record is dropped whole, so the
        // inputs and outputs made from the others keep their pairing by number.
        if (analog && third < 0) continue;
        // This changes the referenced output in the document itself; a zero byte leaves its
        // OutputId as it was.
        if (!analog && third > 0)
            reference->Output->OutputId = DeviceCharText(static_cast<std::uint8_t>(third));
        if (!actuator->Inputs) actuator->Inputs = std::make_unique<TZelInternalInputs>();
        auto input = std::make_unique<TZelInternalInput>();
        input->Input = reference->Text;
        actuator->Inputs->Add(std::move(input));
        // Renumbering after each add gives input n the id "n", and the analog output made from the
        // same record gets the same number below; WriteActuators935xx relies on this when it finds
        // an input's output by the input's id.
        Renumber(*actuator->Inputs);
        // Non-analog records end here and make no output.
        if (!analog) continue;
        auto output = std::make_unique<TZelActuatorOutput>();
        // The channel becomes the output's terminal number even if it lies outside the scale
        // table.
        output->Terminal = Decimal(third);
        // The driver fixes the type ("AOUT"); without it the range would not reach a file.
        if (const TZelActuatorDriver* driver = context.Mask.FindActuatorDriver(actuator->Driver))
            if (const TZelActuatorOutputDriver* definition = driver->FirstOutput())
                output->TerminalType = definition->TerminalType;
        // Only channels inside the table have a scale record; it holds two floats, at bytes 0 and
        // 4, which AnalogOutputRangeOf turns into the output's range.
        if (third < layout.AnalogOutputCount) {
            const std::size_t scaling =
                At(layout.AnalogOutputScaleTableOffset, kAnalogOutputScaleRecordSize935xx, third);
            tags935xx::AnalogOutputRangeOf(in.F32(scaling), in.F32(scaling + 4), output->MinRange,
                                           output->MaxRange);
        }
        if (!actuator->Outputs) actuator->Outputs = std::make_unique<TZelActuatorOutputs>();
        actuator->Outputs->Add(std::move(output));
        // Renumbering keeps output ids equal to the ids of the inputs they pair with.
        Renumber(*actuator->Outputs);
    }
}

void ReadAlarms935xx(TZelConfigXml& document, std::span<const std::uint8_t> image,
                     const ItemContext935xx& context) {
    const TZel935xxImageLayout& layout = context.Layout;
    ImageReader in(image, ImageByteOrder(layout.BigEndian));
    const int alarms = Bounded(in.U8(kHeaderAlarmCount935xx), layout.AlarmCount);
    for (int q = 0; q < alarms; ++q) {
        const std::size_t record = At(layout.AlarmTableOffset, kAlarmRecordSize935xx, q);
        const int tag = in.U8(record);
        // 0xFF in byte 0 marks an unused record, which WriteAlarms935xx writes into record 0 when
        // the first alarm is not id "0".
        if (tag == 0xFF) continue;
        const auto reference = tags935xx::Reference(document, image, layout, context.Mask, tag);
        if (!reference) continue;
        auto alarm = std::make_unique<TZelAlarm>();
        // Alarm ids are table positions, and each alarm gets driver "1".
        alarm->Id = Decimal(q);
        alarm->Driver = "1";
        // The record holds the delay in byte 1, five floats at bytes 2, 6, 10, 14 and 18, and the
        // mode byte at 22.
        alarm->AlarmDelay = in.U8(record + 1);
        alarm->LowLowLimit = in.F32(record + 2);
        alarm->LowLimit = in.F32(record + 6);
        alarm->HighLimit = in.F32(record + 10);
        alarm->HighHighLimit = in.F32(record + 14);
        alarm->Hysteresis = in.F32(record + 18);
        alarm->AlarmModes = in.U8(record + 22);
        // An alarm read here has exactly one input, with id "1", taken from the tag in byte 0.
        auto input = std::make_unique<TZelInternalInput>();
        input->Id = "1";
        input->Input = reference->Text;
        alarm->Inputs = std::make_unique<TZelInternalInputs>();
        alarm->Inputs->Add(std::move(input));
        if (!document.Alarms) document.Alarms = std::make_unique<TZelAlarms>();
        document.Alarms->Add(std::move(alarm));
    }
}

void ReadDriverParameters935xx(TZelConfigXml& document, std::span<const std::uint8_t> image,
                               const ItemContext935xx& context) {
    const TZel935xxImageLayout& layout = context.Layout;
    ImageReader in(image, ImageByteOrder(layout.BigEndian));
    const int records = Bounded(in.U8(kHeaderParameterCount935xx), layout.ParameterCount);
    for (int p = 0; p < records; ++p) {
        const std::size_t record = At(layout.ParameterTableOffset, kParameterRecordSize935xx, p);
        // Byte 1 is the owner's table position, and byte 0 names the owner's kind: 1 for a sensor,
        // 2 for a calculation, 4 for an actuator.
        const std::string position = Decimal(in.U8(record + 1));
        std::unique_ptr<TZelParameters>* list = nullptr;
        switch (in.U8(record)) {
            case 1:
                if (auto* s = FindItem(document.Sensors, position)) list = &s->Parameters;
                break;
            case 2:
                if (auto* c = FindItem(document.Calculations, position)) list = &c->Parameters;
                break;
            case 4:
                if (auto* a = FindItem(document.Actuators, position)) list = &a->Parameters;
                break;
            default:
                break;
        }
        // Records with any other kind, or whose owner was not read, are dropped.
        if (list == nullptr) continue;
        if (!*list) *list = std::make_unique<TZelParameters>();
        // The new parameter's id is one more than the id of the list's last parameter, or "1" if
        // the list is empty: after an id of "3", the next is "4".
        std::string id = "1";
        const TZelParameter* last = nullptr;
        for (const TZelParameter& parameter : (*list)->Items()) last = &parameter;
        if (last != nullptr) id = Decimal(ReadInt(last->Id) + 1);
        (*list)->Add(std::make_unique<TZelParameter>(id, Decimal(in.I16(record + 2))));
    }
}

bool WriteCalculations935xx(const TZelConfigXml& document, std::span<std::uint8_t> image,
                            const ItemContext935xx& context, ItemWriteState935xx& state) {
    const TZel935xxImageLayout& layout = context.Layout;
    ImageWriter out(image, ImageByteOrder(layout.BigEndian));
    int k = 0;
    int m = 0;
    // Calculation output tags are numbered on from the sensor outputs' tags, matching what
    // ReadCalculations935xx expects.
    int tag = state.SensorOutputs;
    int parameters = 0;
    if (document.Calculations) {
        for (const TZelCalculation& calculation : document.Calculations->Items()) {
            // Calculations past the table's size are not written, and neither are their outputs or
            // inputs.
            if (k >= layout.CalculationCount) break;
            const std::size_t record =
                At(layout.CalculationTableOffset, kCalculationRecordSize935xx, k);
            // Zeroing first leaves every byte not set below at 0.
            out.Fill(record, kCalculationRecordSize935xx, 0);
            out.U8(record, Low8(ReadInt(calculation.Driver)));
            out.U16(record + 1, EncodeTimeCode16(calculation.NormalInterval));
            out.U16(record + 3, EncodeTimeCode16(calculation.AlarmInterval));
            // Parameters are filed with kind 2 and the calculation's position k; the running total
            // goes into the header below.
            WriteNumberedParameters935xx(out, layout, calculation.Parameters.get(), 2, k, state,
                                         parameters);
            if (calculation.Outputs) {
                for (const TZelInternalOutput& output : calculation.Outputs->Items()) {
                    if (m >= layout.CalculationOutputCount) break;
                    const std::size_t outRecord = At(layout.CalculationOutputTableOffset,
                                                     kCalculationOutputRecordSize935xx, m);
                    // Byte 0 holds the position k, not the calculation's Id, so after reading back
                    // the ids are table positions.
                    out.U8(outRecord, Low8(k));
                    out.U8(outRecord + 1, Low8(ReadInt(output.Id)));
                    // Once the tag table is full, outputs are still listed but get no tag, and tag
                    // stops advancing.
                    if (tag < layout.TagRecordCount()) WriteTag935xx(out, layout, tag++, output);
                    ++m;
                }
            }
            ++k;
        }
    }
    out.U8(kHeaderCalculationCount935xx, Low8(k));
    out.U8(kHeaderCalculationOutputCount935xx, Low8(m));
    out.U8(kHeaderCalculationParameterCount935xx, Low8(parameters));

    // Inputs are written in a second pass, with k reset so that each input is stored under the
    // same position its calculation got in the first pass.
    int n = 0;
    k = 0;
    if (document.Calculations) {
        for (const TZelCalculation& calculation : document.Calculations->Items()) {
            if (k >= layout.CalculationCount) break;
            if (calculation.Inputs) {
                for (const TZelInternalInput& input : calculation.Inputs->Items()) {
                    if (n >= layout.CalculationInputCount) break;
                    const std::size_t record =
                        At(layout.CalculationInputTableOffset, kCalculationInputRecordSize935xx, n);
                    out.U8(record, Low8(k));
                    // TagNumber turns the input's reference text back into the tag number that the
                    // reader resolves.
                    out.U8(record + 1, Low8(tags935xx::TagNumber(document, layout,
                                                                 state.SensorOutputs, input.Input)
                                                .Number));
                    ++n;
                }
            }
            ++k;
        }
    }
    out.U8(kHeaderCalculationInputCount935xx, Low8(n));
    // The result is false when the writer reports a failed write.
    return out.Ok();
}

bool WriteActuators935xx(TZelConfigXml& document, std::span<std::uint8_t> image,
                         const ItemContext935xx& context, ItemWriteState935xx& state) {
    const TZel935xxImageLayout& layout = context.Layout;
    ImageWriter out(image, ImageByteOrder(layout.BigEndian));
    // The internal tag table and the analog output scale table are cleared whole, so channels no
    // actuator uses keep all-zero scale records.
    out.Fill(layout.InternalTagTableOffset,
             kInternalTagRecordSize935xx * static_cast<std::size_t>(layout.InternalTagCount), 0);
    out.Fill(layout.AnalogOutputScaleTableOffset,
             kAnalogOutputScaleRecordSize935xx * static_cast<std::size_t>(layout.AnalogOutputCount),
             0);
    out.U8(85, 0);
    int a = 0;
    int b = 0;
    int parameters = 0;
    if (document.Actuators) {
        for (TZelActuator& actuator : document.Actuators->Items()) {
            if (a >= layout.ActuatorCount) break;
            const std::size_t record = At(layout.ActuatorTableOffset, kActuatorRecordSize935xx, a);
            out.Fill(record, kActuatorRecordSize935xx, 0);
            out.U8(record, Low8(ReadInt(actuator.Driver)));
            const bool analog = actuator.Type == "analog";
            const TZelActuatorOutput* first =
                actuator.Outputs ? actuator.Outputs->First() : nullptr;
            // Only a "data" or "alarm" actuator whose first output is on a serial terminal writes
            // that terminal's mode and baud bytes.
            if ((actuator.Type == "data" || actuator.Type == "alarm") && first != nullptr &&
                first->TerminalType == "COMPORT") {
                const int t = ReadInt(first->Terminal);
                if (const auto settings = TerminalSettingsOffset935xx(layout, t)) {
                    // The terminal number decides the second argument given to ReadInt: 0 and 10
                    // for terminals up to 7, and 1 and 7 above that; terminal 3 passes 0 and 10,
                    // terminal 9 passes 1 and 7.
                    const bool base = t <= 7;
                    out.U8(*settings, Low8(ReadInt(first->TerminalMode, base ? 0 : 1)));
                    out.U8(*settings + 1, Low8(ReadInt(first->BaudRate, base ? 10 : 7)));
                }
            }
            out.U16(record + 1, EncodeTimeCode16(actuator.NormalInterval));
            out.U16(record + 3, EncodeTimeCode16(actuator.AlarmInterval));
            // Parameters are filed with kind 4 and position a, matching the kinds
            // ReadDriverParameters935xx accepts.
            WriteNumberedParameters935xx(out, layout, actuator.Parameters.get(), 4, a, state,
                                         parameters);
            if (actuator.Inputs) {
                for (const TZelInternalInput& input : actuator.Inputs->Items()) {
                    if (b >= layout.ActuatorInputCount) break;
                    const std::size_t inRecord =
                        At(layout.ActuatorInputTableOffset, kActuatorInputRecordSize935xx, b);
                    out.Fill(inRecord, kActuatorInputRecordSize935xx, 0);
                    // Byte 1 is the actuator position and byte 0 the tag, the reverse of the
                    // calculation input record.
                    out.U8(inRecord + 1, Low8(a));
                    const auto tag =
                        tags935xx::TagNumber(document, layout, state.SensorOutputs, input.Input);
                    out.U8(inRecord, Low8(tag.Number));
                    // For non-analog actuators, byte 2 is the first device byte of the referenced
                    // output's id; when it is positive, the reader turns it back into that id with
                    // DeviceCharText.
                    if (!analog && tag.Output != nullptr)
                        out.U8(inRecord + 2, FirstDeviceByte(tag.Output->OutputId));
                    if (analog && actuator.Outputs) {
                        // An analog input's output is found through the shared number that
                        // Renumber gave both when they were read.
                        TZelActuatorOutput* output = FindItem(actuator.Outputs, input.Id);
                        if (output != nullptr) {
                            const int c = ReadInt(output->Terminal);
                            // The channel is always written, but a scale record is written only
                            // for channels inside the table.
                            out.U8(inRecord + 2, Low8(c));
                            if (c >= 0 && c < layout.AnalogOutputCount) {
                                const std::size_t scaling =
                                    At(layout.AnalogOutputScaleTableOffset,
                                       kAnalogOutputScaleRecordSize935xx, c);
                                // The fit check refused a range without a usable scale.
                                const auto scale = tags935xx::AnalogOutputScaleOf(output->MinRange,
                                                                                  output->MaxRange);
                                // A missing scale stops the whole write; otherwise the output's
                                // MaxRange is replaced by the scale's value, which is why the
                                // document is not const here.
                                if (!scale) return false;
                                output->MaxRange = scale->MaxRange;
                                out.F32(scaling, scale->Factor);
                                out.F32(scaling + 4, scale->Offset);
                            }
                        }
                    }
                    ++b;
                }
            }
            ++a;
        }
    }
    out.U8(kHeaderActuatorCount935xx, Low8(a));
    // Input counts above 255 still fit here, because this header field is 16-bit.
    out.U16(kHeaderActuatorInputCount935xx, static_cast<std::uint16_t>(b));
    out.U8(kHeaderActuatorParameterCount935xx, Low8(parameters));
    // Every driver parameter written, so the device reads them all back.
    ImageReader counts(image, out.Order());
    out.U8(kHeaderParameterCount935xx,
           Low8(counts.U8(kHeaderSensorParameterCount935xx) +
                counts.U8(kHeaderCalculationParameterCount935xx) + parameters));
    return out.Ok() && counts.Ok();
}

bool WriteAlarms935xx(const TZelConfigXml& document, std::span<std::uint8_t> image,
                      const ItemContext935xx& context) {
    const TZel935xxImageLayout& layout = context.Layout;
    ImageWriter out(image, ImageByteOrder(layout.BigEndian));
    // The sensor output count is read from the image's header, so the header must already hold it
    // when alarms are written.
    const int sensorOutputs = ImageReader(image, out.Order()).U8(kHeaderSensorOutputCount935xx);
    int q = 0;
    bool first = true;
    if (document.Alarms) {
        for (const TZelAlarm& alarm : document.Alarms->Items()) {
            if (q >= layout.AlarmCount) break;
            std::size_t record = At(layout.AlarmTableOffset, kAlarmRecordSize935xx, q);
            out.Fill(record, kAlarmRecordSize935xx, 0);
            // Only the first alarm is checked: if its id is not "0", record 0 is marked unused and
            // writing moves to record 1; later alarms follow in order whatever their ids.
            if (first && alarm.Id != "0") {
                // Record 0 belongs to an alarm of id 0 only.
                out.U8(record, 0xFF);
                q = 1;
                if (q >= layout.AlarmCount) break;
                record = At(layout.AlarmTableOffset, kAlarmRecordSize935xx, q);
                out.Fill(record, kAlarmRecordSize935xx, 0);
            }
            first = false;
            out.U8(record + 1, Low8(alarm.AlarmDelay));
            out.F32(record + 2, alarm.LowLowLimit);
            out.F32(record + 6, alarm.LowLimit);
            out.F32(record + 10, alarm.HighLimit);
            out.F32(record + 14, alarm.HighHighLimit);
            out.F32(record + 18, alarm.Hysteresis);
            out.U8(record + 22, Low8(alarm.AlarmModes));
            const TZelInternalInput* input = alarm.Inputs ? alarm.Inputs->First() : nullptr;
            if (input != nullptr) {
                // The tag number overwrites byte 0; an alarm with no input keeps the 0 from the
                // fill.
                out.U8(record,
                       Low8(tags935xx::TagNumber(document, layout, sensorOutputs, input->Input)
                                .Number));
            }
            ++q;
        }
    }
    // The count includes the 0xFF placeholder: alarms "1" and "2" give a count of 3.
    out.U8(kHeaderAlarmCount935xx, Low8(q));
    return out.Ok();
}

}  // namespace zel
