/*
 * Connects and reads the configuration, then asks the device how full its SD card is. The outcome
 * is one of three: the page was left, a failure or cancel, or the filling to show.
 */
#include "app/logic/workflows/SdCardFillingRead.h"

#include <utility>

#include "app/logic/workflows/ConfigurationRead.h"
#include "model/ZelConfigXml.h"

namespace zel {

SdCardFillingRead::SdCardFillingRead(TZelConfigXml& document, const TZelProgramXml* catalogue,
                                     ChosenLink link, const OperationToken& operation)
    : WorkflowCancel(operation),
      document_(document),
      catalogue_(catalogue),
      link_(std::move(link)) {}

SdCardFillingOutcome SdCardFillingRead::Run(WorkflowListener& listener) {
    bool ok = ConnectAndReadConfiguration(document_, catalogue_, link_, flag_, listener);
    int percent = 0;
    int kilobytes = 0;
    if (ok) {
        listener.Status("SEARCHING");
        ok = document_.GetSdCardFilling(percent, kilobytes);
    }
    // Closed on every path, including a failed connect.
    document_.CloseInterface();
    SdCardFillingOutcome outcome;
    // A page left wins over any failure, so no error is reported for it.
    if (listener.Abandoned()) {
        outcome.Ended = DevicePageOutcome::Result::Left;
    } else if (!ok) {
        outcome.Cancelled = Cancelled();
        outcome.Error = FailureOrCancel(document_.LastError);
    } else {
        outcome.Ended = DevicePageOutcome::Result::Shown;
        outcome.Filling = SdCardFillingOf(percent, kilobytes);
    }
    return outcome;
}

}  // namespace zel
