#pragma once
// The rates every data output of a document runs on a whole multiple of: the first log
// actuator's rates, or, without a log actuator, the smallest rates of all actuators. Every
// actuator's check asks for them, so a whole-document validation holds one
// ActuatorScheduleScope (through its zel::ValidationPass): the answer is worked out once and
// kept up to date as the checks fill in actuators' types and rates, and the list is walked
// again only when such a change can move the answer. A change made anywhere else (an editor
// setting a rate while the pass runs) is counted by the actuator's fields
// (model/ScheduleField.h), and so is a change of the list: an actuator added to it (or the list
// read), or one destroyed, as one removed from it is. The answer kept from before such a change
// is worked out again. Outside a scope each question walks the list.

#include <cstddef>
#include <cstdint>
#include <string>

class TZelActuator;
class TZelActuators;
class TZelConfigXml;

namespace zel {

// Stands for "no rate" in a base (and while the smallest rate is looked for).
inline constexpr double NoScheduleRate = 2147483648.0;

struct ScheduleBase {
    double Normal = NoScheduleRate;
    double Alarm = NoScheduleRate;
};

// The base of `actuators`' items, from a walk of the list.
ScheduleBase ScheduleBaseOf(const TZelActuators& actuators);

// The base of the working document's first actuator list: the innermost scope's answer when it
// keeps the working document, else a walk.
ScheduleBase WorkingScheduleBase();

// What the base reads of an actuator, as it was before a check changed it, and the
// ScheduleRevision then.
struct ScheduleFields {
    explicit ScheduleFields(const TZelActuator& actuator);
    std::string Type;
    float Normal;
    float Alarm;
    std::uint64_t Revision;
};

// A check changed `actuator` from `before` to what it holds now, and nothing else changed
// since: a kept answer that the change can move is dropped, one it cannot move is kept. A kept
// answer older than `before` is dropped.
void ScheduleFieldsChanged(const TZelActuator& actuator, const ScheduleFields& before);

// How many walks of an actuator list for a base this thread has made.
std::size_t ScheduleWalkCount();

// Keeps the base of `document`'s actuators for the checks run until the scope ends (scopes
// nest). Code that reorders the list, or links an actuator into it, by hand rather than through
// TZelActuators::Add counts the change itself (CountScheduleChange).
class ActuatorScheduleScope {
public:
    explicit ActuatorScheduleScope(const TZelConfigXml& document);
    ~ActuatorScheduleScope();
    ActuatorScheduleScope(const ActuatorScheduleScope&) = delete;
    ActuatorScheduleScope& operator=(const ActuatorScheduleScope&) = delete;

private:
    friend ScheduleBase WorkingScheduleBase();
    friend void ScheduleFieldsChanged(const TZelActuator&, const ScheduleFields&);

    const TZelConfigXml& document_;
    ActuatorScheduleScope* previous_;
    bool kept_ = false;
    std::uint64_t revision_ = 0;  // the ScheduleRevision the kept base is right for
    ScheduleBase base_;
    const TZelActuator* firstLog_ = nullptr;  // the actuator the kept base comes from, if any
};

}  // namespace zel
