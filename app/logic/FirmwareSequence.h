#pragma once
// The firmware upgrade of a substation as a sequence over a table of steps: the window fills
// the table with its dialogs and the document's operations, tests with scripts. The sequence
// decides the order, what is asked, what is kept safe and the text the user finally reads.
//
// Family 4 and the "ZEL93III" take the short path (the transfer alone); the other family 1
// types lose their system configuration around the transfer, so their configuration is read
// first, saved to a safety file the user names, and written back afterwards.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// The steps, each called when the sequence needs it.
struct FirmwareSteps {
    // A question with OK and Cancel, the text of a message key; true for OK.
    std::function<bool(std::string_view)> Confirm;
    // A box with OK.
    std::function<void(const std::string& text)> Tell;
    std::function<std::optional<std::string>()> ChooseFirmwareFile;
    // FirmwareFileContentProblem, or a script of it.
    std::function<std::string(const std::string& fileName)> CheckContent;
    std::function<std::optional<std::string>()> ChooseSafetyFile;
    // The wait page's status, a message key; the first call shows the wait page.
    std::function<void(std::string_view)> Status;
    std::function<StepResult()> Connect;
    std::function<StepResult()> ReadConfiguration;
    std::function<StepResult(const std::string& fileName)> SaveConfiguration;
    std::function<std::string()> DeviceType;
    std::function<void(const std::string& deviceType)> SetDeviceType;
    // FirmwareFileProblem, or a script of it.
    std::function<std::string(const std::string& fileName, bool ymodem)> CheckFile;
    std::function<StepResult()> DeleteConfiguration;
    // The transfer, with its progress shown.
    std::function<StepResult(const std::string& fileName)> Upgrade;
    std::function<StepResult()> WriteConfiguration;
    // The configuration's device type selected in the catalogue; false when it has none.
    std::function<bool()> SelectDeviceType;
    // The text is the validation's.
    std::function<StepResult()> Validate;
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
};

FirmwareOutcome RunFirmwareUpgrade(int family, const FirmwareSteps& steps);

}  // namespace zel
