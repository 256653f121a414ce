#include "model/ScheduleField.h"

namespace zel {

namespace {

// Per thread, like the schedules that read it.
thread_local std::uint64_t scheduleChanges = 0;

}  // namespace

std::uint64_t ScheduleRevision() { return scheduleChanges; }

void CountScheduleChange() { ++scheduleChanges; }

}  // namespace zel
