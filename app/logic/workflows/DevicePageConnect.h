#pragma once
// Opening a device page (actual values, terminal, GSM, GPS): connect the document over the
// chosen link and, when asked, read its configuration; the link stays open for the page. A
// page that cannot open, or that the user left meanwhile, finds the link closed again; the
// window only shows the failure and goes back.

#include <functional>
#include <string>

#include "app/logic/workflows/OperationToken.h"
#include "app/logic/workflows/WorkflowListener.h"

class TZelConfigXml;
class TZelProgramXml;

namespace zel {

// How a device page's operation ended.
struct DevicePageOutcome {
    enum class Result {
        Shown,    // the page may show what the operation got
        Refused,  // the operation failed: Error says why; the link is closed
        Left      // the user went elsewhere meanwhile: nothing to show; the link is closed
    };
    Result Ended = Result::Refused;
    std::string Error;
    // Error is there because Cancel was pressed during the operation (the cancel's text).
    bool Cancelled = false;
};

// What a page needs of the link.
struct DevicePageRequest {
    bool ReadConfiguration = true;
    // A failed read refuses the page; otherwise it opens on the bare link, with the read's
    // failure in Error.
    bool ReadRequired = true;
    // After a read: why the page cannot work with the configuration read, empty when it can.
    std::function<std::string(const TZelConfigXml&)> Refusal;
};

struct DevicePageLink : DevicePageOutcome {
    bool Read = false;  // the configuration was read (or no read was asked for)
};

class DevicePageConnect : public WorkflowCancel {
public:
    // A configuration read in it is read against `catalogue`.
    DevicePageConnect(TZelConfigXml& document, const TZelProgramXml* catalogue, ChosenLink link,
                      const OperationToken& operation);

    // Status "CONNECTING", then with a read "READING", the items reported replaced just before
    // it and the configuration kept after it.
    DevicePageLink Run(const DevicePageRequest& request, WorkflowListener& listener);

private:
    TZelConfigXml& document_;
    const TZelProgramXml* catalogue_;
    ChosenLink link_;
};

}  // namespace zel
