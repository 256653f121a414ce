/*
 * Implements the device side of the firmware sequence on the document's own operations. Run hands
 * the document's family and this object to RunFirmwareUpgrade, which calls the steps below in its
 * own order. Most steps go through Step, which turns a false result into a StepResult carrying the
 * document's last error. Upgrade also reports where a failed transfer left the device, and
 * Validate returns the validation's own text.
 */
#include "app/logic/workflows/FirmwareUpgrade.h"

#include <utility>

#include "app/logic/workflows/DocumentStep.h"
#include "link/FirmwareFile.h"
#include "link/ZelInterface.h"
#include "model/ZelConfigXml.h"

namespace zel {

FirmwareUpgrade::FirmwareUpgrade(TZelConfigXml& document, TZelDeviceMask* const& mask,
                                 TZelProgramXml* catalogue, ChosenLink link,
                                 const OperationToken& operation)
    : WorkflowCancel(operation),
      document_(document),
      mask_(mask),
      catalogue_(catalogue),
      link_(std::move(link)) {}

FirmwareOutcome FirmwareUpgrade::Run(FirmwareListener& listener) {
    FirmwareOutcome outcome = RunFirmwareUpgrade(document_.DeviceFamily, *this, listener);
    // Ran is false only when the sequence stopped before the wait page, so Connect was never
    // called and there is no link to close.
    if (outcome.Ran) document_.CloseInterface();
    return outcome;
}

template <class Call>
StepResult FirmwareUpgrade::Step(Call call) {
    const bool ok = DocumentStep(document_, call);
    // A failure whose LastError is empty still gets a message, because FailureText supplies the
    // general one.
    return {ok, ok ? std::string() : FailureText(document_.LastError)};
}

std::string FirmwareUpgrade::CheckContent(const std::string& fileName) {
    return FirmwareFileContentProblem(fileName);
}

StepResult FirmwareUpgrade::Connect() {
    return Step([this] {
        return document_.Connect(link_.Kind, link_.Target, link_.BaudRate, link_.Number, &flag_);
    });
}

StepResult FirmwareUpgrade::ReadConfiguration() {
    return Step([this] { return document_.ReadConfigurationFromDevice(catalogue_); });
}

StepResult FirmwareUpgrade::SaveConfiguration(const std::string& fileName) {
    return Step([&] { return document_.SaveToFile(fileName); });
}

std::string FirmwareUpgrade::DeviceType() { return document_.DeviceType; }

void FirmwareUpgrade::SetDeviceType(const std::string& deviceType) {
    document_.SetDeviceType(deviceType, document_.Major, document_.Minor);
}

std::string FirmwareUpgrade::CheckFile(const std::string& fileName, bool ymodem) {
    return FirmwareFileProblem(fileName, ymodem);
}

StepResult FirmwareUpgrade::DeleteConfiguration() {
    return Step([this] { return document_.DeleteSysConfig(); });
}

TransferResult FirmwareUpgrade::Upgrade(const std::string& fileName) {
    // The result starts from the step's Ok and Text, with State left as Unknown.
    TransferResult result{Step([&] { return document_.UpgradeFirmware(fileName); })};
    // The link says where its failure left the device; a failure it did not account for
    // stays Unknown.
    if (!result.Ok && document_.DeviceInterface) {
        // The state is asked for only after a failure and only when an interface exists. A missing
        // answer keeps Unknown.
        if (const auto state = document_.DeviceInterface->FirmwareStateLeft())
            result.State = *state;
    }
    return result;
}

StepResult FirmwareUpgrade::WriteConfiguration() {
    return Step([this] { return document_.WriteConfigurationToDevice(catalogue_); });
}

StepResult FirmwareUpgrade::Validate() {
    bool valid = false;
    // The text comes back even when the configuration is valid, but the sequence reads it only
    // when Ok is false.
    std::string text = document_.ValidateAll(valid, mask_, catalogue_);
    return {valid, std::move(text)};
}

}  // namespace zel
