#pragma once
// What the family 4 writer will put into the image, worked out before a byte is written: the
// item records with their identifiers, the attribute and output records, which output records
// the "LOG" data output, the transponder and the alarms mark. A document that does not fit is
// refused here, so the writer either builds the whole image or none.

#include <cstdint>
#include <string>
#include <vector>

class TZelConfigXml;
class TZelSensor;
class TZelActuator;
class TZelAlarm;
class TZelInternalOutput;
class TZelParameters;

namespace zel {

struct ItemRecordPlan070 {
    const TZelSensor* Sensor = nullptr;        // a sensor record, or
    const TZelActuator* DataOutput = nullptr;  // a data output record
    std::int32_t Identifier = 0;
};

struct AttributeRecordPlan070 {
    std::int32_t Number = 0;  // parameter id - 1
    std::int32_t Owner = 0;
    std::int64_t Value = 0;
};

struct OutputRecordPlan070 {
    const TZelInternalOutput* Output = nullptr;
    std::int32_t Identifier = 0;
    std::int32_t Owner = 0;
    bool Logged = false;       // an input of the "LOG" data output
    bool Transponded = false;  // an input of another data output
    const TZelAlarm* Alarm = nullptr;
};

struct WritePlan070 {
    std::vector<ItemRecordPlan070> Items;
    std::vector<AttributeRecordPlan070> Attributes;
    std::vector<OutputRecordPlan070> Outputs;
    std::int64_t NextIdentifier = 0;
    // The data outputs with the fixed drivers, in document order: each sets the fields of its
    // driver, so the last one stands.
    std::vector<const TZelActuator*> LogOutputs;
    std::vector<const TZelActuator*> CommandOutputs;
};

struct PlanResult070 {
    bool Ok = false;
    std::string ErrorKey;  // message key of the refusal
    std::string Why;       // what does not fit, for the communication log
};

// Plans the item, attribute and output records of the document, or says why it cannot be
// written: more than 16 items (sensors and data outputs other than "LOG" and "CMD"), 64
// numbered parameters or 64 sensor outputs (each with its own message key), two item records
// or two outputs of one sensor with one identifier, an identifier beyond 32 bits, an input
// (of "LOG", another data output or an alarm) that names no written sensor output, an alarm
// without input, two alarms on one output.
PlanResult070 PlanRecords070(const TZelConfigXml& document, WritePlan070& plan);

}  // namespace zel
