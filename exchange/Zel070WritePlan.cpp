/*
 * Works out every record of the family 4 image before anything is written, walking the document in
 * a fixed order: sensors with their item, attribute and output records, then actuators, then the
 * inputs of data outputs, then alarms. Identifiers come from one counter that moves past each
 * numeric sensor id, so data outputs and sensors without a numeric id take the next free one.
 * Inputs and alarms only mark or attach to output records already planned. The first refusal ends
 * the walk, leaving the plan filled up to that point.
 */
#include "exchange/Zel070WritePlan.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "exchange/Zel070Encodings.h"
#include "exchange/Zel070Image.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelSensors.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace zel {

namespace {

// Held in 64 bits so the counter can reach one past the largest 32-bit identifier and still be
// compared without overflow.
constexpr std::int64_t kLargestIdentifier = std::numeric_limits<std::int32_t>::max();

// Data outputs with these drivers get no item record and no identifier; they are kept in
// LogOutputs and CommandOutputs instead.
bool IsFixedDriver(const TZelActuator& item) {
    return item.Driver == "LOG" || item.Driver == "CMD";
}

// Whether a text is a whole number in 32 bits, as the records hold identifiers.
bool IsIdentifier(std::string_view text) { return ReadInt(text, 0) == ReadInt(text, 1); }

// The number of a numbered parameter (an attribute record); 0 for any other parameter.
std::int32_t AttributeNumber(std::string_view id) { return std::max(ReadInt(id, 0), 0); }

class Planner {
public:
    Planner(const TZelConfigXml& document, WritePlan070& plan) : doc_(document), plan_(plan) {}

    PlanResult070 Run() {
        // The caller's plan is reset, so nothing from an earlier run stays in it.
        plan_ = {};
        if (doc_.Sensors) {
            for (const TZelSensor& sensor : doc_.Sensors->Items()) {
                // A helper that refuses has already stored its reason in result_.
                if (!AddSensor(sensor)) return result_;
            }
        }
        if (doc_.Actuators) {
            for (const TZelActuator& item : doc_.Actuators->Items()) {
                if (item.Driver == "LOG") plan_.LogOutputs.push_back(&item);
                if (item.Driver == "CMD") plan_.CommandOutputs.push_back(&item);
                // LOG and CMD items are only listed, while any other driver takes an item record
                // and the next identifier.
                if (!IsFixedDriver(item) && !AddDataOutput(item)) return result_;
            }
            // This second pass runs after every item record exists. CMD inputs are not marked, LOG
            // inputs mark their output records Logged, and the inputs of any other driver mark
            // them Transponded.
            for (const TZelActuator& item : doc_.Actuators->Items()) {
                if (item.Driver == "CMD" || !item.Inputs) continue;
                const bool log = item.Driver == "LOG";
                for (const TZelInternalInput& input : item.Inputs->Items()) {
                    OutputRecordPlan070* record = Resolve("data output " + item.Id, input.Input);
                    if (record == nullptr) return result_;
                    (log ? record->Logged : record->Transponded) = true;
                }
            }
        }
        if (doc_.Alarms) {
            for (const TZelAlarm& alarm : doc_.Alarms->Items()) {
                const std::string owner = "alarm " + alarm.Id;
                // Only an alarm's first input is used, and an alarm without one is refused.
                const TZelInternalInput* input = alarm.Inputs ? alarm.Inputs->First() : nullptr;
                if (input == nullptr) return Refuse(owner + ": no input");
                OutputRecordPlan070* record = Resolve(owner, input->Input);
                if (record == nullptr) return result_;
                // Each output record takes at most one alarm; a second alarm on it is refused with
                // a message naming the first.
                if (record->Alarm != nullptr)
                    return Refuse(owner + ": output \"" + input->Input + "\" already has alarm " +
                                  record->Alarm->Id);
                record->Alarm = &alarm;
            }
        }
        result_.Ok = true;
        return result_;
    }

private:
    PlanResult070 Refuse(std::string why, const char* key = "SYS_CONFIG_UPDATE_FAILED") {
        result_ = {false, key, std::move(why)};
        return result_;
    }

    bool AddItem(const std::string& owner, ItemRecordPlan070 item) {
        // The count limit is checked before the identifier, and the identifier set covers sensors
        // and data outputs alike.
        if (plan_.Items.size() >= static_cast<std::size_t>(kItemRecords070)) {
            Refuse(owner + ": more than " + std::to_string(kItemRecords070) +
                       " sensors and data outputs",
                   "MAX_ZEL70_DRIVERS_REACHED");
            return false;
        }
        if (!identifiers_.insert(item.Identifier).second) {
            Refuse(owner + ": identifier " + std::to_string(item.Identifier) +
                   " is another record's");
            return false;
        }
        plan_.Items.push_back(item);
        return true;
    }

    bool AddAttributes(const std::string& owner, const TZelParameters* parameters,
                       std::int32_t identifier) {
        if (parameters == nullptr) return true;
        for (const TZelParameter& parameter : parameters->Items()) {
            // Only parameters whose id reads as a positive number become attribute records. The
            // record holds id - 1, so parameter "3" is number 2, and a value that is no number is
            // stored as 0. The limit counts the records of all owners together.
            const std::int32_t number = AttributeNumber(parameter.Id);
            if (number == 0) continue;
            if (plan_.Attributes.size() >= static_cast<std::size_t>(kAttributeRecords070)) {
                Refuse(owner + ": more than " + std::to_string(kAttributeRecords070) +
                           " numbered parameters",
                       "MAX_ZEL70_ATTRIBUTES_REACHED");
                return false;
            }
            plan_.Attributes.push_back(
                {number - 1, identifier, IntegerFromText070(parameter.Value, 0)});
        }
        return true;
    }

    bool AddSensor(const TZelSensor& sensor) {
        const std::string owner = "sensor " + sensor.Id;
        const std::int64_t free = plan_.NextIdentifier;
        if (free > kLargestIdentifier) {
            Refuse(owner + ": no identifier left");
            return false;
        }
        // A sensor whose id is no number takes the next free identifier.
        const std::int32_t id32 = ReadInt(sensor.Id, static_cast<std::int32_t>(free));
        // The counter moves past each numeric id at or above it: sensors "5" then "x" get 5 then
        // 6, leaving the counter at 7. A smaller id leaves the counter alone, and a repeated id is
        // refused by AddItem.
        if (id32 >= free) plan_.NextIdentifier = std::int64_t{id32} + 1;
        if (!AddItem(owner, {&sensor, nullptr, id32})) return false;
        if (!AddAttributes(owner, sensor.Parameters.get(), id32)) return false;
        if (!sensor.Outputs) return true;
        std::set<std::int32_t> outputIds;
        for (const TZelInternalOutput& output : sensor.Outputs->Items()) {
            if (plan_.Outputs.size() >= static_cast<std::size_t>(kOutputRecords070)) {
                Refuse(
                    owner + ": more than " + std::to_string(kOutputRecords070) + " sensor outputs",
                    "MAX_ZEL70_PARAMETRES_REACHED");
                return false;
            }
            // An output id that is no number reads as 0, so two such outputs of one sensor
            // collide. The output limit above counts the outputs of all sensors together.
            const std::int32_t outputId = ReadInt(output.Id, 0);
            if (!outputIds.insert(outputId).second) {
                Refuse(owner + ": output identifier " + std::to_string(outputId) +
                       " is another output's");
                return false;
            }
            plan_.Outputs.push_back({&output, outputId, id32});
        }
        return true;
    }

    bool AddDataOutput(const TZelActuator& item) {
        const std::string owner = "data output " + item.Id;
        if (plan_.NextIdentifier > kLargestIdentifier) {
            Refuse(owner + ": no identifier left");
            return false;
        }
        // Sensors are all planned first, so this identifier is larger than every sensor's: sensors
        // 1 to 3 give the first data output 4. The counter advances only once the item record is
        // accepted.
        const auto identifier = static_cast<std::int32_t>(plan_.NextIdentifier);
        if (!AddItem(owner, {nullptr, &item, identifier})) return false;
        ++plan_.NextIdentifier;
        return AddAttributes(owner, item.Parameters.get(), identifier);
    }

    // The output record a reference names: a sensor's output that is written, whose id is a
    // number (the record holds the id as one).
    OutputRecordPlan070* Resolve(const std::string& owner, const std::string& reference) {
        const InputReference ref = SplitInputReference(reference);
        if (ref.Kind == "sensor") {
            for (const ItemRecordPlan070& item : plan_.Items) {
                // Only the first item record of the named sensor is searched, and within it only
                // the first output whose id matches. If that output's id is no whole number, the
                // reference is refused rather than used.
                if (item.Sensor == nullptr || item.Sensor->Id != ref.ItemId) continue;
                for (OutputRecordPlan070& record : plan_.Outputs) {
                    if (record.Owner != item.Identifier || !SameId(record.Output->Id, ref.OutputId))
                        continue;
                    if (!IsIdentifier(record.Output->Id)) break;
                    // The pointer stays valid because output records are only added while sensors
                    // are planned, which is before any lookup.
                    return &record;
                }
                break;
            }
        }
        Refuse(owner + ": input \"" + reference + "\" names no sensor output the device holds");
        return nullptr;
    }

    const TZelConfigXml& doc_;
    WritePlan070& plan_;
    PlanResult070 result_;
    // Holds the identifiers of all item records planned so far, for the duplicate check.
    std::set<std::int32_t> identifiers_;
};

}  // namespace

PlanResult070 PlanRecords070(const TZelConfigXml& document, WritePlan070& plan) {
    return Planner(document, plan).Run();
}

}  // namespace zel
