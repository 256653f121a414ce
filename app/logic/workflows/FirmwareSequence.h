#pragma once
// The firmware upgrade of a substation as a sequence over two interfaces: what is done to the
// device, its files and the document (zel::FirmwareUpgrade over the document's operations),
// and what the user is asked and told (the window's dialogs). Tests script both. The sequence
// decides the order, what is asked, what is kept safe and the text the user finally reads.
//
// Family 4 and the "ZEL93III" take the short path (the transfer alone); the other family 1
// types lose their system configuration around the transfer, so their configuration is read
// first, saved to a safety file the user names, and written back afterwards.

#include <optional>
#include <string>
#include <string_view>

#include "app/logic/workflows/WorkflowListener.h"
#include "link/FirmwareFile.h"

namespace zel {

// The device types whose upgrade keeps their configuration.
bool TakesShortFirmwarePath(std::string_view deviceType);

// Whether the file holds what its name says, judged before anything is connected: a ".hex"
// file a whole hex text, a ".bin" file a binary image (zel::FirmwareContentProblem), read from
// disk. Empty when it does, else the text to show.
std::string FirmwareFileContentProblem(const std::string& fileName);

// Whether a family 1 firmware file fits the way it will be sent (`ymodem` for a "ZEL93III",
// else the boot loader's hex upload): a ".bin" image by Ymodem, a ".hex" text through the boot
// loader, and the file passes the link's own check of what it will send. Empty when it fits,
// else the text to show.
std::string FirmwareFileProblem(const std::string& fileName, bool ymodem);

// A failed document operation's text; a failure that gave none gets a general one.
std::string FailureText(const std::string& text);

struct StepResult {
    bool Ok = false;
    std::string Text;  // the failure's text
};

// The transfer's result: a failure also says where it left the device, as far as the link
// could tell (Unknown when it could not).
struct TransferResult : StepResult {
    FirmwareDeviceState State = FirmwareDeviceState::Unknown;
};

// What the sequence does to the device, its files and the document, each step when it needs it.
class FirmwareDevice {
public:
    virtual ~FirmwareDevice() = default;
    // FirmwareFileContentProblem, or a script of it.
    virtual std::string CheckContent(const std::string& fileName) = 0;
    virtual StepResult Connect() = 0;
    virtual StepResult ReadConfiguration() = 0;
    virtual StepResult SaveConfiguration(const std::string& fileName) = 0;
    virtual std::string DeviceType() = 0;
    virtual void SetDeviceType(const std::string& deviceType) = 0;
    // FirmwareFileProblem, or a script of it.
    virtual std::string CheckFile(const std::string& fileName, bool ymodem) = 0;
    virtual StepResult DeleteConfiguration() = 0;
    // The transfer.
    virtual TransferResult Upgrade(const std::string& fileName) = 0;
    virtual StepResult WriteConfiguration() = 0;
    // The text is the validation's.
    virtual StepResult Validate() = 0;
    // Whether the user cancelled the upgrade (the link then sends nothing more but what
    // brings the device back to its normal state).
    virtual bool UserCancelled() { return false; }
};

// What the user is asked and told during an upgrade, besides what every device workflow
// reports: the first status shows the wait page, after the station's name was cleared and the
// items reported replaced (a read comes); the transfer is reported with its start and end.
class FirmwareListener : public virtual WorkflowListener {
public:
    // A question with OK and Cancel, the text of a message key; true for OK.
    virtual bool AskOkCancel(std::string_view questionKey) = 0;
    // A box with OK.
    virtual void Tell(const std::string& text) = 0;
    virtual std::optional<std::string> ChooseFirmwareFile() = 0;
    virtual std::optional<std::string> ChooseSafetyFile() = 0;
    // The configuration's device type selected in the catalogue; false when it has none.
    virtual bool SelectDeviceType() = 0;
};

// How the outcome's message is shown.
enum class FirmwareMessageKind {
    Information,  // a success, or a Cancel after which the device keeps its firmware and
                  // configuration (nothing sent that changes it, or its old firmware running)
    Warning,      // a Cancel that leaves firmware and configuration unchanged but the device's
                  // state not known: it may have waited for the file and was told to stop
    Error,        // a failure, or a Cancel that left the device in its boot loader, in a state
                  // not known, or possibly without its configuration
};

struct FirmwareOutcome {
    // False: stopped before the wait page (a question or a dialog cancelled, a file refused
    // for its name or its content); the page stays.
    bool Ran = false;
    bool Succeeded = false;
    std::string Message;
    // The configuration page comes next: the document holds a configuration to check and
    // write (the user reads the message there).
    bool GoToConfiguration = false;
    FirmwareMessageKind Kind = FirmwareMessageKind::Information;
};

// A Cancel before anything that changes the device was sent ends the upgrade at once with
// FirmwareCancelledText(), no further question asked; a Cancel later ends it with the text of
// the step it stopped, which says where the device is left (and how sure that is).
FirmwareOutcome RunFirmwareUpgrade(int family, FirmwareDevice& device, FirmwareListener& listener);

// What an upgrade cancelled before anything that changes the device was sent ends with.
std::string FirmwareCancelledText();

}  // namespace zel
