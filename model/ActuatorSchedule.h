#pragma once
// The rates every data output of a document runs on a whole multiple of: the first log
// actuator's rates, or, without a log actuator, the smallest rates of all actuators. Every
// actuator's check asks for them, so a whole-document validation holds one
// ActuatorScheduleScope: the answer is worked out once and kept up to date as the checks fill
// in actuators' types and rates, and the list is walked again only when such a change can
// move the answer. Outside a scope each question walks the list.

#include <cstddef>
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

// What the base reads of an actuator, as it was before a check changed it.
struct ScheduleFields {
    explicit ScheduleFields(const TZelActuator& actuator);
    std::string Type;
    float Normal;
    float Alarm;
};

// A check changed `actuator` from `before` to what it holds now: a kept answer that the change
// can move is dropped.
void ScheduleFieldsChanged(const TZelActuator& actuator, const ScheduleFields& before);

// How many walks of an actuator list for a base this thread has made.
std::size_t ScheduleWalkCount();

// Keeps the base of `document`'s actuators for the checks run until the scope ends (scopes
// nest). Between the checks the actuators' types and rates change only through the checks.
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
    ScheduleBase base_;
    const TZelActuator* firstLog_ = nullptr;  // the actuator the kept base comes from, if any
};

}  // namespace zel
