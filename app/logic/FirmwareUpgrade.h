#pragma once
// The firmware upgrade of a substation as a workflow: the sequence of zel::RunFirmwareUpgrade
// over the document's own operations on the chosen link; the window hands in its dialogs and
// shows what the listener hears. The link is closed again once the sequence ran.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/logic/FirmwareSequence.h"
#include "app/logic/WorkflowListener.h"

class TZelConfigXml;

namespace zel {

// What the user is asked during an upgrade.
struct FirmwareDialogs {
    // A question with OK and Cancel, the text of a message key; true for OK.
    std::function<bool(std::string_view)> Confirm;
    // A box with OK.
    std::function<void(const std::string& text)> Tell;
    std::function<std::optional<std::string>()> ChooseFirmwareFile;
    std::function<std::optional<std::string>()> ChooseSafetyFile;
    // The configuration's device type selected in the catalogue; false when it has none.
    std::function<bool()> SelectDeviceType;
};

class FirmwareUpgrade : public WorkflowCancel {
public:
    FirmwareUpgrade(TZelConfigXml& document, ChosenLink link, std::atomic<bool>& cancel);

    // The first status clears the station's name and replaces the items (the read comes);
    // the transfer is reported with its start and end.
    FirmwareOutcome Run(const FirmwareDialogs& dialogs, WorkflowListener& listener);

private:
    TZelConfigXml& document_;
    ChosenLink link_;
};

}  // namespace zel
