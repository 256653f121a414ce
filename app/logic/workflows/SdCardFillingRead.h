#pragma once
// How full the SD card inside a substation is: connect over the chosen link, read the
// configuration, ask for the card's filling, close the link.

#include "app/logic/rows/SdCardFilling.h"
#include "app/logic/workflows/DevicePageConnect.h"
#include "app/logic/workflows/OperationToken.h"
#include "app/logic/workflows/WorkflowListener.h"

class TZelConfigXml;

namespace zel {

struct SdCardFillingOutcome : DevicePageOutcome {
    SdCardFillingView Filling;  // when Shown
};

class SdCardFillingRead : public WorkflowCancel {
public:
    SdCardFillingRead(TZelConfigXml& document, ChosenLink link, const OperationToken& operation);

    // Statuses "CONNECTING", "READING" (zel::ConnectAndReadConfiguration) and "SEARCHING".
    SdCardFillingOutcome Run(WorkflowListener& listener);

private:
    TZelConfigXml& document_;
    ChosenLink link_;
};

}  // namespace zel
