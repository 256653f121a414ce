#pragma once
// What a one-shot device workflow (read, write, download, firmware upgrade, a device page's
// connect, the SD card and sensor probe reads, the card reader copy) tells the window while it
// runs, and the link it opens. The workflow runs its steps on the document it was given and
// hands the window's cancel flag to the link's waits; the window only shows what it hears.
// Every report but Status has a default that shows nothing.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "app/logic/workflows/OperationToken.h"

class TZelConfigXml;

namespace zel {

// The link the user chose on the link pages.
struct ChosenLink {
    int Kind = 0;  // lkDirectCom, lkModem or lkTcpIp
    std::string Target;
    int BaudRate = 0;
    std::string Number;
};

class WorkflowListener {
public:
    virtual ~WorkflowListener() = default;
    // The step now running, a message key; the first one starts the operation's wait.
    virtual void Status(std::string_view statusKey) = 0;
    // From here on the operation cannot be cancelled, for the reason `reasonKey` names.
    virtual void CancelLocked([[maybe_unused]] std::string_view reasonKey) {}
    // A device read is about to replace every item of the document.
    virtual void ItemsReplacing() {}
    // Runs `fill`, a step on `document` that fills in what the document derives by itself
    // (the names and values a validation completes): the window counts that as no edit.
    virtual void FillsIn([[maybe_unused]] const TZelConfigXml& document,
                         const std::function<void()>& fill) {
        fill();
    }
    // The configuration as it stands counts as kept: a device read returned, or the
    // configuration was saved.
    virtual void ConfigurationKept() {}
    // A yes/no question, the text of a message key; true for Yes.
    virtual bool ConfirmKey([[maybe_unused]] std::string_view questionKey) { return false; }
    // The document now names its substation.
    virtual void StationNamed([[maybe_unused]] const std::string& name) {}
    // A transfer with progress counters starts, and ends.
    virtual void TransferStarted() {}
    virtual void TransferEnded() {}
    // A copy without a link has moved `kilobytes` so far, under the status `statusKey`; the
    // window shows it and serves its events meanwhile (no link's waits do that here).
    virtual void Copied([[maybe_unused]] std::string_view statusKey,
                        [[maybe_unused]] std::uint64_t kilobytes) {}
    // Whether the user left the operation's page while it ran: its result is no news then,
    // and a link it would have kept open is closed.
    virtual bool Abandoned() const { return false; }
};

// The cancel of a one-shot workflow: the token of the operation the window started for it
// (zel::OperationToken, which lowered the flag), handed to the link's waits. A Cancel belongs
// to the operation it was pressed in: the workflow's failure counts as cancelled only when the
// flag went up during its own run.
class WorkflowCancel {
public:
    // `token` must be a started one (std::logic_error otherwise).
    explicit WorkflowCancel(const OperationToken& token) : token_(token), flag_(token.Flag()) {}
    void Cancel() { token_.Cancel(); }
    bool Cancelled() const { return token_.Cancelled(); }

protected:
    // What a failure of this operation says: `failure`, or the cancel's text (the text of
    // `cancelKey`) when Cancel was pressed during the operation.
    std::string FailureOrCancel(std::string failure,
                                std::string_view cancelKey = "OPERATION_CANCELLED") const {
        return token_.End(std::move(failure), cancelKey).Text;
    }

    OperationToken token_;
    std::atomic<bool>& flag_;
};

}  // namespace zel
