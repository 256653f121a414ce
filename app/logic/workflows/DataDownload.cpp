/*
 * Downloads logged data for the document in one pass. Families whose records pass through the temp
 * folder get that folder checked first. The link is then connected, the configuration is read
 * where the family needs it, the records of the request's day window are transferred into the
 * file, and the link is closed. The listener hears that the items are being replaced, the
 * statuses, the station's name and the start and end of the transfer. The outcome holds either the
 * failure or cancel text, or, for since-last downloads over a link kind that remembers them, the
 * date now recorded.
 */
#include "app/logic/workflows/DataDownload.h"

#include <utility>

#include "app/logic/workflows/DocumentStep.h"
#include "app/logic/rules/DownloadPeriod.h"
#include "app/logic/workflows/FirmwareSequence.h"
#include "link/TempFolder.h"
#include "model/FamilyTraits.h"
#include "model/ZelConfigXml.h"

namespace zel {

namespace {

// Midnight of the day, on the device's wall clock.
std::chrono::sys_seconds Midnight(std::chrono::year_month_day day) {
    // The day converted to seconds at its start. Both Start and End are passed through this same
    // conversion.
    return std::chrono::sys_seconds{std::chrono::sys_days{day}};
}

}  // namespace

DataDownload::DataDownload(TZelConfigXml& document, const TZelProgramXml* catalogue,
                           ChosenLink link, const OperationToken& operation)
    : WorkflowCancel(operation),
      document_(document),
      catalogue_(catalogue),
      link_(std::move(link)) {}

DownloadOutcome DataDownload::Run(const DownloadRequest& request, WorkflowListener& listener) {
    DownloadOutcome outcome;
    // Without the folder the records pass through, the whole transfer would run only to fail
    // at its end, in words that blame the device.
    if (FamilyOffers(document_.DeviceFamily, &FamilyTraits::DownloadThroughTempFolder)) {
        // TempFolderFailure gives empty text when the folder can be used. Any other text ends the
        // run before the items are reported replaced or the link is touched.
        outcome.Error = TempFolderFailure();
        if (!outcome.Error.empty()) return outcome;
    }
    // The configuration read replaces every item of the document.
    listener.ItemsReplacing();
    listener.Status("CONNECTING");
    bool ok = DocumentStep(document_, [&] {
        return document_.Connect(link_.Kind, link_.Target, link_.BaudRate, link_.Number, &flag_);
    });
    if (ok) {
        listener.Status("SEARCHING");
        const FamilyTraits* traits = FamilyTraitsOf(document_.DeviceFamily);
        // A family without a traits entry also reads the configuration. Only traits with
        // DownloadReadsConfiguration false skip the read.
        if (traits == nullptr || traits->DownloadReadsConfiguration) {
            ok = DocumentStep(document_,
                              [&] { return document_.ReadConfigurationFromDevice(catalogue_); });
            // Reported after the read returned, whether or not it succeeded.
            listener.ConfigurationKept();
        }
    }
    if (ok) {
        // Reached only after a successful connect and, where one ran, a successful read.
        listener.StationNamed(document_.Name);
        listener.TransferStarted();
        ok = DocumentStep(document_, [&] {
            return document_.DownloadData(request.FileName, Midnight(request.Start),
                                          Midnight(request.End), request.Source,
                                          request.CreateCsv, request.FromBackup);
        });
        // Always follows TransferStarted, also when the download failed.
        listener.TransferEnded();
    }
    // Closed on every path past the temp folder check, including a failed Connect.
    document_.CloseInterface();
    outcome.Ok = ok;
    if (!ok) {
        // Taken from the cancel flag. FailureOrCancel then turns the error into the cancel's text.
        outcome.Cancelled = Cancelled();
        outcome.Error = FailureOrCancel(FailureText(document_.LastError));
    } else if (RemembersLastDownload(request.SinceLast, link_.Kind)) {
        outcome.LastDownload = LastDownloadText(request.End);
    }
    return outcome;
}

}  // namespace zel
