#pragma once
// Downloading logged data into a file: connect, read the configuration where the family's
// download needs it, then the records of the window into the file; the link is closed again.

#include <chrono>
#include <optional>
#include <string>

#include "app/logic/workflows/OperationToken.h"
#include "app/logic/workflows/WorkflowListener.h"

class TZelConfigXml;
class TZelProgramXml;

namespace zel {

struct DownloadRequest {
    std::string FileName;
    std::chrono::year_month_day Start;
    std::chrono::year_month_day End;
    int Source = 0;
    bool CreateCsv = false;
    bool FromBackup = false;
    // The window is the one since the last download.
    bool SinceLast = false;
};

struct DownloadOutcome {
    bool Ok = false;
    std::string Error;  // the failure's text
    // Failed because Cancel was pressed during this download (Error is the cancel's text then).
    bool Cancelled = false;
    // The date the substation's entry remembers now (a since-last download over a remote link).
    std::optional<std::string> LastDownload;
};

class DataDownload : public WorkflowCancel {
public:
    // A configuration read in it is read against `catalogue`.
    DataDownload(TZelConfigXml& document, const TZelProgramXml* catalogue, ChosenLink link,
                 const OperationToken& operation);

    // Statuses "CONNECTING" and "SEARCHING"; the transfer reported with its start and end.
    DownloadOutcome Run(const DownloadRequest& request, WorkflowListener& listener);

private:
    TZelConfigXml& document_;
    const TZelProgramXml* catalogue_;
    ChosenLink link_;
};

}  // namespace zel
