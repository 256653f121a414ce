#include "app/logic/ActualValuesWatch.h"

#include <utility>

#include "model/Globals.h"
#include "model/ZelConfigXml.h"

namespace zel {

ActualValuesWatch::ActualValuesWatch(std::chrono::milliseconds period,
                                     std::unique_ptr<StepTimer> timer, PollingHost host,
                                     ActualValuesShown shown)
    : host_(std::move(host)), shown_(std::move(shown)), worker_(period, std::move(timer)) {}

void ActualValuesWatch::Start() {
    worker_.Start([this] { host_.Step([this] { Step(); }); });
}

void ActualValuesWatch::Step() {
    // Another exchange is under way (its waits pump events): this step is skipped.
    if (ConfigXml == nullptr || host_.Activity->Busy()) return;
    // The page was left (or the toggle pressed) while the values were read: nothing to show.
    // Otherwise the rows show it either way: values read now, or the last ones not current.
    const PollOutcome read = PollDevice(
        host_, worker_, [] { return ConfigXml->ReadActualValues(); },
        [] { return ConfigXml->LastError; }, shown_.Error, nullptr, shown_.Values);
    // The page disconnects; unless the user already did something of the kind while the
    // error was shown.
    if (read == PollOutcome::Failed && worker_.Running()) shown_.ReadingFailed();
}

}  // namespace zel
