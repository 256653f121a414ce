#pragma once
// Writing the document's configuration to a substation: validation and the family's own
// checks first (a refused configuration sends nothing), connect, then the optional overwrite
// of the system information and the configuration itself; the link is closed again. Cancel
// stays live until the first command or transfer that changes the device, and is locked from
// there on.

#include <string>

#include "app/logic/workflows/OperationToken.h"
#include "app/logic/workflows/WorkflowListener.h"

class TZelConfigXml;
class TZelDeviceMask;
class TZelProgramXml;

namespace zel {

struct WriteOutcome {
    enum class Result { Invalid, Failed, Written };
    Result Ended = Result::Failed;
    std::string Validation;  // the validation's text when Invalid
    std::string Error;       // the failure's text when Failed
    // Failed because Cancel was pressed during this write, on the wait page or in a dialog of
    // the write (Error is the cancel's text then).
    bool Cancelled = false;
    // The configuration write ran (it may have taken over the device's newer version).
    bool WriteAttempted = false;
};

class ConfigurationWrite : public WorkflowCancel {
public:
    // The document is checked against `mask` and `catalogue` first. `accessLevel` 2 may
    // overwrite the system information of a family that keeps one.
    ConfigurationWrite(TZelConfigXml& document, TZelDeviceMask* mask, TZelProgramXml* catalogue,
                       ChosenLink link, int accessLevel, const OperationToken& operation);

    // Statuses "VALIDATING", "CONNECTING", "WRITING"; asks "OVERWRITE_SYSINFO" where allowed;
    // reports CancelLocked("WRITE_CANNOT_BE_CANCELLED") just before the device first changes.
    // A cancel before then ends with the text of "WRITE_CANCELLED".
    WriteOutcome Run(WorkflowListener& listener);

private:
    TZelConfigXml& document_;
    TZelDeviceMask* mask_;
    TZelProgramXml* catalogue_;
    ChosenLink link_;
    int accessLevel_;
};

}  // namespace zel
