/*
 * Simulates a Hayes modem for the program's byte stream. In command state, OnBytes feeds
 * CommandByte, which echoes each byte and builds a line until the S3 character; ExecuteLine and
 * RunCommands then run its commands, and each answer goes out through Result or Say after the
 * answer delay. A dial moves the modem to Dialling with a due time, and CheckDue runs it to its
 * end on every tick and every batch of bytes. Connected attaches the device, or a fresh LoginGate,
 * with callbacks into this object. Online, OnlineBytes holds back pluses to find the escape, and
 * EndCall returns the modem to command state and detaches the device.
 */
#include "tests/sim/HayesModemSim.h"

#include <algorithm>
#include <cctype>

namespace zel::sim {

namespace {

// Longer lines are answered ERROR. CommandByte marks an overflow by filling line_ with one
// character more than this limit.
constexpr std::size_t kMaxCommandLine = 255;
// Characters a dial string may hold: digits, the DTMF letters, and the modifiers (tone, pulse,
// wait for dial tone, pause, flash, wait for quiet answer, reverse); blanks, dashes and
// parentheses are layout the modem skips.
constexpr std::string_view kDialSet = "0123456789*#+ABCDabcd,WwPpTtRr!@ -()";

// The cast through unsigned char keeps bytes above 0x7F from reaching toupper as negative values.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Reads the decimal number at `i` (none: 0); false when it does not fit `max`.
bool Number(std::string_view body, std::size_t& i, int max, int& value) {
    // No digit leaves 0, so "ATE" acts as "ATE0". The check after each digit stops before int
    // overflow: with max 1, "E12" fails at 12, and i is left just past the '2'.
    value = 0;
    while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i])) != 0) {
        value = value * 10 + (body[i++] - '0');
        if (value > max) return false;
    }
    return true;
}

// Formats a byte for error messages: printable ASCII stays as it is, and any other byte becomes
// "\x" plus two uppercase hex digits, so 13 becomes "\x0D".
std::string Printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            static const char* hex = "0123456789ABCDEF";
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 0xF];
        }
    }
    return out;
}

}  // namespace

HayesModemSim::HayesModemSim(SimPeer& device) : HayesModemSim(device, Knobs{}) {}

HayesModemSim::HayesModemSim(SimPeer& device, Knobs knobs)
    : device_(device), knobs_(std::move(knobs)) {
    // Copies the knobs' echo and guard time into the live settings, as ATZ and AT&F do later.
    PowerOn();
}

HayesModemSim::~HayesModemSim() {
    // The device is attached to this modem only during a call, so only a call has anything to
    // detach.
    if (state_ == State::Online || state_ == State::OnlineCommand) device_.Attach(nullptr, nullptr);
}

// Resets every setting and register. The code reads S2 as the escape character, S3 as the line
// end, S5 as backspace and S12 as the guard time.
void HayesModemSim::PowerOn() {
    echo_ = knobs_.echo;
    verbose_ = true;
    quiet_ = false;
    resultLevel_ = 4;
    dcdMode_ = 1;
    dtrMode_ = 2;
    std::fill(std::begin(registers_), std::end(registers_), 0);
    registers_[2] = '+';
    registers_[3] = '\r';
    registers_[4] = '\n';
    registers_[5] = 8;
    registers_[6] = 2;
    registers_[7] = 50;
    registers_[8] = 2;
    guard_ = knobs_.guardTime;
    // S12 counts in fiftieths of a second: the default 1000 ms gives 50, clamped to the register's
    // range 0..255.
    registers_[12] = static_cast<int>(std::clamp<long long>(guard_.count() / 20, 0, 255));
}

void HayesModemSim::ScriptDials(std::vector<DialResult> results) {
    // Replaces any earlier script. Each dial without ';' takes one entry from the front.
    script_.assign(results.begin(), results.end());
}

// Errors from gates of calls already ended were saved by EndCall. The current gate's errors are
// added live, with the same "log-in: " prefix.
std::vector<std::string> HayesModemSim::Errors() const {
    std::vector<std::string> all = SimPeer::Errors();
    all.insert(all.end(), gateErrors_.begin(), gateErrors_.end());
    if (gate_) {
        for (const auto& e : gate_->Errors()) all.push_back("log-in: " + e);
    }
    return all;
}

// --- The lines. ---

void HayesModemSim::OnConnect() { dtr_ = true; }

void HayesModemSim::SetDtr(bool on) {
    // Only a high-to-low edge counts and acts, so setting DTR low twice drops it once.
    if (dtr_ && !on) {
        ++dtrDrops_;
        DtrDropped();
    }
    dtr_ = on;
}

// A closed line acts like a DTR drop but is not counted in dtrDrops_.
void HayesModemSim::OnLineClosed() { DtrDropped(); }

bool HayesModemSim::Dcd() const {
    // &C0 reports carrier at all times. Otherwise carrier shows only during a call, including
    // online command state.
    if (dcdMode_ == 0) return true;
    return state_ == State::Online || state_ == State::OnlineCommand;
}

// Only sets a flag. CheckDue or Forward ends the call later, outside any call into the device.
void HayesModemSim::DropCarrier() { remoteHungUp_ = true; }

void HayesModemSim::DtrDropped() {
    // A partly typed command line is thrown away. Then &D chooses: 0 ignores DTR, 1 escapes to
    // online command state with OK as "+++" does, 2 hangs up, and 3 hangs up and resets like ATZ.
    line_.clear();
    switch (dtrMode_) {
        case 0:
            return;
        case 1:
            if (state_ == State::Online) {
                state_ = State::OnlineCommand;
                plusCount_ = 0;
                Result(Code::Ok);
            }
            return;
        case 2:
            EndCall();
            return;
        default:
            EndCall();
            PowerOn();
            return;
    }
}

// --- Bytes from the program. ---

void HayesModemSim::OnTick() { CheckDue(); }

void HayesModemSim::OnBytes(std::span<const std::uint8_t> bytes) {
    // Settles due events before reading new bytes, so a "+++" whose trailing guard time has passed
    // is in online command state before the "ATH" that follows it.
    CheckDue();
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (state_ == State::Online) {
            // Bytes after an "ATO" in the same batch go through as call data.
            OnlineBytes(bytes.subspan(i));
            return;
        }
        if (state_ == State::Dialling) {
            // Any character ends the dialling.
            ++i;
            EndCall();
            Result(Code::NoCarrier);
            continue;
        }
        CommandByte(bytes[i++]);
    }
}

void HayesModemSim::CommandByte(std::uint8_t b) {
    // The echo leaves with no delay, before the byte is acted on, so the CR that ends a line is
    // echoed ahead of the line's result.
    if (echo_) Send(std::span(&b, 1), Millis(0));
    if (b == registers_[3]) {
        // line_ is cleared after the move because a moved-from string's contents are unspecified.
        const std::string line = std::move(line_);
        line_.clear();
        ExecuteLine(line);
        return;
    }
    if (b == registers_[5]) {
        if (!line_.empty()) line_.pop_back();
        return;
    }
    // Skips the LF of a CR LF line end when S3 is CR.
    if (b == '\n') return;
    if (b < 0x20 || b >= 0x7F) {
        Error("control byte " + Printable(std::string(1, static_cast<char>(b))) +
              " in a command line");
        return;
    }
    if (line_.size() >= kMaxCommandLine) {
        // Too long: the line is answered ERROR when it ends.
        line_ = std::string(kMaxCommandLine + 1, ' ');
        return;
    }
    line_ += static_cast<char>(b);
}

void HayesModemSim::ExecuteLine(const std::string& line) {
    if (line.empty()) return;
    if (line.size() > kMaxCommandLine) {
        Error("command line longer than 255 characters");
        Result(Code::Error);
        return;
    }
    // Only "AT" or "at" counts, not "At". A bare "AT" passes with an empty body and is answered
    // OK.
    if (line.size() < 2 || !(line.starts_with("AT") || line.starts_with("at"))) {
        // Not for the modem (a program still talking to a device that has hung up): ignored.
        ignored_.push_back(line);
        return;
    }
    commands_.push_back(line);
    // OK follows only when every command ran and none sent a result of its own.
    if (RunCommands(std::string_view(line).substr(2))) Result(Code::Ok);
}

// Reads one command letter and its optional number at a time. The first failure answers ERROR and
// skips the rest, but earlier commands keep their effect: "ATE0X9" turns echo off, then X9 exceeds
// 4 and gets ERROR.
bool HayesModemSim::RunCommands(std::string_view body) {
    std::size_t i = 0;
    while (i < body.size()) {
        const char c = Upper(body[i++]);
        int n = 0;
        bool ok = true;
        switch (c) {
            case ' ':
                break;
            case 'E':
                ok = Number(body, i, 1, n);
                if (ok) echo_ = n == 1;
                break;
            case 'V':
                ok = Number(body, i, 1, n);
                if (ok) verbose_ = n == 1;
                break;
            case 'Q':
                ok = Number(body, i, 1, n);
                if (ok) quiet_ = n == 1;
                break;
            case 'X':
                ok = Number(body, i, 4, n);
                if (ok) resultLevel_ = n;
                break;
            case 'H':
                ok = Number(body, i, 1, n);
                if (ok && n == 0) EndCall();
                break;
            case 'Z':
                ok = Number(body, i, 1, n);
                if (ok) {
                    EndCall();
                    PowerOn();
                }
                break;
            case 'L':
            case 'M':
            case 'B':
            case 'N':
            case 'W':
            case 'Y':
            case 'P':
            case 'T':
            case 'C':
                // Speaker, compatibility and default dial mode: nothing to simulate.
                ok = Number(body, i, 255, n);
                break;
            case 'I':
                ok = Number(body, i, 9, n);
                // I0 to I9 all give the same text, followed by OK.
                if (ok) Say("Hayes modem simulator");
                break;
            case 'S':
                ok = Register(body, i);
                break;
            case '&':
                ok = i < body.size() && Ampersand(Upper(body[i++]), body, i);
                break;
            // A, O and a dial without ';' answer for themselves and return false, so no OK is
            // added.
            case 'A':
                // Nobody is calling.
                Result(Code::NoCarrier);
                return false;
            case 'O':
                if (!Number(body, i, 1, n)) {
                    Result(Code::Error);
                    return false;
                }
                if (state_ != State::OnlineCommand) {
                    Result(Code::NoCarrier);
                    return false;
                }
                state_ = State::Online;
                // Restarts the silence count, so the guard time before a new "+++" is measured
                // from the return to online.
                lastDteByte_ = Now();
                Result(Code::Connect);
                return false;
            case 'D': {
                if (state_ != State::Command) {
                    Result(Code::Error);
                    return false;
                }
                // The dial string runs to the first ';' or to the line end. With ';', parsing goes
                // on after it: "ATDT555;E0" records "T555", turns echo off and answers OK.
                const std::string_view rest = body.substr(i);
                const std::size_t semicolon = rest.find(';');
                bool stay = semicolon != std::string_view::npos;
                Dial(rest.substr(0, semicolon), stay);
                if (!stay) return false;  // the result comes when the far end answers
                i += semicolon + 1;
                break;
            }
            default:
                ok = false;
                break;
        }
        if (!ok) {
            Result(Code::Error);
            return false;
        }
    }
    return true;
}

// Unknown letters and numbers out of range return false, and the caller answers ERROR. &F takes
// only 0 or no digit.
bool HayesModemSim::Ampersand(char c, std::string_view body, std::size_t& i) {
    int n = 0;
    switch (c) {
        case 'C':
            if (!Number(body, i, 1, n)) return false;
            dcdMode_ = n;
            return true;
        case 'D':
            if (!Number(body, i, 3, n)) return false;
            dtrMode_ = n;
            return true;
        case 'F':
            if (!Number(body, i, 0, n)) return false;
            PowerOn();
            return true;
        case 'K':
        case 'W':
        case 'V':
        case 'S':
        case 'Q':
        case 'B':
        case 'G':
        case 'T':
        case 'Y':
            // Flow control, stored profiles, DSR, tests: acknowledged only.
            return Number(body, i, 9, n);
        default:
            return false;
    }
}

// "Sn?" prints the value padded to three digits, so S12 at 50 prints "050". "Sn=v" writes it, and
// a plain "Sn" is accepted with no effect. S12=25 sets the guard time to 500 ms, and changes to
// S2, S3 or S5 take effect on the next byte.
bool HayesModemSim::Register(std::string_view body, std::size_t& i) {
    int reg = 0;
    if (i >= body.size() || std::isdigit(static_cast<unsigned char>(body[i])) == 0) return false;
    if (!Number(body, i, 255, reg)) return false;
    if (i < body.size() && body[i] == '?') {
        ++i;
        std::string value = std::to_string(registers_[reg]);
        Say(std::string(3 - std::min<std::size_t>(3, value.size()), '0') + value);
        return true;
    }
    if (i >= body.size() || body[i] != '=') return true;  // selects the register only
    ++i;
    int value = 0;
    if (!Number(body, i, 255, value)) return false;
    registers_[reg] = value;
    if (reg == 12) guard_ = Millis(20 * value);
    return true;
}

// A character outside the dial set is recorded as an error, but the dial still goes ahead. Every
// dial string is kept, including those ending in ';'.
void HayesModemSim::Dial(std::string_view dialString, bool& stayInCommand) {
    for (const char c : dialString) {
        if (kDialSet.find(c) == std::string_view::npos)
            Error("dial character '" + Printable(std::string(1, c)) +
                  "' outside the dial set in \"" + Printable(dialString) + "\"");
    }
    // "ATDT" or "ATD" alone, without ';', counts as a dial without a number.
    if (dialString.find_first_not_of("TtPp ") == std::string_view::npos && !stayInCommand)
        Error("dial command without a number");
    dialled_.emplace_back(dialString);
    if (stayInCommand) return;  // dialled, back in command state for more commands
    // The scripted result, when there is one, overrides the knob's result. The result is due after
    // dialDelay.
    pending_ = knobs_.result;
    if (!script_.empty()) {
        pending_ = script_.front();
        script_.pop_front();
    }
    state_ = State::Dialling;
    dialDue_ = Now() + knobs_.dialDelay;
}

// --- Results. ---

void HayesModemSim::Say(std::string_view text) {
    // With V1 the text is framed by CR LF on both sides. With V0 only the trailing CR LF is sent.
    std::string out = verbose_ ? "\r\n" : "";
    out += text;
    out += "\r\n";
    Send(out, knobs_.answerDelay);
}

void HayesModemSim::Result(Code code) {
    // Q1 silences every result. With V0 the number sent is the Code's position: Ok 0, Connect 1,
    // and so on up to NoAnswer 7. From X1 up, CONNECT at a listed rate uses that rate's code, so
    // 9600 gives 12, and any other rate keeps 1.
    if (quiet_) return;
    if (!verbose_) {
        int number = static_cast<int>(code);
        if (code == Code::Connect && resultLevel_ > 0) {
            switch (knobs_.connectRate) {
                case 1200:
                    number = 5;
                    break;
                case 2400:
                    number = 10;
                    break;
                case 4800:
                    number = 11;
                    break;
                case 9600:
                    number = 12;
                    break;
                default:
                    break;
            }
        }
        Send(std::to_string(number) + "\r", knobs_.answerDelay);
        return;
    }
    switch (code) {
        case Code::Ok:
            return Say("OK");
        case Code::Connect:
            // X0 gives a bare "CONNECT". Any other X level appends the rate.
            return Say(resultLevel_ == 0 ? "CONNECT"
                                         : "CONNECT " + std::to_string(knobs_.connectRate));
        case Code::Ring:
            return Say("RING");
        case Code::NoCarrier:
            return Say("NO CARRIER");
        case Code::Error:
            return Say("ERROR");
        case Code::NoDialtone:
            return Say("NO DIALTONE");
        case Code::Busy:
            return Say("BUSY");
        case Code::NoAnswer:
            return Say("NO ANSWER");
    }
}

// --- Time. ---

void HayesModemSim::CheckDue() {
    const SteadyTime now = Now();
    if (state_ == State::Dialling && now >= dialDue_) FinishDial();
    // The pluses held back make an escape only when there are exactly three and a full guard time
    // has passed since the last one.
    if (state_ == State::Online && plusCount_ > 0 && now - lastPlus_ >= guard_) {
        if (plusCount_ == 3) {
            plusCount_ = 0;
            state_ = State::OnlineCommand;
            ++escapes_;
            Result(Code::Ok);
        } else {
            // Not an escape after all: the pluses were data.
            std::vector<std::uint8_t> out;
            ReleasePluses(out);
            // Once released, the pluses count as data bytes, so a later "+++" needs a full guard
            // time after them.
            lastDteByte_ = lastPlus_;
            Forward(out);
        }
    }
    // Handles a hang-up the device asked for through its callback.
    if (remoteHungUp_) CarrierLost();
}

void HayesModemSim::FinishDial() {
    const DialResult result = pending_;
    // A silent far end never answers. With the due time at max, CheckDue never fires again, and
    // only a byte from the program ends the dial, with NO CARRIER.
    if (result == DialResult::Silent) {
        dialDue_ = SteadyTime::max();  // rings for ever
        return;
    }
    if (result == DialResult::Connect) {
        Connected();
        return;
    }
    EndCall();
    // The knob's own wording replaces the standard result only with V1 and without Q1.
    if (knobs_.failureWords && verbose_ && !quiet_) return Say(*knobs_.failureWords);
    switch (result) {
        case DialResult::Busy:
            // The X level limits the words: BUSY needs X3 or more, NO DIALTONE needs X2 or X4, and
            // NO ANSWER needs X1 or more. Anything else gives NO CARRIER, so X1 with a busy line
            // gives NO CARRIER.
            return Result(resultLevel_ >= 3 ? Code::Busy : Code::NoCarrier);
        case DialResult::NoDialtone:
            return Result(resultLevel_ == 2 || resultLevel_ == 4 ? Code::NoDialtone
                                                                 : Code::NoCarrier);
        case DialResult::NoAnswer:
            return Result(resultLevel_ > 0 ? Code::NoAnswer : Code::NoCarrier);
        case DialResult::Error:
            return Result(Code::Error);
        default:
            return Result(Code::NoCarrier);
    }
}

void HayesModemSim::Connected() {
    state_ = State::Online;
    ++connects_;
    connectedAt_ = lastDteByte_ = Now();
    plusCount_ = 0;
    remoteHungUp_ = false;
    // CONNECT is queued before the peer is attached and told it is connected.
    Result(Code::Connect);
    SimPeer* peer = &device_;
    if (knobs_.login) {
        // A new gate is made for each call, between the modem and the device.
        gate_ = std::make_unique<LoginGate>(device_, *knobs_.login);
        peer = gate_.get();
    }
    peer->Attach(
        [this](std::span<const std::uint8_t> bytes, Millis delay) {
            // Peer output reaches the program only while Online. In online command state it is
            // dropped.
            if (state_ == State::Online) Send(bytes, delay);
        },
        // Called from inside the device: the call ends once the device has returned.
        [this] { remoteHungUp_ = true; }, [this] { return Now(); });
    peer->OnConnect();
}

// --- The call. ---

void HayesModemSim::OnlineBytes(std::span<const std::uint8_t> bytes) {
    // One time stamp serves the whole batch. The first plus counts only after a full guard time of
    // silence, and each later plus must come within the guard time of the one before. A fourth
    // plus releases all four as data, and so does any other byte after held pluses.
    const SteadyTime now = Now();
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size());
    bool early = false;
    for (const std::uint8_t b : bytes) {
        // Bytes arriving within carrierSettle of CONNECT are dropped rather than forwarded.
        if (now - connectedAt_ < knobs_.carrierSettle) {
            early = true;
            continue;
        }
        if (b == registers_[2] && plusCount_ < 3) {
            const bool inGuard =
                plusCount_ == 0 ? now - lastDteByte_ >= guard_ : now - lastPlus_ < guard_;
            if (inGuard) {
                ++plusCount_;
                lastPlus_ = now;
                continue;
            }
        }
        ReleasePluses(out);
        out.push_back(b);
        lastDteByte_ = now;
    }
    if (early) Error("bytes sent before the carrier settled");
    Forward(out);
}

void HayesModemSim::ReleasePluses(std::vector<std::uint8_t>& out) {
    // The held pluses are written as the current S2 character, one byte for each counted.
    out.insert(out.end(), static_cast<std::size_t>(plusCount_),
               static_cast<std::uint8_t>(registers_[2]));
    plusCount_ = 0;
}

void HayesModemSim::Forward(std::span<const std::uint8_t> bytes) {
    if (!bytes.empty()) {
        SimPeer& peer = gate_ ? static_cast<SimPeer&>(*gate_) : device_;
        peer.OnBytes(bytes);
    }
    // Checked after the peer's OnBytes, which may have asked to hang up while it ran.
    if (remoteHungUp_) CarrierLost();
}

void HayesModemSim::CarrierLost() {
    // Clears the flag first. If no call is up, for example after "ATH", nothing else happens.
    remoteHungUp_ = false;
    if (state_ != State::Online && state_ != State::OnlineCommand) return;
    EndCall();
    Result(Code::NoCarrier);
    if (knobs_.closeLineOnCarrierLoss) Drop();
}

void HayesModemSim::EndCall() {
    // In command state this does nothing and is not counted. From Dialling it counts a hang-up
    // with no device to detach. From a call it saves the gate's errors before the gate is
    // destroyed, so Errors still reports them.
    if (state_ == State::Command) return;
    const bool call = state_ == State::Online || state_ == State::OnlineCommand;
    state_ = State::Command;
    plusCount_ = 0;
    ++hangUps_;
    if (!call) return;
    device_.Attach(nullptr, nullptr);
    if (gate_) {
        for (const auto& e : gate_->Errors()) gateErrors_.push_back("log-in: " + e);
        gate_.reset();
    }
}

}  // namespace zel::sim
