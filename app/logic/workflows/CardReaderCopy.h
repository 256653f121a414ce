#pragma once
// Reading the data log of a substation's SD card that sits in a card reader of the PC into a
// file of the user's choice: the card's log file, else its raw volume, copied through
// zel::SdLogCopier into the target written atomically. The copy reports its progress and owns
// the cancel; the window keeps the card dialog, the file chooser and the messages.

#include <string>

#include "app/logic/workflows/OperationToken.h"
#include "app/logic/workflows/WorkflowListener.h"
#include "ui/logic/RemovableDrives.h"

namespace zel {

struct CardCopyOutcome {
    enum class Result {
        Done,       // the whole log is in the target
        Cancelled,  // what was copied up to the cancel is in the target
        Failed      // Message says what failed; an existing target is as it was
    };
    Result Ended = Result::Failed;
    std::string Message;  // the text to show: success or failure
};

class CardReaderCopy : public WorkflowCancel {
public:
    // The log file a substation writes at the root of its card.
    static constexpr const char* LogFileName = "datalog.txt";

    CardReaderCopy(RemovableVolume card, std::string target, const OperationToken& operation);

    // Status "SAVING" once both files are open, then the kilobytes copied after each chunk.
    // A source or target that cannot be opened fails before any status.
    CardCopyOutcome Run(WorkflowListener& listener);

private:
    RemovableVolume card_;
    std::string target_;
};

}  // namespace zel
