/*
 * Simulates the device end of the family 4 link. OnBytes sends incoming bytes to a running Ymodem
 * transfer, to the internal port while a redirect is open, or else to FrameByte, a parser that
 * steps from SOH through the code and payload to EOT. Each complete frame goes to HandleFrame,
 * which first applies the configured faults (drop, silence, NAK, busy answers) and then answers by
 * command code with ACK or NAK frames, data frames, file transfers, redirects or test and poll
 * pairs. OnConnect resets the per-link state, and received_ keeps every frame code for Count.
 */
#include "tests/sim/Family4Sim.h"

#include <algorithm>

#include "tests/sim/Family4Wire.h"

namespace zel::sim {

namespace {

using namespace family4;

// Payload bytes of a command; -1 for a code the device refuses. The redirects carry none or
// six, told apart by the byte after the code.
int PayloadLength(std::uint32_t code) {
    // SET DATE TIME carries one six-byte time, and DOWNLOAD DATA carries two of them (from and
    // to).
    if (code == kSetDateTime) return 6;
    if (code == kDownloadData) return 12;
    if (code >= kDownloadInfo && code <= kSdFilling) return 0;
    if (code >= kFirstTest && code <= kLastPoll) return 0;
    return -1;
}

bool IsRedirect(std::uint32_t code) { return code >= kPort1Redirect && code <= kPort2Redirect; }

// Uses up one count of a per-code fault and returns the count it had before; a count of 2 affects
// the next two frames with that code, then 0 is returned.
int Take(std::map<std::uint32_t, int>& counts, std::uint32_t code) {
    const auto it = counts.find(code);
    if (it == counts.end() || it->second <= 0) return 0;
    return it->second--;
}

std::string Describe(const char* what, std::uint32_t value) {
    return std::string(what) + " " + std::to_string(value);
}

}  // namespace

// Starts with the model's information file and a configuration image that holds only its header.
Family4Sim::Family4Sim(Model model)
    : info_(Family4InfoFile(model.typeNumber, model.major, model.minor)),
      config_(Family4EmptyImage(model.typeNumber, model.major, model.minor)) {}

// Includes frames that a fault dropped or silenced, because HandleFrame records each code before
// it applies the faults.
int Family4Sim::Count(std::uint32_t code) const {
    return static_cast<int>(std::count(received_.begin(), received_.end(), code));
}

void Family4Sim::AttachInternalPort(int port, SimPeer* peer) {
    // Ports outside 1 to 3 are ignored, and the array is indexed by the port number itself.
    if (port >= 1 && port <= 3) ports_[static_cast<std::size_t>(port)] = peer;
}

std::vector<std::string> Family4Sim::Errors() const {
    std::vector<std::string> all = SimPeer::Errors();
    if (transfer_ && transfer_->sender)
        for (const auto& e : transfer_->sender->errors) all.push_back("Ymodem send: " + e);
    if (transfer_ && transfer_->receiver)
        for (const auto& e : transfer_->receiver->errors) all.push_back("Ymodem receive: " + e);
    return all;
}

void Family4Sim::OnConnect() {
    if (passThrough_) CloseRedirect();
    // Collects the transfer's errors before the transfer is reset, so they still appear in Errors.
    if (transfer_) TakeTransferErrors(*transfer_);
    transfer_.reset();
    test_.reset();
    state_ = ParseState::Idle;
    resync_ = false;
    dropped_ = false;
}

// The pass-through branch uses up a whole run of bytes at once, while the other branches take one
// byte per pass, so bytes after a transfer ends go back to the frame parser. Once the link is
// dropped, one error is reported and the rest of the input is ignored.
void Family4Sim::OnBytes(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        if (dropped_) return Error("bytes after the link was dropped");
        if (passThrough_ && !transfer_) {
            // Everything up to the close byte belongs to the internal port.
            const auto close = std::find(bytes.begin(), bytes.end(), kCloseDirect);
            const auto count = static_cast<std::size_t>(close - bytes.begin());
            if (count > 0) PassThroughBytes(bytes.first(count));
            // No close byte yet: every byte has gone to the port and the redirect stays open.
            if (close == bytes.end()) return;
            // The close byte is skipped, the redirect is closed, and the close byte is then
            // answered as a frame of its own.
            bytes = bytes.subspan(count + 1);
            CloseRedirect();
            HandleFrame(kCloseDirect, {});
            continue;
        }
        const std::uint8_t byte = bytes.front();
        bytes = bytes.subspan(1);
        if (transfer_)
            TransferByte(byte);
        else
            FrameByte(byte);
    }
}

// Setting resync_ makes the bytes skipped before the next SOH add no further errors.
void Family4Sim::FrameError(std::string text) {
    Error(std::move(text));
    state_ = ParseState::Idle;
    resync_ = true;
}

void Family4Sim::FrameByte(std::uint8_t byte) {
    switch (state_) {
        case ParseState::Idle:
            // Outside a frame, the close byte alone counts as a whole frame.
            if (byte == kCloseDirect) return HandleFrame(kCloseDirect, {});
            if (byte == kCan) {
                // The pair that ends a Ymodem receive, for a transfer the device never began
                // (the program stopped waiting for an acknowledgement it did not get): nothing
                // to end.
                ++strayCancels_;
                return;
            }
            if (byte != kSoh) {
                // One error per broken frame: the rest up to the next SOH is skipped.
                if (!resync_) FrameError(Describe("byte outside a frame:", byte));
                return;
            }
            resync_ = false;
            state_ = ParseState::Code;
            return;
        case ParseState::Code: {
            code_ = byte;
            payload_.clear();
            // For redirect codes the length is decided by the byte after the code, not by
            // PayloadLength.
            if (IsRedirect(code_)) {
                state_ = ParseState::RedirectFirst;
                return;
            }
            const int length = PayloadLength(code_);
            if (length < 0) return FrameError(Describe("refused command code", code_));
            need_ = static_cast<std::size_t>(length);
            // Commands without a payload go straight to waiting for EOT.
            state_ = need_ == 0 ? ParseState::Eot : ParseState::Payload;
            return;
        }
        case ParseState::RedirectFirst:
            // EOT at once: no settings. A setting whose low byte is 4 reads the same way.
            if (byte == kEot) {
                state_ = ParseState::Idle;
                return HandleFrame(code_, payload_);
            }
            payload_.push_back(byte);
            // need_ is the full settings length, counting the first byte already stored.
            need_ = kRedirectSettings;
            state_ = ParseState::Payload;
            return;
        case ParseState::Payload:
            payload_.push_back(byte);
            if (payload_.size() == need_) state_ = ParseState::Eot;
            return;
        case ParseState::Eot:
            // Any byte other than EOT here discards the frame and starts a resync.
            if (byte != kEot) return FrameError(Describe("frame not ended by EOT, code", code_));
            state_ = ParseState::Idle;
            return HandleFrame(code_, payload_);
    }
}

// Extra bytes from the ackExtra fault go only into ACK frames, between the answer byte and EOT.
void Family4Sim::Answer(std::uint8_t answer, std::uint32_t command, Millis at) {
    std::vector<std::uint8_t> frame{kSoh, answer};
    if (answer == kAck) {
        if (const auto extra = faults_.ackExtra.find(command); extra != faults_.ackExtra.end())
            frame.insert(frame.end(), extra->second.begin(), extra->second.end());
    }
    frame.push_back(kEot);
    Send(frame, at);
}

// Sends `count` BUSY frames one busyInterval apart and returns the time after the last one; with a
// count of 0, `at` comes back unchanged.
Millis Family4Sim::SendBusy(int count, std::uint32_t command, Millis at) {
    for (int i = 0; i < count; ++i) {
        Answer(kBusy, command, at);
        at += pauses_.busyInterval;
    }
    return at;
}

void Family4Sim::SendData(const std::vector<std::uint8_t>& data, Millis at) {
    std::vector<std::uint8_t> frame{kSoh};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(kEot);
    Send(frame, at);
}

void Family4Sim::HandleFrame(std::uint32_t code, const std::vector<std::uint8_t>& payload) {
    received_.push_back(code);
    // -1 turns the drop off. A value of 2 lets two frames through (2 becomes 1, then 1 becomes 0),
    // drops the link on the third frame, and leaves -1.
    if (faults_.disconnectAfterFrames >= 0 && faults_.disconnectAfterFrames-- == 0) {
        dropped_ = true;
        Drop();
        return;
    }
    if (faults_.silentFrames > 0) {
        --faults_.silentFrames;
        return;
    }
    if (Take(faults_.silentCodes, code) > 0) return;
    Millis at = pauses_.answer;
    // The faults are checked in a fixed order: drop, silence by frame count, silence by code, NAK,
    // then busy.
    if (Take(faults_.nakFrames, code) > 0) return Answer(kNak, code, at);
    const int busy = Take(faults_.busyFrames, code);
    // DOWNLOAD DATA receives the busy count because its BUSY frames go between its two ACKs.
    if (code == kDownloadData) return DownloadData(payload, busy, at);
    at = SendBusy(busy, code, at);
    if (IsRedirect(code)) return OpenRedirect(code, payload, at);
    switch (code) {
        case kCloseDirect:
            return Answer(kAck, code, at);
        case kDownloadInfo: {
            std::vector<std::uint8_t> info = info_;
            // The infoFileLength fault can shorten the file but never makes it longer.
            if (faults_.infoFileLength) info.resize(std::min(info.size(), *faults_.infoFileLength));
            Answer(kAck, code, at);
            return StartSending(code, std::move(info), "sysinfo.bin");
        }
        case kDownloadConfig:
            Answer(kAck, code, at);
            return StartSending(code, config_, "syscfg.bin");
        case kUploadConfig:
        case kUpgradeFirmware:
            Answer(kAck, code, at);
            return StartReceiving(code, at + pauses_.transferStart);
        case kSetDateTime: {
            // The parser guarantees that this payload is exactly six bytes.
            const Family4Time time = Family4Time::FromBytes(std::span(payload).first<6>());
            if (!time.Valid()) {
                Error("SET DATE TIME with an impossible time " + time.Stamp());
                return Answer(kNak, code, at);
            }
            time_ = time;
            return Answer(kAck, code, at);
        }
        case kActualValues: {
            const std::string text = ActualValuesText();
            // Nothing to report yet: a plain ACK.
            if (text.empty()) return Answer(kAck, code, at);
            return SendData(std::vector<std::uint8_t>(text.begin(), text.end()), at);
        }
        case kSdFilling: {
            // Two little-endian 32-bit numbers in eight bytes, from the pair held in sdFilling_.
            std::vector<std::uint8_t> data(8, 0);
            PutLe32(data, 0, sdFilling_.first);
            PutLe32(data, 4, sdFilling_.second);
            return SendData(data, at);
        }
        default:
            // The six tests (odd codes) and their result polls (the even code after each).
            if (code % 2 == 1) return StartTest(code, at);
            return PollTest(code, at);
    }
}

void Family4Sim::OpenRedirect(std::uint32_t code, const std::vector<std::uint8_t>& payload,
                              Millis at) {
    Redirect redirect;
    // The port number comes from the code: kPort1Redirect is port 1 and kPort2Redirect is port 2.
    // The settings hold a 16-bit setting in bytes 0 and 1, low byte first, then a 32-bit baud rate
    // starting at byte 2.
    redirect.port = static_cast<int>(code - kPort1Redirect) + 1;
    if (!payload.empty()) {
        redirect.withSettings = true;
        redirect.setting = static_cast<std::uint16_t>(payload[0] | payload[1] << 8);
        redirect.baud = static_cast<std::int32_t>(Le32At(payload, 2));
        if (redirect.baud <= 0)
            Error("redirect settings with baud " + std::to_string(redirect.baud));
    }
    // lastRedirect_ is kept after the redirect closes, while passThrough_ marks it as open.
    lastRedirect_ = redirect;
    passThrough_ = redirect;
    // The ACK is queued before the port is attached and connected, so anything the port sends on
    // connect comes after it.
    Answer(kAck, code, at);
    SimPeer* port = ports_[static_cast<std::size_t>(redirect.port)];
    // Without an attached peer, the redirect goes to the loopback peer.
    if (port == nullptr) port = &loopback_;
    port->Attach([this](std::span<const std::uint8_t> bytes, Millis delay) { Send(bytes, delay); },
                 [] {});  // the internal port cannot end the program's link
    port->OnConnect();
}

void Family4Sim::CloseRedirect() {
    // Expects a redirect to be open; the same peer chosen in OpenRedirect is detached.
    SimPeer* port = ports_[static_cast<std::size_t>(passThrough_->port)];
    (port != nullptr ? port : &loopback_)->Attach(nullptr, nullptr);
    passThrough_.reset();
}

void Family4Sim::PassThroughBytes(std::span<const std::uint8_t> bytes) {
    SimPeer* port = ports_[static_cast<std::size_t>(passThrough_->port)];
    (port != nullptr ? port : &loopback_)->OnBytes(bytes);
}

void Family4Sim::DownloadData(const std::vector<std::uint8_t>& payload, int busy, Millis at) {
    const auto bytes = std::span(payload).first<12>();
    // The window's start comes from the first six payload bytes and its end from the last six.
    const Window window{Family4Time::FromBytes(bytes.first<6>()),
                        Family4Time::FromBytes(bytes.last<6>())};
    if (!window.first.Valid() || !window.second.Valid()) {
        Error("DOWNLOAD DATA with an impossible time");
        return Answer(kNak, kDownloadData, at);
    }
    lastWindow_ = window;
    // The first ACK takes the request; the device is busy selecting the records, then the
    // second ACK says the file is ready.
    Answer(kAck, kDownloadData, at);
    // With busy frames, the first BUSY comes one busyInterval after the first ACK; without them,
    // the second ACK comes one answer pause after it.
    at = busy > 0 ? SendBusy(busy, kDownloadData, at + pauses_.busyInterval) : at + pauses_.answer;
    Answer(kAck, kDownloadData, at);
    const std::string file = Family4RecordFile(records_, window.first, window.second);
    StartSending(kDownloadData, std::vector<std::uint8_t>(file.begin(), file.end()), "data.txt");
}

void Family4Sim::StartTest(std::uint32_t code, Millis at) {
    const auto plan = tests_.find(code);
    // A code without a plan uses a default TestPlan. A refused test also clears any test already
    // running.
    const TestPlan chosen = plan == tests_.end() ? TestPlan{} : plan->second;
    if (chosen.outcome == TestOutcome::Refused) {
        test_.reset();
        return Answer(kNak, code, at);
    }
    // The running test remembers code + 1, the poll code that may collect its result.
    test_ = RunningTest{code + 1, chosen};
    Answer(kAck, code, at);
}

void Family4Sim::PollTest(std::uint32_t code, Millis at) {
    // The poll must match the most recent test, and the test is used up, so a second poll gets a
    // NAK.
    if (!test_ || test_->pollCode != code) {
        Error(Describe("result poll without its test:", code));
        return Answer(kNak, code, at);
    }
    const TestPlan plan = test_->plan;
    test_.reset();
    at = SendBusy(plan.busyFrames, code, at);
    Answer(plan.outcome == TestOutcome::Pass ? kAck : kNak, code, at);
}

std::string Family4Sim::ActualValuesText() const {
    // A configured text takes precedence. Otherwise the newest "D;" record by time, not by
    // position, is used, and the first of equal times wins. With no records the result is an empty
    // record with a zero time.
    if (actualValues_) return *actualValues_;
    const Family4Record* newest = nullptr;
    for (const Family4Record& r : records_) {
        if (r.line.starts_with("D;") && (newest == nullptr || newest->time < r.time)) newest = &r;
    }
    return newest != nullptr ? newest->line : "D;000101000000;";
}

}  // namespace zel::sim
