/*
 * Opens, uses and closes one link to a device over a serial port, a TCP socket or a dialled modem
 * call, with transports made by a swappable factory. Each open goes through LinkUp or SetLinkUp,
 * which clear the shared receive buffer and the lost-link mark before the new transport is used.
 * Reads pass through that buffer: ReadByte pops a buffered byte, else refills it from the active
 * transport in one read, else waits in WaitForInput. WaitForInput polls in kPollSlice slices,
 * pumping the app's event loop and watching the cancel flag. Failed receives mark the line so that
 * SettleLine drains late answers before the next frame.
 */
#include "link/ZelInterface.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "link/FrameBasics.h"
#include "link/LinkGlobals.h"
#include "link/ModemLink.h"
#include "platform/AtomicFileWriter.h"
#include "platform/MessageText.h"
#include "platform/SerialTransport.h"
#include "platform/TcpTransport.h"
#include "platform/Text.h"

using zel::Millis;

namespace {

// The message of a failed dial: each result the modem can give has its own; a number refused,
// a port that does not open or a word the modem made up keep the general one.
std::string_view DialFailureKey(std::string_view status) {
    using zel::ModemDialler;
    // Each dialler status is matched by exact text; the first equal entry wins, and any text not
    // in the table falls through to the general key.
    static constexpr std::pair<std::string_view, std::string_view> kKeys[] = {
        {ModemDialler::kBusy, "DIAL_MODEM_BUSY"},
        {ModemDialler::kNoCarrier, "DIAL_MODEM_NO_CARRIER"},
        {ModemDialler::kNoDialTone, "DIAL_MODEM_NO_DIALTONE"},
        {ModemDialler::kNoAnswer, "DIAL_MODEM_NO_ANSWER"},
        {ModemDialler::kCallRefused, "DIAL_MODEM_ERROR"},
        {ModemDialler::kNoResponse, "DIAL_MODEM_NO_RESPONSE"},
        {ModemDialler::kNotAvailable, "DIAL_MODEM_NOT_AVAILABLE"},
    };
    for (const auto& [words, key] : kKeys)
        if (status == words) return key;
    return "DIAL_MODEM_FAILED";
}

// A port another program holds (the transport's reason starts with kInUse): said as such, with
// the system's reason; empty for any other reason.
std::string PortInUseText(const std::string& port, std::string_view why) {
    // Example: a reason made of kInUse, then ": ", then the system's words keeps only those words
    // for the user's text.
    constexpr std::string_view kInUse = zel::SerialTransport::kInUse;
    if (!why.starts_with(kInUse)) return {};
    why.remove_prefix(kInUse.size());
    if (why.starts_with(": ")) why.remove_prefix(2);
    return zel::WithReason(zel::FormatText(zel::Text("OPEN_COM_IN_USE"), {port}), why);
}

}  // namespace

namespace zel {

// The modem slot reuses the serial opener, so a modem's port opens like any direct serial port, at
// the speed the dialler passes.
TransportFactory TransportFactory::System() {
    TransportFactory f;
    f.serial = [](const std::string& path, int baud,
                  std::string& why) -> std::unique_ptr<Transport> {
        return SerialTransport::Open(path, baud, why);
    };
    f.tcp = [](const std::string& host, int port, Millis timeout, const WaitHooks& hooks,
               Clock& clock, std::string& why) -> std::unique_ptr<Transport> {
        return TcpTransport::Connect(host, port, timeout, hooks, clock, why);
    };
    f.modem = f.serial;
    return f;
}

}  // namespace zel

// The factory starts as the system one and the clock as the default clock. Only the log's address
// is kept, so the log must stay alive as long as the object.
TZelInterface::TZelInterface(std::string name, const std::atomic<bool>* abortFlag,
                             zel::CommunicationLog& log)
    : PortName(std::move(name)),
      AbortFlag(abortFlag),
      factory_(zel::TransportFactory::System()),
      clock_(&zel::DefaultClock()),
      log_(&log) {}

// Inside the destructor the families' overrides are gone: Close only releases the transport.
TZelInterface::~TZelInterface() { Close(); }

// Example: "ttyUSB0" becomes "/dev/ttyUSB0", while "/dev/ttyS1" and "./pty" stay as given. A name
// with no characters comes back unchanged.
std::string TZelInterface::NormalisePortName(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return name;
    return "/dev/" + name;
}

void TZelInterface::SetTransportFactory(zel::TransportFactory factory) {
    factory_ = std::move(factory);
}

// Unlike LinkUp, this writes no log line and makes no settle pause. A transport already in the
// chosen slot is destroyed by the move, and the other slot is left as it was.
void TZelInterface::AttachTransport(std::unique_ptr<zel::Transport> transport, int linkKind) {
    SetLinkUp();
    if (linkKind == kLinkTcp)
        Socket = std::move(transport);
    else
        ComHandle = std::move(transport);
    LinkKind = linkKind;
}

void TZelInterface::SetLinkUp() {
    linkLost_ = false;
    received_.Clear();
}

// The pause runs on clock_, so a test clock can make it cost nothing.
std::string TZelInterface::LinkUp(int kind, std::string_view logText, std::string_view data) {
    SetLinkUp();
    LinkKind = kind;
    LogText(logText, data);
    clock_->Sleep(OpenSettleTime);
    return {};
}

// A null pointer or a length of zero or less becomes an empty span, so the log never sees a
// negative size.
void TZelInterface::Log(std::string_view text, const void* data, int length, bool hex) {
    std::size_t n = (data != nullptr && length > 0) ? static_cast<std::size_t>(length) : 0;
    log_->Write(text, std::span(static_cast<const std::uint8_t*>(data), n), hex);
}

void TZelInterface::LogText(std::string_view text, std::string_view data) {
    log_->Write(text, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()),
                false);
}

// A cap hit is the device's failure and returns before any folder text is built. Otherwise the
// folder is the file's parent, e.g. "/data/a/f.bin" gives "/data/a".
std::string TZelInterface::StoreFailure(const zel::AtomicFileWriter& file,
                                        const std::string& fileName) {
    if (file.CapReached()) {
        LogText("More data than a download may hold", fileName);
        return zel::Text("DATA_GET_FAILED");
    }
    LogText("Data file error!", fileName + ": " + file.Error());
    const std::string folder = std::filesystem::path(fileName).parent_path().string();
    return zel::WithReason(zel::FormatText(zel::Text("DOWNLOAD_FOLDER_FAILED"), {folder}),
                           file.Error());
}

// --- Base behaviour of the family operations. ---

std::string TZelInterface::OpenComPort(int baud) {
    ::BaudRate = baud;  // kept even when the open fails: the firmware upgrade reopens with it
    // The old port and its unread bytes go before the reopen, so nothing received on it is handed
    // out on the new link.
    if (ComHandle) {
        ComHandle->Close();
        ComHandle.reset();
        received_.Clear();
    }
    // The stored name is replaced by its normalised form, so later log lines show the path that
    // was opened.
    PortName = NormalisePortName(PortName);
    std::string why;
    std::unique_ptr<zel::Transport> port;
    // An empty serial slot leaves port null and falls to the failure branch with no system reason.
    if (factory_.serial) port = factory_.serial(PortName, baud, why);
    if (!port || !port->IsOpen()) {
        if (!why.empty()) LogText(why, PortName);
        LogText("Could not open comport", PortName);
        // The system's reason goes to the user as well: a port another program holds, a
        // missing device and a refused permission need different remedies.
        if (std::string inUse = PortInUseText(PortName, why); !inUse.empty()) return inUse;
        return zel::WithReason(zel::Text("OPEN_COM_FAILED"), why);
    }
    ComHandle = std::move(port);
    return LinkUp(kLinkSerial, "Comport open", {});
}

// TCP and modem links, and a port already at `baud`, return success without touching anything.
// When SetBaudRate fails, the global rate keeps its old value. Without a port only the general log
// line is written.
std::string TZelInterface::ChangeBaudrate(int baud) {
    if (LinkKind != kLinkSerial) return {};
    zel::Transport* port = ComHandle.get();
    if (port != nullptr && port->GetBaudRate() == baud) return {};
    if (port != nullptr && port->SetBaudRate(baud)) {
        Log("Baudrate changed");
        ::BaudRate = baud;
        return {};
    }
    if (port != nullptr) Log("Unsupported baud rate " + std::to_string(baud));
    Log("Could not change baudrate");
    return zel::Text("BAUDRATE_CHANGE_FAILED");
}

// An open socket is reused as it is. The host is PortName unnormalised, and the connect pumps
// through the wait hooks for up to ConnectTimeout.
std::string TZelInterface::OpenIp(int port) {
    if (Socket) {
        if (Socket->IsOpen()) return {};
        Socket.reset();  // a dead link is never reported as open
    }
    std::string why;
    std::unique_ptr<zel::Transport> socket;
    if (factory_.tcp)
        socket = factory_.tcp(PortName, port, ConnectTimeout, GetWaitHooks(), *clock_, why);
    if (!socket || !socket->IsOpen()) {
        if (!why.empty()) LogText(why, PortName);
        LogText("Could not open IP connection", PortName);
        return zel::Text("OPEN_IP_FAILED");
    }
    Socket = std::move(socket);
    return LinkUp(kLinkTcp, "IP connection open", PortName);
}

std::string TZelInterface::OpenModem(const std::string& phoneNumber) {
    // Only a call that is still up counts as open; a failed or lost one is put down first.
    if (ModemLink && ComHandle && ComHandle->IsOpen()) return {};
    // ReleaseModem hangs up, drops the port and empties the receive buffer before a new call is
    // built.
    if (ModemLink) ReleaseModem();

    TModemLink::Setup setup;
    setup.open = factory_.modem;
    setup.options = ModemSettings;
    setup.clock = clock_;
    setup.hooks = GetWaitHooks();
    // Each dial builds a fresh modem link from the current factory, settings, clock and hooks.
    auto modem = std::make_unique<TModemLink>(std::move(setup));
    modem->InitTapi();
    std::string reason;
    std::unique_ptr<zel::Transport> line;
    // A refused dial takes its reason from ErrorText; a dial that went through but gave no port
    // takes the reason GetCommHandle filled in.
    if (modem->Dial(PortName, phoneNumber))
        line = modem->GetCommHandle(PortName, reason);
    else
        reason = modem->ErrorText;
    // Released by Close like a connected one.
    ModemLink = std::move(modem);
    // ModemLink is already set here, so a failed call is still hung up by the next OpenModem or by
    // Close.
    if (!line) {
        if (!reason.empty()) LogText(reason, PortName);
        LogText("Could not open modem connection", phoneNumber);
        // The modem's port held by another program is no dialling matter.
        if (std::string inUse = PortInUseText(PortName, reason); !inUse.empty()) return inUse;
        const std::string_view failureKey = DialFailureKey(reason);
        return zel::Text(failureKey);
    }
    ComHandle = std::move(line);
    return LinkUp(kLinkModem, "Modem connection open", phoneNumber);
}

// Base versions do nothing and return the empty text, which callers read as success; device
// families supply the real work.
std::string TZelInterface::GetDeviceType(std::string& /*deviceType*/, int& /*major*/,
                                         int& /*minor*/) {
    return {};
}

std::string TZelInterface::DeleteSysConfig() { return {}; }

std::string TZelInterface::UpgradeFirmware(const std::string& /*fileName*/, bool /*flag*/) {
    return {};
}

std::string TZelInterface::OpenInternalCom(int /*port*/, int /*setting1*/, int /*setting2*/) {
    return {};
}

std::string TZelInterface::CloseInternalCom() { return {}; }

// --- Closing. ---

void TZelInterface::Close() {
    // In the destructor this resolves to the base CloseInternalCom, a no-op. The modem comes first
    // because its call owns ComHandle; CloseComPort alone would close that port without hanging
    // up.
    CloseInternalCom();
    received_.Clear();
    if (ModemLink)
        CloseModem();
    else if (ComHandle)
        CloseComPort();
    else if (Socket)
        CloseIp();
}

void TZelInterface::CloseComPort() {
    if (!ComHandle) return;
    // The handle is dropped even when the close reports failure, so the link is never left half
    // open.
    if (ComHandle->CloseChecked()) {
        Log("Comport closed");
    } else {
        Log("Could not close comport");
        zel::NotifyUser("Could not close comport");
    }
    ComHandle.reset();
}

void TZelInterface::CloseIp() {
    if (!Socket) return;
    Socket->Close();
    Log("IP connection closed");
    Socket.reset();
}

void TZelInterface::CloseModem() {
    if (!ModemLink) return;
    Log("Modem connection closed");
    ReleaseModem();
}

// The call is hung up before its serial port is closed.
void TZelInterface::ReleaseModem() {
    if (ModemLink) ModemLink->HangUp();
    ModemLink.reset();
    if (ComHandle) ComHandle->Close();
    ComHandle.reset();
    received_.Clear();
}

// --- Moving bytes. ---

bool TZelInterface::PumpMessages() {
    // lastPump_ lets WaitForInput tell when the window was last served. With a null cancel flag
    // this never reports a cancel.
    lastPump_ = clock_->Now();
    if (pump_) pump_();
    return AbortFlag != nullptr && AbortFlag->load();
}

// The loop pumps at least once, even for zero duration, and sleeps in slices of at most
// kPollSlice. Example: 25 ms sleeps 10, 10, then 5.
bool TZelInterface::PauseAndPump(Millis duration) {
    const zel::SteadyTime end = clock_->Now() + duration;
    for (;;) {
        if (PumpMessages()) return false;
        const auto left = std::chrono::duration_cast<Millis>(end - clock_->Now());
        if (left <= Millis(0)) return true;
        clock_->Sleep(std::min(left, kPollSlice));
    }
}

// When both exist, the socket wins.
zel::Transport* TZelInterface::ActiveTransport() const {
    if (Socket) return Socket.get();
    return ComHandle.get();
}

bool TZelInterface::Write(const std::uint8_t* buffer, int length, bool keepInput) {
    // A null buffer with a positive length fails; with length zero or less it becomes an empty
    // write.
    if (buffer == nullptr && length > 0) return false;
    std::size_t n = length > 0 ? static_cast<std::size_t>(length) : 0;
    return Write(std::span(buffer, n), keepInput);
}

bool TZelInterface::Write(std::span<const std::uint8_t> data, bool keepInput) {
    if (CancelRaised()) {
        // What was to go out is not logged: it may be a password.
        Log("Not sent: the operation was cancelled");
        return false;
    }
    return WriteBytes(data, keepInput);
}

bool TZelInterface::WriteRestoring(std::span<const std::uint8_t> data, bool keepInput) {
    return WriteBytes(data, keepInput);
}

bool TZelInterface::WriteBytes(std::span<const std::uint8_t> data, bool keepInput) {
    // Example: 100 bytes get 3000 + 2000 = 5000 ms.
    const Millis timeout(3000 + 20 * static_cast<long long>(data.size()));
    // On TCP nothing is purged, whatever keepInput says.
    if (Socket) {
        if (Socket->IsOpen() && Socket->Write(data, timeout)) return true;
        Log("Could not write to ip port");
        return false;
    }
    if (ComHandle) {
        if (!keepInput) PurgeInput();
        if (ComHandle->Write(data, timeout)) return true;
    }
    Log("Could not write to comport");
    return false;
}

// Buffered bytes are copied first, and the transport is read only for the room left. A failed
// transport read marks the link lost but still returns the buffered count.
int TZelInterface::Read(std::uint8_t* buffer, int length) {
    if (buffer == nullptr || length <= 0) return 0;
    const std::span<std::uint8_t> out(buffer, static_cast<std::size_t>(length));
    const std::size_t buffered = received_.Take(out);
    zel::Transport* t = ActiveTransport();
    if (buffered == out.size() || t == nullptr) return static_cast<int>(buffered);
    const std::ptrdiff_t n = t->Read(out.subspan(buffered));
    if (n < 0) {
        linkLost_ = true;
        return static_cast<int>(buffered);
    }
    return static_cast<int>(buffered + static_cast<std::size_t>(n));
}

void TZelInterface::PurgeInput() {
    received_.Clear();
    if (zel::Transport* t = ActiveTransport()) t->Purge();
}

// CommandRetries is never reset here, so with kMaxTries 3 the fourth start of a receive fails.
bool TZelInterface::StartReceive() {
    RxCount = 0;
    if (++CommandRetries > kMaxTries) {
        Log("Answer receive retry timeout");
        // The last frame sent may not have been answered yet.
        MarkLineUnsettled();
        return false;
    }
    return true;
}

// Example: timeouts one and two in a row leave AnswerRetries at 1 and 2, below 3, and return true;
// the third reaches 3 and runs lastCheck. The counter is reset only by a completed framed answer.
bool TZelInterface::EndReceiveWithoutByte(WaitResult result,
                                          const std::function<void()>& lastCheck) {
    if (result == WaitResult::TimedOut) {
        Log("Comport receive timeout");
        if (++AnswerRetries < kMaxTries) return true;
        lastCheck();
        MarkLineUnsettled();  // the answer may still come
        return false;
    }
    if (result == WaitResult::LinkLost) Log("Connection lost");
    MarkLineUnsettled();  // a cancelled wait leaves the device's answer on its way
    return false;
}

void TZelInterface::SettleLine() {
    // Clearing the mark first means one drain per failure, even when this one ends early.
    if (!unsettled_) return;
    unsettled_ = false;
    // What is logged of it: as much as one answer holds.
    constexpr std::size_t kLoggedBytes = kRxBufferSize;
    std::vector<std::uint8_t> dropped;
    std::size_t count = 0;
    const zel::SteadyTime limit = clock_->Now() + LateAnswerDrainLimit;
    bool quiet = false;
    bool stopped = false;  // a cancel or a lost link: the operation that follows says so
    for (;;) {
        const zel::SteadyTime quietEnd = clock_->Now() + LateAnswerQuietTime;
        const bool last = quietEnd >= limit;
        std::uint8_t byte = 0;
        // The default mode lets a cancel end the drain; that counts as stopped, so no "not quiet"
        // line is written.
        const WaitResult result = ReadByte(byte, last ? limit : quietEnd);
        // A timeout in the final window, which is cut short at limit, counts as not quiet.
        if (result == WaitResult::TimedOut) {
            quiet = !last;
            break;
        }
        if (result != WaitResult::Ready) {
            stopped = true;
            break;
        }
        // Only the first kRxBufferSize bytes are kept for the log; count keeps them all. Example:
        // 600 bytes log 528 plus "(600 bytes)".
        if (dropped.size() < kLoggedBytes) dropped.push_back(byte);
        ++count;
        if (clock_->Now() >= limit) break;
    }
    if (count > 0) {
        std::string text = "Late input discarded";
        if (count > dropped.size()) text += " (" + std::to_string(count) + " bytes)";
        Log(text, dropped.data(), static_cast<int>(dropped.size()), true);
    }
    if (!quiet && !stopped) Log("Line not quiet after a failed transfer");
}

bool TZelInterface::ReceiveFramedAnswer(const std::function<int(bool quiet)>& check) {
    return ReceiveFramedAnswer(check, RxBuffer);
}

bool TZelInterface::ReceiveFramedAnswer(const std::function<int(bool quiet)>& check,
                                        std::span<std::uint8_t> buffer) {
    if (!StartReceive()) return false;
    zel::SteadyTime lastByte = clock_->Now();
    for (;;) {
        std::uint8_t byte = 0;
        // The deadline counts from the last stored byte, so noise before SOH never extends it.
        const WaitResult result = ReadByte(byte, lastByte + kFramedAnswerIdleTimeout);
        if (result != WaitResult::Ready)
            return EndReceiveWithoutByte(result, [&check] { check(false); });
        if (RxCount == 0 && byte != zel::kSoh) continue;  // noise before SOH
        // The read's arrival time is used rather than now, so bytes that sat in the buffer do not
        // stretch the idle time; max keeps it from moving back.
        lastByte = std::max(lastByte, LastArrival());
        // With the buffer full, the byte just read is not stored and the caller's check judges
        // what is there.
        if (static_cast<std::size_t>(RxCount) >= buffer.size()) return true;
        buffer[static_cast<std::size_t>(RxCount++)] = byte;
        if (check(true) != 0) {
            AnswerRetries = 0;
            return true;
        }
    }
}

TZelInterface::WaitResult TZelInterface::WaitForInput(zel::SteadyTime deadline, WaitMode mode) {
    for (;;) {
        // A device that always answers within the slice would otherwise starve the window and
        // hide a Cancel for as long as it keeps sending.
        if (mode != WaitMode::NoPump && clock_->Now() - lastPump_ >= kPollSlice) {
            const bool cancel = PumpMessages();
            if (cancel && mode == WaitMode::PumpAndCancel) return WaitResult::Cancelled;
        }
        // Bytes already buffered count as ready without touching the transport.
        if (!received_.Empty()) return WaitResult::Ready;
        zel::Transport* t = ActiveTransport();
        if (t == nullptr || linkLost_) return WaitResult::LinkLost;
        auto left = std::chrono::duration_cast<Millis>(deadline - clock_->Now());
        // With the deadline past, the slice is 0, which still gives the transport one poll.
        Millis slice = std::clamp(left, Millis(0), kPollSlice);
        if (t->WaitReadable(slice)) return WaitResult::Ready;
        if (mode != WaitMode::NoPump) {
            bool cancel = PumpMessages();
            if (cancel && mode == WaitMode::PumpAndCancel) return WaitResult::Cancelled;
        }
        if (clock_->Now() >= deadline) return WaitResult::TimedOut;
    }
}

TZelInterface::WaitResult TZelInterface::ReadByte(std::uint8_t& byte, Millis idleTimeout,
                                                  WaitMode mode) {
    // A buffered byte returns before the clock is read.
    if (received_.Pop(byte)) return WaitResult::Ready;
    return ReadByte(byte, clock_->Now() + idleTimeout, mode);
}

TZelInterface::WaitResult TZelInterface::ReadByte(std::uint8_t& byte, zel::SteadyTime deadline,
                                                  WaitMode mode) {
    if (received_.Pop(byte)) return WaitResult::Ready;
    for (bool lastTry = false;;) {
        zel::Transport* t = ActiveTransport();
        if (t == nullptr) return WaitResult::LinkLost;
        // Whatever has arrived, in one read.
        const std::ptrdiff_t got = received_.Refill(*t);
        if (got < 0) {
            linkLost_ = true;
            return WaitResult::LinkLost;
        }
        // lastArrival_ moves only when bytes actually came, which keeps idle timeouts counted from
        // real input.
        if (got > 0) lastArrival_ = clock_->Now();
        if (received_.Pop(byte)) return WaitResult::Ready;
        // After a timed-out wait, lastTry lets the loop refill once more before giving up, so a
        // byte from the last slice is not lost.
        if (lastTry || clock_->Now() >= deadline) return WaitResult::TimedOut;
        const WaitResult r = WaitForInput(deadline, mode);
        // A byte may have landed in the last slice: one more read before giving up.
        if (r == WaitResult::TimedOut)
            lastTry = true;
        else if (r != WaitResult::Ready)
            return r;
    }
}
