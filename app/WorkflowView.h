#pragma once
// How the main window shows a one-shot device workflow (app/logic/workflows/WorkflowListener.h): the
// first status starts a zel::DeviceOperation (busy cursor, wait page, the call marked busy),
// later ones change the wait page's status; the other reports go to the window. Finish ends
// the operation and says whether the user left its page meanwhile.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/DeviceOperation.h"
#include "app/logic/workflows/WorkflowListener.h"

namespace zel {

class WindowServices;

// A listener that also answers a workflow's own questions derives from it and from that
// workflow's listener, which share this one's interface.
class WorkflowView : public virtual WorkflowListener {
public:
    explicit WorkflowView(WindowServices& window) : window_(window) {}

    void Status(std::string_view statusKey) override;
    void CancelLocked(std::string_view reasonKey) override;
    void ItemsReplacing() override;
    void FillsIn(const TZelConfigXml& document, const std::function<void()>& fill) override;
    void ConfigurationKept() override;
    bool ConfirmKey(std::string_view questionKey) override;
    void StationNamed(const std::string& name) override;
    void TransferStarted() override;
    void TransferEnded() override;
    void Copied(std::string_view statusKey, std::uint64_t kilobytes) override;
    bool Abandoned() const override;

    // Whether the operation's wait started.
    bool Started() const { return operation_.has_value(); }
    // The operation's end (the cursor restored, Cancel usable again); true when the user left
    // its page while it ran.
    bool Finish();

protected:
    WindowServices& window_;

private:
    std::optional<DeviceOperation> operation_;
};

}  // namespace zel
