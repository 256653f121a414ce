// Firmware upgrade of the family 1 interface: the application's own upgrade by Ymodem, and the
// boot loader with its one-byte commands and tabbed text answers, around which a direct serial
// port is closed and reopened while the device restarts.

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>

#include "link/FirmwareFile.h"
#include "link/LinkGlobals.h"
#include "link/YModem.h"
#include "link/YModemSender.h"
#include "link/Zel935xxInterface.h"

using namespace zel;

namespace {

constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kErase = '1';
constexpr std::uint8_t kHexUpload = '2';
constexpr std::uint8_t kRunProgram = '3';
constexpr std::uint8_t kCopyHexFile = '4';

std::string_view CommandLogText(std::uint8_t command) {
    switch (command) {
        case kEscape:
            return "ESCAPE send";
        case kErase:
            return "ERASE send";
        case kHexUpload:
            return "HEX FILE UPLOAD send";
        case kRunProgram:
            return "RUN PROGRAM send";
        case kCopyHexFile:
            return "COPY HEX FILE send";
        default:
            return "Boot loader command send";
    }
}

bool Holds(std::string_view answer, std::initializer_list<std::string_view> texts) {
    return std::any_of(texts.begin(), texts.end(),
                       [answer](std::string_view t) { return answer.find(t) != answer.npos; });
}

}  // namespace

bool TZel935XXInterface::ClearCodeLoaderSecurity() {
    return Request(code935xx::ClearCodeLoaderSecurity);
}

bool TZel935XXInterface::StartFirmwareUpgrade() { return Request(code935xx::UpgradeFirmware); }

bool TZel935XXInterface::GotoBootLoader() { return Request(code935xx::GotoBootLoader); }

bool TZel935XXInterface::SendBootLoaderCommand(std::uint8_t command) {
    LastCode = command;
    // ESCAPE and RUN PROGRAM lead the device back to its program, after a cancel too.
    const bool restoring = command == kEscape || command == kRunProgram;
    if (!(restoring ? WriteRestoring(std::span(&command, 1)) : Write(std::span(&command, 1))))
        return false;
    Log(CommandLogText(command), &command, 1);
    return true;
}

int TZel935XXInterface::ParseBootLoaderAnswer(bool quiet) {
    const std::string_view answer(reinterpret_cast<const char*>(RxBuffer.data()),
                                  static_cast<std::size_t>(std::clamp(RxCount, 0, kRxBufferSize)));
    auto report = [&](std::string_view text, int result) {
        if (!quiet) LogText(text, answer);
        return result;
    };
    if (answer.empty()) return report("No answer received", 0);
    bool accepted = false;
    bool refused = false;
    std::string_view error;
    switch (LastCode) {
        case kEscape:
            accepted = answer.back() == '>';
            error = "ESCAPE CMD error answer";
            break;
        case kErase:
            accepted = Holds(answer, {"FE\tOK"});
            refused = Holds(answer, {"FE\tER"});
            error = "ERASE FIRMWARE error answer";
            break;
        case kHexUpload:
            accepted = Holds(answer, {"RE\t", "RO"});
            refused = Holds(answer, {"*CS", "*DE", "EE"});
            error = "HEX FILE UPLOAD error answer";
            break;
        case kCopyHexFile:
            accepted = Holds(answer, {"RR\tOK"});
            refused = Holds(answer, {"RR\tER", "RR\tNF"});
            error = "COPY HEX FILE error answer";
            break;
        default:
            return report("Wrong command answer", 0);
    }
    if (accepted) return report("Answer received", kAnswerAck);
    return report(error, refused ? kAnswerNak : kAnswerWrong);
}

bool TZel935XXInterface::ReceiveBootLoaderAnswer(bool noWait) {
    if (!noWait) RxCount = 0;
    const Millis timeout = (LastCode == kHexUpload || LastCode == kCopyHexFile)
                               ? kBootLoaderLongTimeout
                               : kBootLoaderShortTimeout;
    SteadyTime lastByte = GetClock().Now();
    for (;;) {
        std::uint8_t byte = 0;
        const WaitResult result =
            noWait ? ReadByte(byte, Millis(0)) : ReadByte(byte, lastByte + timeout);
        if (result == WaitResult::Ready) {
            lastByte = std::max(lastByte, LastArrival());
            if (RxCount >= kRxBufferSize) {
                ParseBootLoaderAnswer(false);
                return false;
            }
            RxBuffer[static_cast<std::size_t>(RxCount++)] = byte;
            if (ParseBootLoaderAnswer(true) != kAnswerWrong) return true;
            continue;
        }
        if (noWait && result == WaitResult::TimedOut) return false;
        if (result == WaitResult::TimedOut) {
            Log("Comport receive timeout");
            ParseBootLoaderAnswer(false);
        } else if (result == WaitResult::LinkLost) {
            Log("Connection lost");
        }
        return false;
    }
}

bool TZel935XXInterface::UploadHexFile(const std::string& fileName,
                                       std::span<const std::uint8_t> text) {
    uploadRefused_ = false;
    TotalBytes = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
    BytesTransferred = 0;
    RxCount = 0;
    PumpMessages();
    for (std::size_t at = 0; at < text.size(); at += kHexChunk) {
        if (ReceiveBootLoaderAnswer(true)) {
            // The boot loader spoke before the end of the text: it found an error in it.
            uploadRefused_ = ParseBootLoaderAnswer(false) == kAnswerNak;
            SendBootLoaderCommand(kEscape);
            return false;
        }
        LogText("Write data block from", fileName);
        const auto chunk = text.subspan(at, std::min(kHexChunk, text.size() - at));
        if (!Write(chunk, true)) return false;
        BytesTransferred += static_cast<int>(chunk.size());
        PumpMessages();
    }
    static constexpr std::uint8_t kEnd[] = {0x0D, 0x0A};
    if (!Write(std::span<const std::uint8_t>(kEnd), true)) return false;
    Log("HEX FILE UPLOAD terminate command", kEnd, 2, true);
    return true;
}

std::string TZel935XXInterface::RestartLink() {
    if (LinkKind != kLinkSerial) {
        GetClock().Sleep(RestartPause);
        return {};
    }
    Close();
    GetClock().Sleep(RestartPause);
    return OpenComPort(::BaudRate);
}

std::string TZel935XXInterface::FailUpgrade(FirmwareFailureKind kind, FirmwareDeviceState state,
                                            const std::string& fileName) {
    SendBootLoaderCommand(kRunProgram);
    GetClock().Sleep(RestartPause);
    return FirmwareFailed({kind, state, fileName, {}});
}

std::string TZel935XXInterface::UpgradeFirmware(const std::string& fileName, bool ymodem) {
    // Read and checked before the first frame: a file found wrong after ERASE would leave the
    // device without a program.
    std::vector<std::uint8_t> file;
    std::string why;
    if (ReadFirmwareFile(fileName, !ymodem, file, why) && ymodem) {
        std::array<std::uint8_t, ymodem::kShortBlock> block0;
        YModem probe(*this);
        if (!YmodemMakeBlock0(probe, block0, fileName, static_cast<std::uint32_t>(file.size())))
            why = "the name does not fit the transfer";
    }
    if (!why.empty()) {
        LogText("Data file error!", fileName + ": " + why);
        return FirmwareFailed(
            {FirmwareFailureKind::File, FirmwareDeviceState::OldFirmware, fileName, why});
    }

    const auto cancelled = [&](FirmwareDeviceState state) {
        return FirmwareFailed({FirmwareFailureKind::Cancelled, state, fileName, {}});
    };
    if (CancelRaised()) return cancelled(FirmwareDeviceState::Untouched);
    SendBreak();
    ClearCodeLoaderSecurity();
    // Neither changes what the device holds or runs.
    if (CancelRaised()) return cancelled(FirmwareDeviceState::Untouched);
    if (ymodem && StartFirmwareUpgrade()) {
        // The application keeps the file aside and runs on: only the boot loader started by
        // GOTO BOOT LOADER puts it in.
        const auto failed = [&](FirmwareDeviceState state) {
            return FirmwareFailed(
                {CancelRaised() ? FirmwareFailureKind::Cancelled : FirmwareFailureKind::Transfer,
                 state,
                 fileName,
                 {}});
        };
        if (!YmodemSendBytes(fileName, file)) {
            // Cancelled before the first byte of the file: the application took the upgrade and
            // waited for the file, and the sender's pair of CAN ended that wait.
            if (CancelRaised() && BytesTransferred == 0)
                return failed(FirmwareDeviceState::WaitEnded);
            return failed(FirmwareDeviceState::OldFirmware);
        }
        // Two receives for the DONE, however many sends UPGRADE FIRMWARE took.
        CommandRetries = 1;
        for (;;) {
            if (!ReceiveAnswer()) return failed(FirmwareDeviceState::OldFirmware);
            if (ParseAnswer(false) == kAnswerDone) break;
        }
        // The boot loader puts the new firmware in and starts it.
        return GotoBootLoader() ? std::string() : failed(FirmwareDeviceState::Unknown);
    }
    // Cancelled while UPGRADE FIRMWARE waited for its answer: the application, which installs
    // nothing before GOTO BOOT LOADER, runs on, but it may have taken the command and wait for
    // the file.
    if (CancelRaised()) return FirmwareWaitEnded(FirmwareFailureKind::Cancelled, fileName);
    return UpgradeThroughBootLoader(fileName, file, ymodem);
}

std::string TZel935XXInterface::UpgradeThroughBootLoader(const std::string& fileName,
                                                         const std::vector<std::uint8_t>& file,
                                                         bool ymodem) {
    using Kind = FirmwareFailureKind;
    using State = FirmwareDeviceState;
    const bool started = GotoBootLoader();
    if (std::string text = RestartLink(); !text.empty()) {
        // The port's own text; the device restarts into its boot loader, if it heard the
        // command at all.
        return FirmwareFailed(
            {Kind::Transfer, started ? State::BootLoader : State::Unknown, fileName, text});
    }
    // What the device said while it restarted.
    Read(RxBuffer.data(), kRxBufferSize);
    // Cancelled while GOTO BOOT LOADER waited: nothing was erased, RUN PROGRAM brings back the
    // program the device had.
    if (CancelRaised()) return FailUpgrade(Kind::Cancelled, State::OldFirmware, fileName);

    // The boot loader's verdict on the last command: none when it accepted, a transfer failure
    // for silence or a lost link, the cancel when the user cancelled meanwhile, a refusal for
    // an answer that checks as one.
    const auto failure = [this]() -> std::optional<Kind> {
        if (!ReceiveBootLoaderAnswer(false))
            return CancelRaised() ? Kind::Cancelled : Kind::Transfer;
        if (ParseBootLoaderAnswer(false) != kAnswerAck) return Kind::Refused;
        return std::nullopt;
    };

    SendBootLoaderCommand(kErase);
    if (const auto failed = failure()) {
        // A refused erase leaves the firmware that RUN PROGRAM starts again; an unanswered one
        // may or may not have happened.
        if (*failed == Kind::Refused) return FailUpgrade(*failed, State::OldFirmware, fileName);
        SendBootLoaderCommand(kEscape);
        return FailUpgrade(*failed, State::Unknown, fileName);
    }

    // From here on the old firmware is erased: a failure leaves the device in its boot loader.
    SendBootLoaderCommand(kHexUpload);
    if (const auto failed = failure()) return FailUpgrade(*failed, State::BootLoader, fileName);

    const bool sent = ymodem ? YmodemSendBytes(fileName, file) : UploadHexFile(fileName, file);
    if (!sent) {
        if (CancelRaised()) {
            // A hex text cut short: ESCAPE ends the upload (a Ymodem transfer ended itself).
            if (!ymodem && !uploadRefused_) SendBootLoaderCommand(kEscape);
            return FailUpgrade(Kind::Cancelled, State::BootLoader, fileName);
        }
        return FailUpgrade(!ymodem && uploadRefused_ ? Kind::Refused : Kind::Transfer,
                           State::BootLoader, fileName);
    }

    // LastCode is still HEX FILE UPLOAD: its time-out and texts judge the end of the file.
    if (const auto failed = failure()) {
        SendBootLoaderCommand(kEscape);
        return FailUpgrade(*failed, State::BootLoader, fileName);
    }

    SendBootLoaderCommand(kCopyHexFile);
    if (const auto failed = failure()) return FailUpgrade(*failed, State::BootLoader, fileName);

    SendBootLoaderCommand(kRunProgram);
    RestartLink();
    return {};
}
