#include "model/ActuatorSchedule.h"

#include "model/ScheduleField.h"
#include "model/WorkingDocument.h"
#include "model/ZelActuator.h"
#include "model/ZelActuators.h"
#include "model/ZelConfigXml.h"
#include "model/ZelReferences.h"

namespace zel {

namespace {

// Per thread, like the working document.
thread_local ActuatorScheduleScope* innermost = nullptr;
thread_local std::size_t walks = 0;

bool IsLog(const std::string& type) { return type == "log"; }

// Whether a rate going from `before` to `now` can move the smallest rate `least` of a list
// that holds it: a new smaller rate, or the rate that was the smallest changing.
bool MovesLeast(float before, float now, double least) {
    if (before == now) return false;
    return (now > 0 && now < least) || (before > 0 && before == least);
}

// The base of `actuators` and the first log actuator it comes from (null when there is none).
ScheduleBase WalkForBase(const TZelActuators& actuators, const TZelActuator*& firstLog) {
    ++walks;
    firstLog = nullptr;
    ScheduleBase base;
    for (const TZelActuator& actuator : actuators.Items()) {
        if (IsLog(actuator.Type)) {
            firstLog = &actuator;
            return {actuator.NormalInterval, actuator.AlarmInterval};
        }
        if (actuator.NormalInterval > 0 && actuator.NormalInterval < base.Normal)
            base.Normal = actuator.NormalInterval;
        if (actuator.AlarmInterval > 0 && actuator.AlarmInterval < base.Alarm)
            base.Alarm = actuator.AlarmInterval;
    }
    return base;
}

}  // namespace

ScheduleBase ScheduleBaseOf(const TZelActuators& actuators) {
    const TZelActuator* firstLog = nullptr;
    return WalkForBase(actuators, firstLog);
}

ScheduleBase WorkingScheduleBase() {
    const TZelActuators* actuators = DocumentActuators();
    if (actuators == nullptr) return {};
    ActuatorScheduleScope* scope = innermost;
    if (scope == nullptr || &scope->document_ != WorkingDocument())
        return ScheduleBaseOf(*actuators);
    const std::uint64_t revision = ScheduleRevision();
    if (!scope->kept_ || scope->revision_ != revision) {
        scope->base_ = WalkForBase(*actuators, scope->firstLog_);
        scope->kept_ = true;
        scope->revision_ = revision;
    }
    return scope->base_;
}

ScheduleFields::ScheduleFields(const TZelActuator& actuator)
    : Type(actuator.Type),
      Normal(actuator.NormalInterval),
      Alarm(actuator.AlarmInterval),
      Revision(ScheduleRevision()) {}

void ScheduleFieldsChanged(const TZelActuator& actuator, const ScheduleFields& before) {
    const bool wasLog = IsLog(before.Type);
    const bool isLog = IsLog(actuator.Type);
    // Every scope that keeps the working document's base, the outer ones too: they answer
    // again once the inner ones end.
    for (ActuatorScheduleScope* scope = innermost; scope != nullptr; scope = scope->previous_) {
        if (!scope->kept_ || &scope->document_ != WorkingDocument()) continue;
        // Kept before another change: its answer is worked out again, this change with it.
        if (scope->revision_ != before.Revision) {
            scope->kept_ = false;
            continue;
        }
        // Only this check's own writes since `before`: the answer follows them below.
        scope->revision_ = ScheduleRevision();
        if (scope->firstLog_ != nullptr) {
            // Only the first log actuator's rates count; an actuator that turns into a log one
            // may stand before it.
            if (&actuator == scope->firstLog_ && isLog)
                scope->base_ = {actuator.NormalInterval, actuator.AlarmInterval};
            else if (&actuator == scope->firstLog_ || (isLog && !wasLog))
                scope->kept_ = false;
            continue;
        }
        // Without a log actuator every actuator's rates count. The actuator may not be in the
        // list (a copy being edited), so a change that could move the smallest rates is walked
        // again rather than taken.
        if (isLog || MovesLeast(before.Normal, actuator.NormalInterval, scope->base_.Normal) ||
            MovesLeast(before.Alarm, actuator.AlarmInterval, scope->base_.Alarm))
            scope->kept_ = false;
    }
}

std::size_t ScheduleWalkCount() { return walks; }

ActuatorScheduleScope::ActuatorScheduleScope(const TZelConfigXml& document)
    : document_(document), previous_(innermost) {
    innermost = this;
}

ActuatorScheduleScope::~ActuatorScheduleScope() { innermost = previous_; }

}  // namespace zel
