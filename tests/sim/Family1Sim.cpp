/*
 * Simulates the device end of a framed serial link for tests. Bytes from the program enter through
 * OnBytes, which hands them to the boot loader while it is active and otherwise to the
 * byte-by-byte frame parser in OnByte. A complete frame reaches HandleFrame, which applies the
 * configured faults, lets the record server answer, then opens a pass-through or dispatches on the
 * code. Image reads advance block by block on the program's ACKs through reading_, and image
 * writes stage blocks in writing_ until an UPDATE code commits them. Protocol violations go to
 * Error, and received_ keeps every handled code for the tests to inspect.
 */
#include "tests/sim/Family1Sim.h"

#include <algorithm>
#include <cstdio>

#include "tests/sim/Family1Wire.h"

namespace zel::sim {

namespace {

using namespace family1;

// Upper bound for a written image: HandleBlock rejects any block whose end, number * kBlockSize +
// length, lies past these 16384 bytes.
constexpr std::size_t kBufferSize = 16384;

// Folds count bytes, most significant first; for example {0x01, 0x02} gives 0x0102 = 258.
std::uint32_t BigEndian(const std::uint8_t* p, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | p[i];
    return value;
}

// Codes whose frame carries no payload, so the parser expects EOT right after the code byte.
// OnByte tests the payload codes and port codes before this, so they never reach it.
bool IsPlainCommand(std::uint32_t code) {
    switch (code) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 6:
        case 32:
        case 33:
        case 34:
        case 48:
        case 49:
        case 50:
        case 57:
        case 117:
        case 128:
        case 136:
        case 160:
        case 161:
        case 177:
        case 178:
        case 179:
        case 180:
        case 181:
        case 182:
        case 183:
        case 184:
        case 204:
            return true;
        default:
            return false;
    }
}

// Maps pass-through codes to internal port numbers: 79..85 to 1..7 and 144..147 to 8..11, so 80
// gives 2 and 146 gives 10. Zero means the code is not a pass-through, and both the parser and
// HandleFrame test for it.
int PortOfCode(std::uint32_t code) {
    if (code >= 79 && code <= 85) return static_cast<int>(code) - 78;
    if (code >= 144 && code <= 147) return static_cast<int>(code) - 136;
    return 0;
}

// snprintf truncates anything past 95 characters, so an overlong label cannot overrun the buffer.
std::string Describe(const char* what, std::uint32_t value) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %u", what, static_cast<unsigned>(value));
    return text;
}

}  // namespace

// sysInfo_ starts as one zeroed block. The record server and the boot loader report through this
// object's Error and Send. The loader's first flag is true only for the ZEL93III device code.
Family1Sim::Family1Sim(Model model)
    : model_(model),
      sysInfo_(kBlockSize, 0),
      records_([this](std::string text) { Error(std::move(text)); }),
      loader_(
          model.deviceCode == kZel93IIICode,
          [this](std::span<const std::uint8_t> bytes, Millis delay) { Send(bytes, delay); },
          [this](std::string text) { Error(std::move(text)); },
          [this](Millis time) {
              // A restart time of zero or less leaves the device listening at once.
              if (time > Millis(0)) restartingUntil_ = Now() + time;
          }) {
    // Bytes 0 and 1 of the system block hold the version, and bytes 7..10 hold the device code
    // most significant first. For example, 93559 = 0x00016D77 is stored as 00 01 6D 77.
    sysInfo_[0] = model.major;
    sysInfo_[1] = model.minor;
    for (int i = 0; i < 4; ++i)
        sysInfo_[7 + i] = static_cast<std::uint8_t>(model.deviceCode >> (24 - 8 * i));
}

// Ports outside 1..11 are ignored. Storing null keeps the entry, but InternalPort then returns
// null, which means the loop-back.
void Family1Sim::AttachInternalPort(int port, SimPeer* peer) {
    if (port >= 1 && port <= 11) ports_[port] = peer;
}

// Null when no pass-through is open or nothing is plugged into its port. Either way, OnByte echoes
// the bytes back to the program.
SimPeer* Family1Sim::InternalPort() const {
    if (!passThrough_) return nullptr;
    const auto found = ports_.find(passThrough_->port);
    return found != ports_.end() ? found->second : nullptr;
}

// received_ also holds close bytes, so counting the close code counts pass-through endings too.
int Family1Sim::Count(std::uint32_t code) const {
    return static_cast<int>(std::count(received_.begin(), received_.end(), code));
}

// The restart window is checked once per call. A chunk arriving before the deadline is lost whole
// with one error, and the first chunk after the deadline clears the window.
void Family1Sim::OnBytes(std::span<const std::uint8_t> bytes) {
    if (restartingUntil_) {
        if (Now() < *restartingUntil_) {
            Error("bytes while the device restarts");
            return;
        }
        restartingUntil_.reset();
    }
    while (!bytes.empty()) {
        // HandleFrame can set dropped_ partway through a chunk. The rest of that chunk is then
        // reported once and discarded.
        if (dropped_) {
            Error("bytes after the link was dropped");
            return;
        }
        if (loader_.Active()) {
            // The loader returns how many bytes it consumed. The parser only sees bytes once the
            // loader is no longer active.
            bytes = bytes.subspan(loader_.OnBytes(bytes));
            continue;
        }
        OnByte(bytes.front());
        bytes = bytes.subspan(1);
    }
}

// Resets the parser and sets resync_, so the bytes up to the next SOH are skipped without further
// errors.
void Family1Sim::FrameError(std::string text) {
    Error(std::move(text));
    state_ = ParseState::Idle;
    resync_ = true;
}

void Family1Sim::OnByte(std::uint8_t byte) {
    switch (state_) {
        case ParseState::Idle:
            // Pass-through is checked before any framing, so even SOH and EOT bytes are forwarded.
            // Only the model's close byte is interpreted: it detaches the peer, ends the
            // pass-through and answers DONE.
            if (passThrough_) {
                SimPeer* port = InternalPort();
                if (byte == model_.closeCode) {
                    received_.push_back(byte);
                    if (port != nullptr) port->Attach(nullptr, nullptr);
                    passThrough_.reset();
                    SendCode(kDone, answerDelay_);
                } else {
                    internalBytes_.push_back(byte);
                    if (port != nullptr)
                        port->OnBytes(std::span(&byte, 1));
                    else
                        Send(std::span(&byte, 1), answerDelay_);
                }
                return;
            }
            if (byte == model_.closeCode) {
                // The end of a pass-through the device never opened (its redirect got lost):
                // nothing to close, nothing to answer.
                received_.push_back(byte);
                return;
            }
            if (byte != kSoh) {
                // Bytes the boot loader claims outside a frame are neither errors nor a reason to
                // resync.
                if (loader_.TakeStrayByte(byte)) return;
                // One error per broken frame: the rest up to the next SOH is skipped.
                if (!resync_) FrameError(Describe("byte outside a frame:", byte));
                return;
            }
            resync_ = false;
            state_ = ParseState::Code;
            return;
        case ParseState::Code:
            // The code byte decides what follows. Codes 16 and 17 take four payload bytes, and 97
            // and 99 take three. BLOCK takes a six-byte header and then its body. Port codes take
            // optional settings, and plain codes take nothing.
            code_ = byte;
            payload_.clear();
            if (code_ == 16 || code_ == 17) {
                need_ = 4;
                state_ = ParseState::Payload;
            } else if (code_ == 97 || code_ == 99) {
                need_ = 3;
                state_ = ParseState::Payload;
            } else if (code_ == kBlock) {
                need_ = 6;
                state_ = ParseState::BlockHeader;
            } else if (PortOfCode(code_) != 0) {
                state_ = ParseState::MaybeSettings;
            } else if (IsPlainCommand(code_)) {
                state_ = ParseState::Eot;
            } else {
                FrameError(Describe("unknown command code", code_));
            }
            return;
        case ParseState::MaybeSettings:
            // Either EOT at once (no settings) or two setting bytes, then EOT.
            if (byte == kEot) {
                state_ = ParseState::Idle;
                HandleFrame(code_, payload_);
                return;
            }
            payload_.push_back(byte);
            need_ = 2;
            state_ = ParseState::Payload;
            return;
        case ParseState::Payload:
        case ParseState::BlockBody:
            payload_.push_back(byte);
            // Payload is counted by length, not scanned, so an EOT or SOH value inside the data is
            // taken as data.
            if (payload_.size() == need_) state_ = ParseState::Eot;
            return;
        case ParseState::BlockHeader:
            payload_.push_back(byte);
            if (payload_.size() == 6) {
                // Total block frame = 6 header bytes + the length from bytes 4..5 + 2 CRC bytes.
                // For example, length 512 makes need_ 520.
                need_ = 6 + BigEndian(&payload_[4], 2) + 2;
                state_ = ParseState::BlockBody;
            }
            return;
        case ParseState::Eot:
            // Any other byte aborts the frame, and everything up to the next SOH is skipped.
            if (byte != kEot) return FrameError(Describe("frame not ended by EOT, code", code_));
            state_ = ParseState::Idle;
            HandleFrame(code_, payload_);
            return;
    }
}

void Family1Sim::SendCode(std::uint8_t code, Millis delay) {
    const std::uint8_t frame[] = {kSoh, code, kEot};
    Send(frame, delay);
}

// The text is sent raw between SOH and EOT, with no length and no escaping.
void Family1Sim::SendText(const std::string& text) {
    std::vector<std::uint8_t> frame{kSoh};
    frame.insert(frame.end(), text.begin(), text.end());
    frame.push_back(kEot);
    Send(frame, answerDelay_);
}

// Rounds up: an image of kBlockSize + 1 bytes gives 2 blocks, and an empty image gives 0.
std::uint32_t Family1Sim::BlockCount(Store store) const {
    return static_cast<std::uint32_t>((Image(store).size() + kBlockSize - 1) / kBlockSize);
}

// Callers pass a block below BlockCount(store). The last block may be shorter than kBlockSize, and
// the shortBlock fault trims it further. Only the first corruptCrcTimes sends of the chosen block
// go out with a broken CRC.
void Family1Sim::SendBlock(Store store, std::uint32_t block, Millis delay) {
    const auto& image = Image(store);
    const std::size_t start = std::size_t{block} * kBlockSize;
    std::size_t length = std::min(kBlockSize, image.size() - start);
    if (faults_.shortBlock == block) length = std::min(length, faults_.shortBlockLength);
    const bool badCrc = faults_.corruptCrcOfBlock == block && faults_.corruptCrcTimes > 0;
    if (badCrc) --faults_.corruptCrcTimes;
    Send(BlockFrame(block, std::span(image.data() + start, length), badCrc), delay);
}

// Cancels any earlier read. The earlyDone fault fires once and is then cleared. An empty image is
// answered DONE with no blocks; otherwise each ACK pulls the next block.
void Family1Sim::StartReading(Store store) {
    reading_.reset();
    if (faults_.earlyDone) {
        faults_.earlyDone = false;
        SendCode(kDone, answerDelay_);
        return;
    }
    if (BlockCount(store) == 0) {
        SendCode(kDone, answerDelay_);
        return;
    }
    reading_ = Reading{store, 0};
    SendBlock(store, 0, answerDelay_);
}

// Payload layout: a 4-byte number, a 2-byte length, the data, then a CRC over the data with its
// high byte first. A wrong length is reported but still accepted.
void Family1Sim::HandleBlock(const std::vector<std::uint8_t>& payload) {
    const std::uint32_t number = BigEndian(&payload[0], 4);
    const std::size_t length = BigEndian(&payload[4], 2);
    const std::uint8_t* data = &payload[6];
    // Without an open write the block is recorded as an error and gets no answer at all.
    if (!writing_) return Error(Describe("BLOCK without NEW CONFIG or NEW SYS:", number));
    const std::uint16_t crc = ModbusCrc16(std::span(data, length));
    if ((crc >> 8) != payload[6 + length] || (crc & 0xFF) != payload[7 + length]) {
        Error(Describe("BLOCK with a wrong CRC:", number));
        return SendCode(kNak, answerDelay_);
    }
    if (length != kBlockSize)
        Error(Describe("BLOCK of a length other than 512:", static_cast<std::uint32_t>(length)));
    if (writing_->store == Store::Sys && number != 0)
        return Error(Describe("system BLOCK other than 0:", number));
    if (std::size_t{number} * kBlockSize + length > kBufferSize)
        return Error(Describe("BLOCK past the image:", number));
    if (number == writing_->expected) {
        auto& staged = writing_->staged;
        // The staged image grows to cover the highest block written; block 2 of 512 bytes makes it
        // at least 1536 bytes.
        staged.resize(std::max(staged.size(), std::size_t{number} * kBlockSize + length));
        std::copy(data, data + length,
                  staged.begin() + static_cast<std::ptrdiff_t>(number * kBlockSize));
        ++writing_->expected;
        return SendCode(kAck, answerDelay_);
    }
    // number == expected - 1 is the block just taken, sent again after a lost ACK. It is acked
    // again without copying.
    if (number + 1 == writing_->expected) return SendCode(kAck, answerDelay_);  // a repeat
    Error(Describe("BLOCK out of order:", number));
    SendCode(kNak, answerDelay_);
}

void Family1Sim::HandleFrame(std::uint32_t code, const std::vector<std::uint8_t>& payload) {
    // The code is recorded before any fault applies, so silenced, refused and dropping frames all
    // appear in Received.
    received_.push_back(code);
    // -1 disables this fault. With 2, the third frame after setting finds 0, drops the link, and
    // leaves the counter at -1.
    if (faults_.disconnectAfterFrames >= 0 && faults_.disconnectAfterFrames-- == 0) {
        dropped_ = true;
        Drop();
        return;
    }
    if (faults_.silentFrames > 0) {
        --faults_.silentFrames;
        return;
    }
    if (auto silent = faults_.silentCodes.find(code);
        silent != faults_.silentCodes.end() && silent->second > 0) {
        --silent->second;
        return;
    }
    if (auto nak = faults_.nakCodes.find(code); nak != faults_.nakCodes.end() && nak->second > 0) {
        --nak->second;
        // A device that refuses NEW CONFIG / NEW SYS is still handed the blocks afterwards;
        // it takes them all the same.
        if (code == 33 || code == 49)
            writing_ = Writing{code == 33 ? Store::Config : Store::Sys, {}, 0};
        return SendCode(kNak, answerDelay_);
    }
    // An engaged reply means the record server took the frame. An empty byte list means it chose
    // not to answer.
    if (auto reply = records_.OnFrame(code, payload)) {
        if (reply->dropLink) {
            dropped_ = true;
            return Drop();
        }
        if (!reply->bytes.empty()) Send(reply->bytes, reply->resend ? resendDelay_ : answerDelay_);
        return;
    }
    // The ACK goes out before the peer is attached, so it precedes whatever the peer sends on
    // connect.
    if (const int port = PortOfCode(code); port != 0) {
        passThrough_ = PassThrough{port, payload};
        SendCode(kAck, answerDelay_);
        if (SimPeer* peer = InternalPort()) {
            peer->Attach(
                [this](std::span<const std::uint8_t> bytes, Millis delay) { Send(bytes, delay); },
                [] {});  // the internal port cannot end the program's link
            peer->OnConnect();
        }
        return;
    }
    switch (code) {
        case 1:  // BREAK: abandons whatever ran
            reading_.reset();
            writing_.reset();
            test_.reset();
            return SendCode(kAck, answerDelay_);
        case 2:
            ++starts_;
            return SendCode(kAck, answerDelay_);
        // An ACK advances the read, or sends DONE after the last block.
        case kAck:
            if (!reading_) return Error("ACK without a block sent");
            if (faults_.loseAckAfterBlock == reading_->block) {
                // With loseAckTimes 2, the block is resent after each of two ACKs, with
                // resendDelay_, before the fault resets itself to off.
                if (--faults_.loseAckTimes <= 0) {
                    faults_.loseAckAfterBlock.reset();
                    faults_.loseAckTimes = 1;
                }
                return SendBlock(reading_->store, reading_->block, resendDelay_);
            }
            if (++reading_->block >= BlockCount(reading_->store)) {
                reading_.reset();
                return SendCode(kDone, answerDelay_);
            }
            return SendBlock(reading_->store, reading_->block, answerDelay_);
        case kNak:
            return Error("the program sent NAK");
        case kBlock:
            return HandleBlock(payload);
        case kDone:
            return Error("the program sent DONE");
        case 32:
            return StartReading(Store::Config);
        case 48:
            return StartReading(Store::Sys);
        case 33:
        case 49:
            reading_.reset();
            lastCommitted_.reset();
            writing_ = Writing{code == 33 ? Store::Config : Store::Sys, {}, 0};
            return SendCode(kAck, answerDelay_);
        case 34:
        case 50: {
            const Store store = code == 34 ? Store::Config : Store::Sys;
            // A commit needs an open write for the same store with at least one accepted block.
            // The system block is cut or zero-padded back to kBlockSize.
            if (writing_ && writing_->store == store && writing_->expected > 0) {
                if (store == Store::Config) {
                    config_ = std::move(writing_->staged);
                    ++configCommits_;
                } else {
                    sysInfo_ = std::move(writing_->staged);
                    sysInfo_.resize(kBlockSize);
                    ++sysCommits_;
                }
                writing_.reset();
                lastCommitted_ = store;
                return SendCode(kAck, answerDelay_);
            }
            // A repeated UPDATE after a commit is acked again. lastCommitted_ is cleared by the
            // next NEW CONFIG or NEW SYS.
            if (lastCommitted_ == store) return SendCode(kAck, answerDelay_);
            return Error(Describe("UPDATE without an image, code", code));
        }
        case 57:
            ++resets_;
            reading_.reset();
            writing_.reset();
            // OnBytes refuses bytes until this deadline has passed.
            if (restartTime_ > Millis(0)) restartingUntil_ = Now() + restartTime_;
            if (faults_.silentOnReset) return;
            return SendCode(kAck, answerDelay_);
        case 97:
            // Bytes are hour, minute and second. Out-of-range values get no ACK.
            if (payload[0] > 23 || payload[1] > 59 || payload[2] > 59)
                return Error("SET TIME out of range");
            time_ = std::array<std::uint8_t, 3>{payload[0], payload[1], payload[2]};
            return SendCode(kAck, answerDelay_);
        case 99:
            // Day 1..31 and month 1..12 are checked. The third byte is stored as it comes.
            if (payload[0] < 1 || payload[0] > 31 || payload[1] < 1 || payload[1] > 12) {
                return Error("SET DATE out of range");
            }
            date_ = std::array<std::uint8_t, 3>{payload[0], payload[1], payload[2]};
            return SendCode(kAck, answerDelay_);
        case 117:
            return SendCode(kAck, answerDelay_);
        case 128:
            return loader_.OnUpgradeFirmware();
        case 136:
            reading_.reset();
            writing_.reset();
            test_.reset();
            return loader_.OnGotoBootLoader();
        case 160:
            if (tagList_) return SendText(*tagList_);
            return SendCode(kNak, answerDelay_);
        case 161:
            if (actualValues_) return SendText(*actualValues_);
            return SendCode(kNak, answerDelay_);
        case 177:
        case 179:
        case 181:
        case 183: {
            // A code without a plan defaults to Pass with no busy polls. NotImplemented is refused
            // with NAK, and Busy answers DONE without starting a test.
            const TestPlan plan = tests_.count(code) ? tests_[code] : TestPlan{};
            if (plan.outcome == TestOutcome::NotImplemented) return SendCode(kNak, answerDelay_);
            if (plan.outcome == TestOutcome::Busy) return SendCode(kDone, answerDelay_);
            // The result poll for a test is its code + 1, so test 177 is polled with 178.
            test_ = RunningTest{code + 1, plan.busyPolls, plan.outcome};
            return SendCode(kAck, answerDelay_);
        }
        case 178:
        case 180:
        case 182:
        case 184:
            if (!test_ || test_->code != code)
                return Error(Describe("result poll without its test:", code));
            // Each poll while pollsLeft > 0 gets ACK, meaning still running. With busyPolls 2 the
            // answers are ACK, ACK, then DONE on Pass or NAK otherwise.
            if (test_->pollsLeft > 0) {
                --test_->pollsLeft;
                return SendCode(kAck, answerDelay_);
            }
            {
                const bool passed = test_->outcome == TestOutcome::Pass;
                test_.reset();
                return SendCode(passed ? kDone : kNak, answerDelay_);
            }
        case 204:
            ++configDeletes_;
            // After this, reading the configuration gets DONE with no blocks, since BlockCount is
            // 0.
            config_.clear();
            return SendCode(kAck, answerDelay_);
        default:
            return Error(Describe("unhandled code", code));
    }
}

}  // namespace zel::sim
