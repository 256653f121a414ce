/*
 * Simulates a family 1 device's firmware side as a state machine over State. OnBytes feeds each
 * byte to OnByte, which routes it by state to the command handler, the hex line checker or a
 * Ymodem receiver. Answers go out through the output callback with delays taken from Pauses;
 * Faults can replace them or drop them, and protocol breaches reach the report callback through
 * Error. An accepted file waits in staged_ until COPY, or for the application's upgrade the next
 * boot loader start, moves it into firmware_.
 */
#include "tests/sim/Family1BootLoader.h"

#include <algorithm>
#include <cstdio>

#include "tests/sim/Family1Wire.h"
#include "tests/sim/HexText.h"

namespace zel::sim {

namespace {

using namespace family1;

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kCan = 0x18;
// Longer than any record a hex file holds (255 data bytes as S3: 524 characters).
constexpr std::size_t kMaxLine = 600;

// These bytes may follow the end record in HexTaken without being taken as a command.
bool IsLineSpace(std::uint8_t byte) {
    return byte == '\r' || byte == '\n' || byte == ' ' || byte == '\t';
}

// Formats the byte as 0x with two upper-case hex digits, for example 10 gives "0x0A"; eight chars
// hold that and the terminator.
std::string ByteText(std::uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

const char* StateName(Family1BootLoader::State state) {
    switch (state) {
        case Family1BootLoader::State::Application:
            return "the application";
        case Family1BootLoader::State::AppReceiving:
            return "the application's file transfer";
        case Family1BootLoader::State::Prompt:
            return "the boot loader's prompt";
        case Family1BootLoader::State::HexUpload:
            return "the hex upload";
        case Family1BootLoader::State::HexRejected:
            return "a rejected hex upload";
        case Family1BootLoader::State::HexTaken:
            return "the end of the hex upload";
        case Family1BootLoader::State::YmodemUpload:
            return "the boot loader's file transfer";
    }
    return "?";
}

}  // namespace

Family1BootLoader::Family1BootLoader(bool ymodem, SimPeer::Output output, Report report,
                                     Restart restart)
    : ymodem_(ymodem),
      output_(std::move(output)),
      report_(std::move(report)),
      restart_(std::move(restart)) {}

Family1BootLoader::~Family1BootLoader() = default;

// The text's chars are passed as bytes, so one output callback carries both text answers and
// frames.
void Family1BootLoader::Say(std::string_view text, Millis delay) const {
    output_(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), delay);
}

// A frame is the code byte between kSoh and kEot from Family1Wire.
void Family1BootLoader::Frame(std::uint8_t code, Millis delay) const {
    const std::uint8_t frame[] = {kSoh, code, kEot};
    output_(frame, delay);
}

// Callers make sure staged_ holds a file. staged_ is kept after the copy, so a second COPY
// installs the same file again.
void Family1BootLoader::Install() {
    firmware_ = *staged_;
    ++installs_;
}

void Family1BootLoader::OnUpgradeFirmware() {
    if (!ymodem_) {
        Error("UPGRADE FIRMWARE sent to a model that takes its firmware as hex text");
        return Frame(kNak, pauses_.answer);
    }
    if (faults_.upgradeFirmware == Reply::Silent) return;
    if (faults_.upgradeFirmware == Reply::Refused) return Frame(kNak, pauses_.answer);
    Frame(kAck, pauses_.answer);
    // The old staged file is dropped before the transfer, so a failed transfer leaves nothing for
    // the next boot loader start to install.
    staged_.reset();
    stagedByApplication_ = false;
    state_ = State::AppReceiving;
    StartReceiver();
}

// The ACK goes out first. The restart callback then makes the device deaf for pauses_.restart, and
// the restart chatter is queued with that same delay.
void Family1BootLoader::OnGotoBootLoader() {
    Frame(kAck, pauses_.answer);
    ++loaderStarts_;
    restart_(pauses_.restart);
    Say(kRestart, pauses_.restart);
    // On this path state_ is not set to Prompt, so the device goes on running the application with
    // the new firmware.
    if (stagedByApplication_ && staged_) {
        // The file the application took goes into the program, which then runs.
        stagedByApplication_ = false;
        Install();
        ++programStarts_;
        return;
    }
    state_ = State::Prompt;
}

// Any other byte returns false and is not counted.
bool Family1BootLoader::TakeStrayByte(std::uint8_t byte) {
    if (byte == kCan) {
        ++strayCancels_;
        return true;
    }
    if (byte != '3') return false;
    ++strayRuns_;
    return true;
}

std::size_t Family1BootLoader::OnBytes(std::span<const std::uint8_t> bytes) {
    // Write lengths are logged during the hex text and for a write that starts with line space
    // after the end record. UploadWrites therefore covers the trailing CR LF but not the next
    // command.
    if (!bytes.empty() &&
        (state_ == State::HexUpload || (state_ == State::HexTaken && IsLineSpace(bytes.front()))))
        uploadWrites_.push_back(bytes.size());
    std::size_t taken = 0;
    while (taken < bytes.size() && Active()) OnByte(bytes[taken++]);
    return taken;
}

void Family1BootLoader::OnByte(std::uint8_t byte) {
    switch (state_) {
        case State::Application:
            return;
        case State::AppReceiving:
        case State::YmodemUpload:
            return ReceiverByte(byte);
        case State::Prompt:
            return Command(byte);
        case State::HexUpload:
            // ESC cuts the upload short. It is reported, and then handled as a command so the
            // prompt is answered.
            if (byte == kEsc) {
                Error("the hex text ended without its end record");
                state_ = State::Prompt;
                return Command(byte);
            }
            return HexByte(byte);
        case State::HexRejected:
            // The rest of the stream was on its way; only ESC counts.
            if (byte == kEsc) {
                state_ = State::Prompt;
                Command(byte);
            }
            return;
        case State::HexTaken:
            // Line space is kept in upload_ so LeaveHexTaken can strip the trailing CR LF. Any
            // other byte first stages the file and is then handled as a command.
            if (IsLineSpace(byte)) {
                upload_.push_back(byte);
                return;
            }
            LeaveHexTaken();
            state_ = State::Prompt;
            return Command(byte);
    }
}

void Family1BootLoader::Command(std::uint8_t byte) {
    // The byte is recorded first and removed again in the default case, so Commands() lists only
    // recognised commands.
    commands_.push_back(static_cast<char>(byte));
    switch (byte) {
        case kEsc:
            return Say(kPrompt, pauses_.answer);
        case '1':
            if (faults_.erase == Reply::Silent) return;
            staged_.reset();
            // A refused erase still drops the staged file but leaves erased_ unset, so the next
            // '2' is refused.
            if (faults_.erase == Reply::Refused) return Say(kEraseRefused, pauses_.erase);
            erased_ = true;
            return Say(kEraseDone, pauses_.erase);
        case '2':
            if (!erased_) {
                Error("HEX FILE UPLOAD without an ERASE before it");
                return Say(kUploadRefused, pauses_.answer);
            }
            if (faults_.uploadStart == Reply::Silent) return;
            if (faults_.uploadStart == Reply::Refused) return Say(kUploadRefused, pauses_.answer);
            // Clearing erased_ on acceptance means each upload needs its own ERASE before it.
            erased_ = false;
            upload_.clear();
            uploadWrites_.clear();
            fileName_.clear();
            Say(kUploadReady, pauses_.answer);
            if (ymodem_) {
                state_ = State::YmodemUpload;
                return StartReceiver();
            }
            state_ = State::HexUpload;
            hexFormat_ = 0;
            line_.clear();
            records_ = 0;
            hexBytes_ = 0;
            return;
        case '3':
            // Only '3' and the end of an application-side transfer put the state back to
            // Application.
            state_ = State::Application;
            ++programStarts_;
            return restart_(pauses_.programStart);
        case '4':
            if (faults_.copy == Reply::Silent) return;
            if (faults_.copy == Reply::Refused) return Say(kCopyNoFile, pauses_.copy);
            // COPY needs a whole accepted file in staged_.
            if (!staged_) {
                Error("COPY HEX FILE without a whole file uploaded");
                return Say(kCopyNoFile, pauses_.copy);
            }
            Install();
            return Say(kCopyDone, pauses_.copy);
        default:
            commands_.pop_back();
            Error("unexpected byte " + ByteText(byte) + " at " + StateName(state_));
    }
}

void Family1BootLoader::HexByte(std::uint8_t byte) {
    upload_.push_back(byte);
    ++hexBytes_;
    // With checksumErrorAtByte set to 10, the tenth hex byte triggers "*CS". The optional is reset
    // so the fault fires once.
    if (faults_.checksumErrorAtByte && hexBytes_ >= *faults_.checksumErrorAtByte) {
        faults_.checksumErrorAtByte.reset();
        return Reject(kChecksumError, pauses_.inStream);
    }
    if (byte == '\r' || byte == '\n') return HexLineEnded();
    // A line that has reached kMaxLine without a line end is rejected with "*DE" rather than
    // growing further.
    if (line_.size() >= kMaxLine) {
        Error("hex record " + std::to_string(records_ + 1) + " is longer than a record can be");
        return Reject(kDataError, pauses_.inStream);
    }
    line_.push_back(static_cast<char>(byte));
}

void Family1BootLoader::HexLineEnded() {
    const HexLine kind = CheckHexLine(line_, hexFormat_);
    line_.clear();
    if (kind == HexLine::Blank) return;
    // records_ numbers the non-blank lines from 1 for the error texts.
    const std::string which = "hex record " + std::to_string(++records_);
    switch (kind) {
        case HexLine::Blank:
        case HexLine::Data:
            return;
        case HexLine::BadChecksum:
            Error(which + " has a wrong checksum");
            return Reject(kChecksumError, pauses_.inStream);
        case HexLine::Malformed:
            Error(which + " is not a record");
            return Reject(kDataError, pauses_.inStream);
        case HexLine::End:
            // Refused answers the end record with "*DE". Silent enters HexTaken without arming
            // stageOnLeaving_, so the file is never staged.
            if (faults_.uploadEnd == Reply::Refused)
                return Reject(kDataError, pauses_.afterTransfer);
            state_ = State::HexTaken;
            if (faults_.uploadEnd == Reply::Silent) return;
            // Staging waits until the next non-space byte, because the trailing CR LF must arrive
            // before the text can be trimmed and compared.
            stageOnLeaving_ = true;
            return Say(kUploadTaken, pauses_.afterTransfer);
    }
}

void Family1BootLoader::Reject(std::string_view answer, Millis delay) {
    Say(answer, delay);
    state_ = State::HexRejected;
}

void Family1BootLoader::LeaveHexTaken() {
    if (!stageOnLeaving_) return;
    stageOnLeaving_ = false;
    // A file that differs from the expected one is reported and not staged, which leaves staged_
    // empty after the erase.
    if (!ArrivedAsExpected(true)) return;
    // The firmware is the text without the CR LF the program sends behind the file.
    std::vector<std::uint8_t> text = upload_;
    // For example, 40 bytes ending in "\r\n\r\n" become 38; text without a final CR LF pair is
    // staged as it is.
    if (text.size() >= 2 && text[text.size() - 2] == '\r' && text.back() == '\n')
        text.resize(text.size() - 2);
    staged_ = std::move(text);
}

bool Family1BootLoader::ArrivedAsExpected(bool textMode) {
    if (!expected_) return true;
    // The expected side gets the same CR LF that upload_ holds from the program. If 100 bytes
    // arrive where 102 were expected with the same start, the first difference is reported at byte
    // 100.
    std::vector<std::uint8_t> want = textMode ? TextModeView(*expected_) : *expected_;
    if (textMode) want.insert(want.end(), {'\r', '\n'});
    if (upload_ == want) return true;
    const auto diff = std::mismatch(upload_.begin(), upload_.end(), want.begin(), want.end());
    Error("the file arrived changed: " + std::to_string(upload_.size()) + " bytes where " +
          std::to_string(want.size()) + " were expected, the first difference at byte " +
          std::to_string(diff.first - upload_.begin()));
    return false;
}

void Family1BootLoader::StartReceiver() {
    upload_.clear();
    fileName_.clear();
    // Each transfer gets a fresh receiver. The opening 'C' is sent after pauses_.transferStart.
    receiver_ = std::make_unique<YModemReceiverSim>(output_, 'C');
    Say("C", pauses_.transferStart);
}

void Family1BootLoader::ReceiverByte(std::uint8_t byte) {
    receiver_->OnBytes(std::span(&byte, 1));
    // Two CANs from the program end the transfer without any answer. State returns to where the
    // transfer began: Application or Prompt.
    if (receiver_->cancelBytes >= 2) {
        // The program gave up: nothing more is said.
        for (const auto& e : receiver_->errors) Error("Ymodem: " + e);
        receiver_.reset();
        state_ = state_ == State::AppReceiving ? State::Application : State::Prompt;
        return;
    }
    // A receiver fault makes the device cancel with CAN CAN and end the transfer as failed.
    if (!receiver_->errors.empty()) {
        const std::uint8_t cancel[] = {kCan, kCan};
        output_(cancel, pauses_.answer);
        return ReceiverEnded(false);
    }
    if (receiver_->finished) ReceiverEnded(true);
}

void Family1BootLoader::ReceiverEnded(bool ok) {
    // Moving the receiver out empties receiver_ before any answer is sent, so the transfer cannot
    // be ended twice.
    const std::unique_ptr<YModemReceiverSim> receiver = std::move(receiver_);
    if (ok) {
        upload_ = receiver->File();
        fileName_ = receiver->name;
    }
    for (const auto& e : receiver->errors) Error("Ymodem: " + e);
    ok = ok && receiver->errors.empty() && ArrivedAsExpected(false);

    // On the application path the file is staged for the next GOTO BOOT LOADER. loseDone drops the
    // DONE frame but keeps the staging.
    if (state_ == State::AppReceiving) {
        state_ = State::Application;
        if (!ok) return Frame(kNak, pauses_.afterTransfer);
        staged_ = upload_;
        stagedByApplication_ = true;
        if (faults_.loseDone > 0) {
            --faults_.loseDone;
            return;
        }
        return Frame(kDone, pauses_.afterTransfer);
    }
    state_ = State::Prompt;
    // On the boot loader path a failure or a refused end answers "*DE" and leaves staged_ as the
    // erase left it.
    if (!ok || faults_.uploadEnd == Reply::Refused) return Say(kDataError, pauses_.afterTransfer);
    if (faults_.uploadEnd == Reply::Silent) return;
    staged_ = upload_;
    Say(kUploadTaken, pauses_.afterTransfer);
}

}  // namespace zel::sim
