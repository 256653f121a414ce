#include "app/logic/workflows/ConfigurationWrite.h"

#include <functional>
#include <utility>

#include "app/logic/workflows/DocumentStep.h"
#include "app/logic/workflows/FirmwareSequence.h"
#include "model/FamilyTraits.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"

namespace zel {

namespace {

// The document asks `hook` before the write first changes the device, for the scope.
class DeviceChangeWatch {
public:
    DeviceChangeWatch(TZelConfigXml& document, std::function<bool()> hook) : document_(document) {
        document_.BeforeDeviceChange = std::move(hook);
    }
    ~DeviceChangeWatch() { document_.BeforeDeviceChange = nullptr; }
    DeviceChangeWatch(const DeviceChangeWatch&) = delete;
    DeviceChangeWatch& operator=(const DeviceChangeWatch&) = delete;

private:
    TZelConfigXml& document_;
};

}  // namespace

ConfigurationWrite::ConfigurationWrite(TZelConfigXml& document, TZelDeviceMask* mask,
                                       TZelProgramXml* catalogue, ChosenLink link, int accessLevel,
                                       const OperationToken& operation)
    : WorkflowCancel(operation),
      document_(document),
      mask_(mask),
      catalogue_(catalogue),
      link_(std::move(link)),
      accessLevel_(accessLevel) {}

WriteOutcome ConfigurationWrite::Run(WorkflowListener& listener) {
    WriteOutcome outcome;
    listener.Status("VALIDATING");
    bool valid = false;
    listener.FillsIn(document_,
                     [&] { outcome.Validation = document_.ValidateAll(valid, mask_, catalogue_); });
    if (!valid) {
        outcome.Ended = WriteOutcome::Result::Invalid;
        return outcome;
    }
    outcome.Validation.clear();
    // What the family's write would refuse anyway: then the device is not even reached.
    if (!DocumentStep(document_, [&] { return document_.CheckWriteToDevice(catalogue_); })) {
        outcome.Error = FailureText(document_.LastError);
        return outcome;
    }

    // Until the first change the user may still cancel and leave the device as it was; from
    // there on a half-written device is worse than a wait.
    bool locked = false;
    const DeviceChangeWatch watch(document_, [&] {
        if (locked) return true;
        if (Cancelled()) return false;
        listener.CancelLocked("WRITE_CANNOT_BE_CANCELLED");
        locked = true;
        return true;
    });
    listener.Status("CONNECTING");
    bool failed = !DocumentStep(document_, [&] {
        return document_.Connect(link_.Kind, link_.Target, link_.BaudRate, link_.Number, &flag_);
    });
    if (!failed) {
        listener.Status("WRITING");
        const FamilyTraits* traits = FamilyTraitsOf(document_.DeviceFamily);
        if (accessLevel_ == 2 && traits != nullptr && traits->SystemInfoBlock &&
            listener.ConfirmKey("OVERWRITE_SYSINFO")) {
            failed = !DocumentStep(document_, [&] { return document_.WriteSystemInfo(); });
        }
        if (!failed) {
            failed = !DocumentStep(
                document_, [&] { return document_.WriteConfigurationToDevice(catalogue_); });
            outcome.WriteAttempted = true;
        }
    }
    document_.CloseInterface();
    if (failed) {
        // Set before the lock, the user cancelled while the device was untouched; the lock
        // takes the Cancel away, so a flag raised after it is no cancel of this write. A
        // Cancel in a dialog of the write (the device password) ends it the same way.
        outcome.Cancelled =
            !locked && (Cancelled() || document_.LastError == Text("WRITE_CANCELLED"));
        outcome.Error =
            outcome.Cancelled ? Text("WRITE_CANCELLED") : FailureText(document_.LastError);
        return outcome;
    }
    outcome.Ended = WriteOutcome::Result::Written;
    return outcome;
}

}  // namespace zel
