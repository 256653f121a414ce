#pragma once
// How full the SD card inside a substation is: connect over the chosen link, read the
// configuration, ask for the card's filling, close the link.

#include "app/logic/rows/SdCardFilling.h"
#include "app/logic/workflows/DevicePageConnect.h"
#include "app/logic/workflows/OperationToken.h"
#include "app/logic/workflows/WorkflowListener.h"

class TZelConfigXml;
class TZelProgramXml;

namespace zel {

struct SdCardFillingOutcome : DevicePageOutcome {
    SdCardFillingView Filling;  // when Shown
};

class SdCardFillingRead : public WorkflowCancel {
public:
    // The configuration is read against `catalogue` first.
    SdCardFillingRead(TZelConfigXml& document, const TZelProgramXml* catalogue, ChosenLink link,
                      const OperationToken& operation);

    // Statuses "CONNECTING", "READING" (zel::ConnectAndReadConfiguration) and "SEARCHING".
    SdCardFillingOutcome Run(WorkflowListener& listener);

private:
    TZelConfigXml& document_;
    const TZelProgramXml* catalogue_;
    ChosenLink link_;
};

}  // namespace zel
