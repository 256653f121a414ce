#pragma once
// The firmware file of an upgrade, read once and checked before the device is touched: a file
// that cannot be read, is empty or is not what its name says (a whole hex text, a binary
// image) would otherwise be found out only after the device's program was erased. The bytes
// checked are the bytes sent. And the text a failed upgrade ends with: what failed and the
// state the device is left in, as far as the link can tell.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

// A firmware file's kind is its suffix, compared ignoring case.
enum class FirmwareFileKind { Hex, Bin, Other };
FirmwareFileKind FirmwareFileKindOf(std::string_view fileName);

// Larger than any firmware image; the file is held in memory while it is sent.
inline constexpr std::uint64_t kMaxFirmwareFileBytes = std::uint64_t{64} << 20;

// Every line one Intel HEX (':') or S-record ('S') record of hex digits in either case, each
// with its length and checksum right, all of one format, and the last record the format's end
// record. Blank lines and blanks or CR at a line's end are allowed, and so is a last line
// without a line end. Empty when the text passes, else what is wrong and where.
std::string CheckHexText(std::string_view text);

// The bytes to send: with `hexText` the file as text mode reads it (CR LF as LF, ending
// before 0x1A), which must pass CheckHexText; else the file's bytes unchanged. False, with the
// reason in `why`, when the file cannot be read, is not a regular file, is empty, is too large
// or fails the check.
bool ReadFirmwareFile(const std::string& fileName, bool hexText, std::vector<std::uint8_t>& bytes,
                      std::string& why);

// Whether the file's bytes (as they lie on disk) are what its suffix says: a ".hex" file a
// whole hex text (CheckHexText of the text as text mode reads it), a ".bin" file a binary
// image, that is not text alone (text: no byte below 0x20 but TAB, LF, FF, CR and 0x1A, and
// no DEL). Empty when they are, and for a name of neither kind; else why not.
std::string FirmwareContentProblem(std::string_view fileName, std::span<const std::uint8_t> bytes);

// What made an upgrade fail.
enum class FirmwareFailureKind {
    File,       // the file could not be read or is not what it must be
    Transfer,   // the device stopped answering, the transfer broke off, or the link went
    Refused,    // the device answered that it does not take the command or the file
    Cancelled,  // the user cancelled; nothing more was sent but what brings the device back
};
// Where the failure leaves the device, as far as the link can tell.
enum class FirmwareDeviceState {
    OldFirmware,  // nothing of its firmware was touched: it runs the old one
    BootLoader,   // it took the upgrade (or erased its firmware) and waits for another attempt
    Unknown,      // it took the whole file but did not confirm what it runs now
    Untouched,    // nothing that changes the device was sent to it (a cancel before the upgrade)
    // Nothing of the file was sent, so its firmware and configuration are as they were; but it
    // may have taken the upgrade (its acknowledgement late or lost) and waited for the file, and
    // the pair of CAN that ends a Ymodem receive was sent to stop that wait.
    WaitEnded,
};
struct FirmwareFailure {
    FirmwareFailureKind Kind = FirmwareFailureKind::Transfer;
    FirmwareDeviceState State = FirmwareDeviceState::OldFirmware;
    std::string FileName;  // File: the file
    // File: why it cannot be used. Otherwise a line of its own when not empty (the text of a
    // failed reopen of the port, for one).
    std::string Detail;
};
// "FIRMWARE_UPGRADE_FAILED", then one line that says what failed, the detail line, and one
// line for the device's state. A cancel: "FIRMWARE_UPGRADE_CANCELLED", the detail line and the
// state's.
std::string FirmwareFailureText(const FirmwareFailure& failure);

}  // namespace zel
