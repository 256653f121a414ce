#pragma once
// How the main window runs the firmware upgrade (the dispatcher's branch of mode 6): the
// window's dialogs answer what zel::FirmwareUpgrade asks the user, the wait page shows what it
// reports (zel::WorkflowView), and the outcome is shown at the end.

#include <optional>
#include <string>
#include <string_view>

#include "app/WorkflowView.h"
#include "app/logic/workflows/FirmwareSequence.h"
#include "app/logic/workflows/OperationToken.h"

namespace zel {

class DevicePageFrame;
class WindowServices;

class FirmwareView final : public WorkflowView, public FirmwareListener {
public:
    explicit FirmwareView(WindowServices& window);

    bool AskOkCancel(std::string_view questionKey) override;
    void Tell(const std::string& text) override;
    std::optional<std::string> ChooseFirmwareFile() override;
    std::optional<std::string> ChooseSafetyFile() override;
    bool SelectDeviceType() override;
};

// The branch: the upgrade over the link chosen, then its outcome in a box, on the page it
// leads to.
void FirmwareBranch(DevicePageFrame& frame, const OperationToken& operation);

}  // namespace zel
