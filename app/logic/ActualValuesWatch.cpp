#include "app/logic/ActualValuesWatch.h"

#include <utility>

#include "link/ZelInterface.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

namespace zel {

ActualValuesWatch::ActualValuesWatch(std::chrono::milliseconds period,
                                     std::unique_ptr<StepTimer> timer, PollingHost host,
                                     ActualValuesShown shown)
    : host_(std::move(host)), shown_(std::move(shown)), worker_(period, std::move(timer)) {}

void ActualValuesWatch::Start() {
    worker_.Start([this] { host_.Step([this] { Step(); }); });
}

std::string ReadingFailureText(const std::string& lastError, bool linkLost) {
    if (lastError != Text("ACTUAL_VALUES_GET_FAILED")) return lastError;
    return FormatText(Text(linkLost ? "ACTUAL_VALUES_LINK_LOST" : "ACTUAL_VALUES_STOPPED"),
                      {Text("CONNECT_BTN")});
}

void ActualValuesWatch::Step() {
    // Another exchange is under way (its waits pump events): this step is skipped.
    if (ConfigXml == nullptr || host_.Activity->Busy()) return;
    // The page was left (or the toggle pressed) while the values were read: nothing to show.
    // Otherwise the rows show it either way: values read now, or the last ones not current.
    // A failure's text is taken while the link is still there to tell why.
    PollDevice(
        host_, worker_, [] { return ConfigXml->ReadActualValues(); },
        [] {
            const TZelInterface* link = ConfigXml->DeviceInterface.get();
            return ReadingFailureText(ConfigXml->LastError, link != nullptr && link->LinkLost());
        },
        [this](const std::string& text) {
            shown_.ReadingFailed();
            shown_.Error(text);
        },
        nullptr, shown_.Values);
}

}  // namespace zel
