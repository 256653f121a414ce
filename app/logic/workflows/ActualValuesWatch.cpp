#include "app/logic/workflows/ActualValuesWatch.h"

#include <utility>

#include "link/ZelInterface.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

namespace zel {

ActualValuesWatch::ActualValuesWatch(const DocumentSlot& document, PollingHost& host,
                                     ActualValuesListener& listener,
                                     std::unique_ptr<StepTimer> timer)
    : DeviceWatch(document, host, Period, std::move(timer)), listener_(listener) {}

void ActualValuesWatch::Start() {
    StartSteps([this] { UpdateActualValues(); });
}

std::string ReadingFailureText(const std::string& lastError, bool linkLost) {
    if (lastError != Text("ACTUAL_VALUES_GET_FAILED")) return lastError;
    return FormatText(Text(linkLost ? "ACTUAL_VALUES_LINK_LOST" : "ACTUAL_VALUES_STOPPED"),
                      {Text("CONNECT_BTN")});
}

void ActualValuesWatch::UpdateActualValues() {
    TZelConfigXml* document = Document();
    // Another exchange is under way (its waits pump events): this step is skipped.
    if (document == nullptr || host_.Activity().Busy()) return;
    // The page was left (or the toggle pressed) while the values were read: nothing to show.
    // Otherwise the rows show it either way: values read now, or the last ones not current.
    // A failure's text is taken while the link is still there to tell why.
    PollDevice(
        host_, worker_, [document] { return document->ReadActualValues(); },
        [document] {
            const TZelInterface* link = document->DeviceInterface.get();
            return ReadingFailureText(document->LastError, link != nullptr && link->LinkLost());
        },
        [this](const std::string& text) {
            listener_.ReadingFailed();
            listener_.Error(text);
        },
        nullptr, [this] { listener_.Values(); });
}

}  // namespace zel
