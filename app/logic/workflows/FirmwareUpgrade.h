#pragma once
// The firmware upgrade of a substation as a workflow: the sequence of zel::RunFirmwareUpgrade
// over the document's own operations on the chosen link; the window answers the user's part
// and shows what the listener hears. The link is closed again once the sequence ran.

#include <string>

#include "app/logic/workflows/FirmwareSequence.h"
#include "app/logic/workflows/OperationToken.h"
#include "app/logic/workflows/WorkflowListener.h"

class TZelConfigXml;
class TZelDeviceMask;
class TZelProgramXml;

namespace zel {

class FirmwareUpgrade : public WorkflowCancel, private FirmwareDevice {
public:
    // The configuration read back is checked against `mask` as it stands then (the window's
    // own, which the user's choice of the device type sets during the sequence) and
    // `catalogue`.
    FirmwareUpgrade(TZelConfigXml& document, TZelDeviceMask* const& mask, TZelProgramXml* catalogue,
                    ChosenLink link, const OperationToken& operation);

    FirmwareOutcome Run(FirmwareListener& listener);

private:
    // The device's steps: the document's operations, each starting without an earlier
    // step's text.
    std::string CheckContent(const std::string& fileName) override;
    StepResult Connect() override;
    StepResult ReadConfiguration() override;
    StepResult SaveConfiguration(const std::string& fileName) override;
    std::string DeviceType() override;
    void SetDeviceType(const std::string& deviceType) override;
    std::string CheckFile(const std::string& fileName, bool ymodem) override;
    StepResult DeleteConfiguration() override;
    TransferResult Upgrade(const std::string& fileName) override;
    StepResult WriteConfiguration() override;
    StepResult Validate() override;
    bool UserCancelled() override { return Cancelled(); }

    template <class Call>
    StepResult Step(Call call);

    TZelConfigXml& document_;
    TZelDeviceMask* const& mask_;
    TZelProgramXml* catalogue_;
    ChosenLink link_;
};

}  // namespace zel
