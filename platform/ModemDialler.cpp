#include "platform/ModemDialler.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <span>
#include <vector>

#include "platform/SerialTransport.h"

namespace zel {

namespace {

constexpr Millis kPollSlice{10};
constexpr std::size_t kMaxDialString = 40;
// A modem's line is short: this much without a line end is noise, not an answer.
constexpr std::size_t kMaxInbox = 1024;
// What Purge looks at of input nobody read, at most.
constexpr std::size_t kMaxDiscarded = 65536;

bool IsDialCharacter(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0 ||
           std::string_view("+#*,WPTwpt").find(c) != std::string_view::npos;
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// The status text of a dial's result line.
std::string_view StatusOfResult(std::string_view result) {
    if (result == "BUSY") return ModemDialler::kBusy;
    if (result == "NO DIALTONE" || result == "NO DIAL TONE") return ModemDialler::kNoDialTone;
    if (result == "NO ANSWER") return ModemDialler::kNoAnswer;
    if (result == "NO CARRIER") return ModemDialler::kNoCarrier;
    if (result == "ERROR") return ModemDialler::kCallRefused;
    return ModemDialler::kUnknownReason;
}

// True when the bytes end with a whole "NO CARRIER" line: a line end before it, nothing but
// line ends after it.
bool EndsWithNoCarrierLine(const std::vector<std::uint8_t>& bytes) {
    std::size_t end = bytes.size();
    while (end > 0 && (bytes[end - 1] == '\r' || bytes[end - 1] == '\n')) --end;
    constexpr std::string_view kText = "NO CARRIER";
    if (end == bytes.size() || end < kText.size() + 1) return false;
    const std::size_t start = end - kText.size();
    if (bytes[start - 1] != '\r' && bytes[start - 1] != '\n') return false;
    return std::equal(kText.begin(), kText.end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(start));
}

}  // namespace

std::optional<std::string> DialStringFor(std::string_view phoneNumber) {
    std::string out;
    for (const char c : phoneNumber) {
        if (c == ' ' || c == '-' || c == '(' || c == ')') continue;
        if (!IsDialCharacter(c)) return std::nullopt;
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (out.empty() || out.size() > kMaxDialString) return std::nullopt;
    return out;
}

// --- The port of a call, shared by the dialler and the handles the link reads through. ---

struct ModemDialler::Line {
    std::unique_ptr<Transport> port;
    std::vector<std::uint8_t> held;  // came with the modem's CONNECT line
    bool skipLf = false;             // the CONNECT line's LF is still to come
    bool online = false;             // a call is up
    bool lost = false;               // the carrier went, or the port failed
    bool carrierSeen = false;        // DCD has been seen up during the call
    bool closed = false;             // hung up

    bool Usable() const { return !closed && !lost && port && port->IsOpen(); }

    // DCD down after it was seen up. A port that never shows DCD up (no such wire, or a modem
    // set not to drive it) tells nothing by it.
    bool CarrierGone() {
        if (lost) return true;
        const std::optional<bool> dcd = port->Carrier();
        if (!dcd) return false;
        if (*dcd) {
            carrierSeen = true;
            return false;
        }
        if (carrierSeen) lost = true;
        return lost;
    }

    std::size_t TakeHeld(std::span<std::uint8_t> out) {
        if (skipLf && !held.empty()) {
            skipLf = false;
            if (held.front() == '\n') held.erase(held.begin());
        }
        const std::size_t n = std::min(out.size(), held.size());
        std::copy_n(held.begin(), n, out.begin());
        held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(n));
        return n;
    }
};

namespace {

// What the link holds as the call's serial port: the dialler's port, read as lost once the
// carrier has gone.
class CallLineHandle final : public Transport {
public:
    explicit CallLineHandle(std::shared_ptr<ModemDialler::Line> line) : line_(std::move(line)) {}

    bool IsOpen() const override;
    bool Write(std::span<const std::uint8_t> data, Millis timeout) override;
    std::ptrdiff_t Read(std::span<std::uint8_t> buffer) override;
    bool WaitReadable(Millis slice) override;
    void Purge() override;
    void Close() override { closed_ = true; }
    int GetBaudRate() const override;

private:
    std::shared_ptr<ModemDialler::Line> line_;
    bool closed_ = false;
};

}  // namespace

namespace {

bool CallLineHandle::IsOpen() const { return !closed_ && line_->Usable() && !line_->CarrierGone(); }

bool CallLineHandle::Write(std::span<const std::uint8_t> data, Millis timeout) {
    if (!IsOpen()) return false;
    return line_->port->Write(data, timeout);
}

std::ptrdiff_t CallLineHandle::Read(std::span<std::uint8_t> buffer) {
    ModemDialler::Line& line = *line_;
    if (closed_ || line.closed || !line.port || !line.port->IsOpen()) return -1;
    std::size_t n = line.TakeHeld(buffer);
    if (n == buffer.size()) return static_cast<std::ptrdiff_t>(n);
    if (line.lost) return n > 0 ? static_cast<std::ptrdiff_t>(n) : -1;
    const std::ptrdiff_t got = line.port->Read(buffer.subspan(n));
    if (got < 0) {
        line.lost = true;
        return n > 0 ? static_cast<std::ptrdiff_t>(n) : -1;
    }
    auto fresh = static_cast<std::size_t>(got);
    if (fresh > 0 && line.skipLf) {
        // The LF of the CONNECT line is the modem's, not the device's.
        line.skipLf = false;
        if (buffer[n] == '\n') {
            std::memmove(buffer.data() + n, buffer.data() + n + 1, fresh - 1);
            --fresh;
        }
    }
    n += fresh;
    // Bytes first; the loss of the carrier shows on the read after them.
    if (n == 0 && line.CarrierGone()) return -1;
    return static_cast<std::ptrdiff_t>(n);
}

bool CallLineHandle::WaitReadable(Millis slice) {
    ModemDialler::Line& line = *line_;
    if (closed_ || line.closed || !line.held.empty() || line.lost) return true;
    if (line.port->WaitReadable(slice)) return true;
    return line.CarrierGone();
}

void CallLineHandle::Purge() {
    ModemDialler::Line& line = *line_;
    if (closed_ || line.closed || line.lost) return;
    // Input nobody read: where DCD tells nothing, a modem that lost the carrier has said so
    // as its last line.
    std::vector<std::uint8_t> dropped = std::move(line.held);
    line.held.clear();
    std::array<std::uint8_t, 512> chunk{};
    while (dropped.size() < kMaxDiscarded) {
        const std::ptrdiff_t got = line.port->Read(chunk);
        if (got < 0) {
            line.lost = true;
            return;
        }
        if (got == 0) break;
        dropped.insert(dropped.end(), chunk.begin(), chunk.begin() + got);
    }
    line.port->Purge();
    if (!dropped.empty()) line.skipLf = false;  // the CONNECT line's LF went with them
    if (!line.carrierSeen && EndsWithNoCarrierLine(dropped)) line.lost = true;
}

int CallLineHandle::GetBaudRate() const { return line_->port ? line_->port->GetBaudRate() : 0; }

}  // namespace

// --- The dialler. ---

ModemDialler::ModemDialler(std::string portPath, PortOpener open, ModemOptions options,
                           Clock& clock)
    : path_(std::move(portPath)),
      open_(std::move(open)),
      options_(std::move(options)),
      clock_(clock) {
    if (!open_) {
        open_ = [](const std::string& path, int baud,
                   std::string& why) -> std::unique_ptr<Transport> {
            return SerialTransport::Open(path, baud, why);
        };
    }
}

ModemDialler::~ModemDialler() { HangUp(); }

bool ModemDialler::Connected() const { return line_ && line_->online && line_->Usable(); }

std::unique_ptr<Transport> ModemDialler::CallLine() const {
    if (!line_ || !line_->online) return nullptr;
    return std::make_unique<CallLineHandle>(line_);
}

bool ModemDialler::Dial(std::string_view phoneNumber, const WaitHooks& hooks) {
    HangUp();
    status_.clear();
    const std::optional<std::string> dialString = DialStringFor(phoneNumber);
    if (!dialString) return Fail(kInvalidNumber);

    std::string why;
    std::unique_ptr<Transport> port = open_(path_, options_.dteRate, why);
    if (!port || !port->IsOpen()) return Fail(why.empty() ? "Could not open " + path_ : why);
    line_ = std::make_shared<Line>();
    line_->port = std::move(port);
    line_->port->SetDtr(true);
    inbox_.clear();
    pendingLf_ = false;

    // Wake the modem: "AT" until it answers.
    Got answer = Got::TimedOut;
    for (int attempt = 0; attempt < options_.attentionTries && answer != Got::Ok; ++attempt) {
        line_->port->Purge();
        inbox_.clear();
        if (!Send("AT")) return Fail(kNotAvailable);
        answer = Expect(options_.commandWait, &hooks);
        if (answer == Got::Cancelled) return Fail("");
        if (answer == Got::Lost) return Fail(kNotAvailable);
    }
    if (answer != Got::Ok) return Fail(kNotAvailable);

    if (!options_.initString.empty()) {
        if (!Send(options_.initString)) return Fail(kUnknownReason);
        answer = Expect(options_.commandWait, &hooks);
        if (answer == Got::Cancelled) return Fail("");
        if (answer != Got::Ok) return Fail(kUnknownReason);
    }

    const std::string command = (options_.toneDialling ? "ATDT" : "ATDP") + *dialString;
    if (!Send(command)) return Fail(kUnknownReason);
    const SteadyTime deadline = clock_.Now() + options_.dialWait;
    for (;;) {
        std::string text;
        switch (ReadLine(text, deadline, &hooks)) {
            case Got::Cancelled:
                return Abort("");
            case Got::TimedOut:
                return Abort(kNoResponse);
            case Got::Lost:
                return Fail(kUnknownReason);
            default:
                break;
        }
        if (SameText(text, command)) continue;  // the modem's echo
        if (text.starts_with("CONNECT")) break;
        return Fail(StatusOfResult(text));
    }

    // Connected: what came with the CONNECT line is the device's.
    line_->online = true;
    line_->held.assign(inbox_.begin(), inbox_.end());
    line_->skipLf = pendingLf_;
    inbox_.clear();
    pendingLf_ = false;
    line_->CarrierGone();  // notes DCD up where the port shows it
    return true;
}

bool ModemDialler::Fail(std::string_view status) {
    status_ = status;
    CloseLine();
    return false;
}

bool ModemDialler::Abort(std::string_view status) {
    // Any character ends the dialling; then the line is put down.
    Send("");
    HangUp();
    status_ = status;
    return false;
}

void ModemDialler::CloseLine() {
    if (!line_) return;
    if (line_->port) line_->port->Close();
    line_->closed = true;
    line_->online = false;
    line_.reset();
}

void ModemDialler::HangUp() {
    if (!line_) return;
    Transport& port = *line_->port;
    const SteadyTime limit = clock_.Now() + options_.hangUpLimit;
    auto left = [&] {
        return std::max(Millis(0), std::chrono::duration_cast<Millis>(limit - clock_.Now()));
    };
    if (port.IsOpen() && port.SetDtr(false)) {
        clock_.Sleep(std::min(options_.dtrDropTime, left()));
    } else if (port.IsOpen()) {
        // No modem-control lines: back to command state by the escape, then on-hook.
        if (line_->online && !line_->lost) {
            clock_.Sleep(std::min(options_.guardTime, left()));
            port.Purge();
            inbox_.clear();
            port.Write(std::span(reinterpret_cast<const std::uint8_t*>("+++"), 3), left());
            Expect(options_.guardTime + options_.commandWait, nullptr, limit);
        }
        port.Purge();
        inbox_.clear();
        if (Send("ATH")) Expect(options_.commandWait, nullptr, limit);
    }
    CloseLine();
}

// --- Talking to the modem. ---

bool ModemDialler::Send(std::string_view text) {
    std::string line(text);
    line += '\r';
    return line_->port->Write(
        std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()),
        options_.commandWait);
}

ModemDialler::Got ModemDialler::Expect(Millis wait, const WaitHooks* hooks, SteadyTime limit) {
    const SteadyTime deadline = std::min(clock_.Now() + wait, limit);
    for (;;) {
        std::string text;
        const Got got = ReadLine(text, deadline, hooks);
        if (got != Got::Line) return got;
        if (text == "OK" || text == "0") return Got::Ok;
        if (text == "ERROR" || text == "4") return Got::Error;
        // Echoes and unsolicited lines.
    }
}

bool ModemDialler::TakeLine(std::string& line) {
    for (;;) {
        const std::size_t end = inbox_.find_first_of("\r\n");
        if (end == std::string::npos) return false;
        line = inbox_.substr(0, end);
        const bool cr = inbox_[end] == '\r';
        std::size_t next = end + 1;
        pendingLf_ = false;
        if (cr && next < inbox_.size() && inbox_[next] == '\n') {
            ++next;
        } else if (cr && next == inbox_.size()) {
            pendingLf_ = true;
        }
        inbox_.erase(0, next);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        while (!line.empty() && line.front() == ' ') line.erase(0, 1);
        if (!line.empty()) return true;
    }
}

ModemDialler::Got ModemDialler::ReadLine(std::string& line, SteadyTime deadline,
                                         const WaitHooks* hooks) {
    Transport& port = *line_->port;
    std::array<std::uint8_t, 256> chunk{};
    for (;;) {
        if (TakeLine(line)) return Got::Line;
        const std::ptrdiff_t got = port.Read(chunk);
        if (got < 0) return Got::Lost;
        if (got > 0) {
            std::size_t from = 0;
            if (pendingLf_ && chunk[0] == '\n') from = 1;
            pendingLf_ = false;
            inbox_.append(reinterpret_cast<const char*>(chunk.data()) + from,
                          static_cast<std::size_t>(got) - from);
            if (inbox_.size() > kMaxInbox && inbox_.find_first_of("\r\n") == std::string::npos)
                inbox_.clear();
            continue;
        }
        const SteadyTime now = clock_.Now();
        if (now >= deadline) return Got::TimedOut;
        if (hooks != nullptr) {
            hooks->Pump();
            if (hooks->Cancelled()) return Got::Cancelled;
        }
        port.WaitReadable(
            std::clamp(std::chrono::duration_cast<Millis>(deadline - now), Millis(0), kPollSlice));
    }
}

}  // namespace zel
