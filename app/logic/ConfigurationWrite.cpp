/*
 * Writes the document to a substation: validates it all, connects over the chosen link, may
 * rewrite the system information block, then writes the configuration and closes the link whether
 * or not a step failed. Each device operation goes through DocumentStep, and a failure's text
 * comes from the document's LastError.
 */
#include "app/logic/ConfigurationWrite.h"

#include <utility>

#include "app/logic/DocumentStep.h"
#include "app/logic/FirmwareSequence.h"
#include "model/FamilyTraits.h"
#include "model/ZelConfigXml.h"

namespace zel {

ConfigurationWrite::ConfigurationWrite(TZelConfigXml& document, ChosenLink link, int accessLevel,
                                       std::atomic<bool>& cancel)
    : WorkflowCancel(cancel),
      document_(document),
      link_(std::move(link)),
      accessLevel_(accessLevel) {}

WriteOutcome ConfigurationWrite::Run(WorkflowListener& listener) {
    WriteOutcome outcome;
    listener.Status("VALIDATING");
    bool valid = false;
    outcome.Validation = document_.ValidateAll(valid);
    if (!valid) {
        outcome.Ended = WriteOutcome::Result::Invalid;
        return outcome;
    }
    // When the document is valid, any text the validation returned is dropped, so the outcome
    // carries none.
    outcome.Validation.clear();
    listener.Status("CONNECTING");
    bool failed = !DocumentStep(document_, [&] {
        return document_.Connect(link_.Kind, link_.Target, link_.BaudRate, link_.Number, &flag_);
    });
    if (!failed) {
        listener.Status("WRITING");
        // A half-written device is worse than a wait.
        listener.CancelLocked("WRITE_CANNOT_BE_CANCELLED");
        // The flag handed to Connect is cleared once cancelling is locked.
        flag_ = false;
        const FamilyTraits* traits = FamilyTraitsOf(document_.DeviceFamily);
        // The user is asked only at access level 2 and only for a family with a system information
        // block; declining skips that write but not the configuration write.
        if (accessLevel_ == 2 && traits != nullptr && traits->SystemInfoBlock &&
            listener.ConfirmKey("OVERWRITE_SYSINFO")) {
            failed = !DocumentStep(document_, [&] { return document_.WriteSystemInfo(); });
        }
        if (!failed) {
            failed =
                !DocumentStep(document_, [&] { return document_.WriteConfigurationToDevice(); });
            outcome.WriteAttempted = true;
        }
    }
    document_.CloseInterface();
    if (failed) {
        outcome.Error = FailureText(document_.LastError);
        return outcome;
    }
    outcome.Ended = WriteOutcome::Result::Written;
    return outcome;
}

}  // namespace zel
