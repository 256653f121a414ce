#pragma once
// The link to one substation for the length of one connection: the transport (direct serial
// port, TCP socket or dialled modem call), the receive and data buffers, the retry and
// progress counters, the user's cancel flag, and the operations each device family overrides.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/CommunicationLog.h"
#include "link/FirmwareFile.h"
#include "link/ReceiveBuffer.h"
#include "platform/Clock.h"
#include "platform/ModemDialler.h"
#include "platform/Transport.h"
#include "platform/WaitHooks.h"

namespace zel {

class AtomicFileWriter;

// A dialled modem call as the interface holds it while the link exists.
class ModemCall {
public:
    virtual ~ModemCall() = default;
    // Hangs up and releases the line; the call's serial port is closed with it.
    virtual void HangUp() = 0;
};

// Where the interface gets its transports from; tests hand in fakes.
struct TransportFactory {
    using SerialOpener = std::function<std::unique_ptr<Transport>(const std::string& path, int baud,
                                                                  std::string& why)>;
    // Looks the host up and connects within `timeout` on `clock`, pumping through `hooks`.
    using TcpConnector = std::function<std::unique_ptr<Transport>(
        const std::string& host, int port, Millis timeout, const WaitHooks& hooks, Clock& clock,
        std::string& why)>;

    SerialOpener serial;
    TcpConnector tcp;
    // The serial port of a modem (opened at the dialler's port speed).
    SerialOpener modem;

    // termios serial ports and POSIX sockets.
    static TransportFactory System();
};

}  // namespace zel

class TZelInterface {
public:
    static constexpr int kRxBufferSize = 528;
    static constexpr int kDataBufferSize = 16384;
    // Sends of one command, receives of one command, and time-outs of one answer, for the
    // families that count them.
    static constexpr int kMaxTries = 3;

    // Values of LinkKind.
    static constexpr int kLinkSerial = 0;
    static constexpr int kLinkModem = 1;
    static constexpr int kLinkTcp = 2;

    // `name` is the serial port, host or modem the link will be opened on; `abortFlag` is the
    // caller's cancel flag (may be null) and must outlive the object. The interface never
    // clears it: the operation that raised it lowers it when the next one starts. `log`
    // receives every line from the family's banner on (SetLog changes it).
    TZelInterface(std::string name, const std::atomic<bool>* abortFlag,
                  zel::CommunicationLog& log = zel::CommunicationLog::Default());
    virtual ~TZelInterface();
    TZelInterface(const TZelInterface&) = delete;
    TZelInterface& operator=(const TZelInterface&) = delete;

    // The operations the families override. Every one returns its result text: empty on
    // success, else the user's text of a message key; details go to the communication log.
    virtual std::string OpenComPort(int baud);
    virtual std::string ChangeBaudrate(int baud);
    virtual std::string OpenIp(int port);
    virtual std::string OpenModem(const std::string& phoneNumber);
    virtual std::string GetDeviceType(std::string& deviceType, int& major, int& minor);
    virtual std::string DeleteSysConfig();
    virtual std::string UpgradeFirmware(const std::string& fileName, bool flag);
    virtual std::string OpenInternalCom(int port, int setting1, int setting2);
    virtual std::string CloseInternalCom();

    // First the family's CloseInternalCom (its text ignored), then exactly one transport:
    // the modem call, else the serial port, else the socket. Safe to call again.
    void Close();

    // Lets the app run its event loop; true when the user asked to cancel.
    bool PumpMessages();

    // Sends every byte within 3000 ms + 20 ms per byte. On a serial link, input that has
    // arrived and not been read (the receive buffer's included) is dropped first unless
    // `keepInput` is set. Once the user cancelled (the cancel flag is up) nothing is written:
    // the device is left as the cancel found it, and the operation fails at its next wait.
    bool Write(const std::uint8_t* buffer, int length, bool keepInput = false);
    bool Write(std::span<const std::uint8_t> data, bool keepInput = false);
    // Write for the bytes that bring a device back to its normal state (the end of a
    // pass-through, the boot loader's ESCAPE and RUN PROGRAM, the pair that ends a file
    // transfer): they go out after a cancel too.
    bool WriteRestoring(std::span<const std::uint8_t> data, bool keepInput = false);
    // Whether the user asked to cancel the operation that runs (the flag is up).
    bool CancelRaised() const { return AbortFlag != nullptr && AbortFlag->load(); }

    // Copies what has arrived, at most `length` bytes, the receive buffer's first; never
    // waits. 0 when nothing is there, when there is no link, or when the link is gone
    // (LinkLost() tells the last apart).
    int Read(std::uint8_t* buffer, int length);

    // --- Receiving. Every protocol reads through one receive buffer: the link takes what the
    // transport has in one read and hands it out byte by byte; bytes a protocol did not
    // consume stay there for the next one (a family's answer, then Ymodem, then the answer
    // after the transfer). ---
    enum class WaitResult { Ready, TimedOut, Cancelled, LinkLost };
    enum class WaitMode {
        PumpAndCancel,  // device waits: pump between polls, a cancel ends the wait
        PumpOnly,       // pump, but the cancel flag is not looked at
        NoPump          // neither
    };
    // The next byte, waiting at most `idleTimeout` for it (one poll at least, also with 0).
    WaitResult ReadByte(std::uint8_t& byte, zel::Millis idleTimeout,
                        WaitMode mode = WaitMode::PumpAndCancel);
    // The same with the end of the wait given as a time; a buffered byte costs no clock call.
    WaitResult ReadByte(std::uint8_t& byte, zel::SteadyTime deadline,
                        WaitMode mode = WaitMode::PumpAndCancel);
    // When the bytes now being handed out arrived (the read that fetched them), for idle
    // time-outs counted from the last byte received.
    zel::SteadyTime LastArrival() const { return lastArrival_; }
    // Drops every byte that has arrived and not been read, on any kind of link.
    void PurgeInput();
    // After a failed transfer the device may still answer what the program gave up on (a NAK
    // for the file, an ACK for a frame sent again), after the program stopped waiting. Such an
    // answer must not be taken for the next frame's: a failed receive or file transfer marks
    // the line, and SettleLine, called before the next frame, reads and discards (logging what
    // it dropped) until the line has been quiet for LateAnswerQuietTime, at most
    // LateAnswerDrainLimit in all. A cancel or a lost link ends it at once. Nothing happens on
    // a line no failure marked.
    void MarkLineUnsettled() { unsettled_ = true; }
    bool LineUnsettled() const { return unsettled_; }
    void SettleLine();

    // --- Files by Ymodem over this link (family 4 files, the family 1 firmware). Both read
    // through the receive buffer, run on the link's clock, pump and cancel flag, write their
    // lines to its log and count their progress in TotalBytes/BytesTransferred. ---
    // Sends the file under its base name. True when the receiver took the whole batch; false
    // ("Data file error!" in the log) when the file cannot be read.
    bool YmodemSendFile(const std::string& fileName);
    // Sends `data` as the file `fileName` (its base name in block 0), for a file read and
    // checked before the transfer.
    bool YmodemSendBytes(const std::string& fileName, std::span<const std::uint8_t> data);
    // Receives one batch into `fileName` through zel::AtomicFileWriter: the file is replaced
    // only when the whole batch arrived and is on disk, else it stays as it was. Its size is
    // the one the sender announced in block 0 (the padding of the last packet is no data),
    // else the whole packets. More than `maxBytes` bytes cancel the transfer.
    static constexpr std::uint64_t kNoByteCap = ~std::uint64_t{0};
    bool YmodemReceiveToFile(const std::string& fileName, std::uint64_t maxBytes = kNoByteCap);
    // Receives one batch into `writer`, which the caller commits once the device confirmed
    // the transfer, or drops. `fileName` names the target in the log. False ("Data file
    // error!" when the writer is not open) when the batch did not arrive whole.
    bool YmodemReceiveInto(zel::AtomicFileWriter& writer, const std::string& fileName);

    // The counters as the window shows them: zero while a ProgressAside lives.
    int GetBytesTransferred() const { return progressAside_ > 0 ? 0 : BytesTransferred.load(); }
    int GetTotalBytes() const { return progressAside_ > 0 ? 0 : TotalBytes.load(); }

    // While one lives, what the link's transfers count is not the progress of the operation
    // the user waits for: the counters read as zero, and they are zero again once it ends. For
    // a transfer that is only a step before that operation's own (the configuration image a
    // family 4 firmware upgrade reads for the device's time zone).
    class ProgressAside {
    public:
        explicit ProgressAside(TZelInterface& link);
        ~ProgressAside();
        ProgressAside(const ProgressAside&) = delete;
        ProgressAside& operator=(const ProgressAside&) = delete;

    private:
        TZelInterface& link_;
    };

    // --- What the link keeps of a firmware upgrade for the window. ---
    // The start of an upgrade, whatever the family and path: the progress counters at zero
    // (they still hold the last read's figures, which would show as firmware moving before any
    // firmware byte went out) and no failure kept.
    void BeginFirmwareUpgrade();
    // The text of a failed upgrade (zel::FirmwareFailureText); the state it leaves the device
    // in is kept for FirmwareStateLeft.
    std::string FirmwareFailed(const zel::FirmwareFailure& failure);
    // The end of an upgrade whose UPGRADE FIRMWARE went out unconfirmed (cancelled or left
    // unanswered) before any byte of the file: the device may have taken the command and wait
    // for the file, so the pair of CAN that ends a Ymodem receive goes out (input purged, after
    // a cancel too). The text of FirmwareFailed with `kind` and FirmwareDeviceState::WaitEnded,
    // or, when the pair could not be written, the old firmware's state.
    std::string FirmwareWaitEnded(zel::FirmwareFailureKind kind, const std::string& fileName);
    // Where the failure of the upgrade begun last left the device; none when it has not
    // failed through FirmwareFailed.
    std::optional<zel::FirmwareDeviceState> FirmwareStateLeft() const { return firmwareState_; }

    // One line of the communication log (see CommunicationLog::Write).
    void Log(std::string_view text, const void* data = nullptr, int length = 0, bool hex = false);
    void LogText(std::string_view text, std::string_view data);
    // A download's file could not take the data (folder full, read-only or gone): logged as
    // "Data file error!" and told as the failure of the file's folder with the system's
    // reason, so that the device is not blamed. A device that sent more than the file's cap
    // is the device's failure: "DATA_GET_FAILED".
    std::string StoreFailure(const zel::AtomicFileWriter& file, const std::string& fileName);

    // The log-in a family 1 or 4 device may ask for on TCP and modem links (the dialogue
    // itself is zel::RunLoginDialogue). WaitForUserPrompt: true when "User:" came.
    // WaitForPasswordPrompt: 1 "Password:", 0 "User:" again, -1 nothing usable.
    // WaitForLoginResult: 1 "Welcome", 0 "User:" again (refused), -1 nothing usable.
    bool WaitForUserPrompt();
    int WaitForPasswordPrompt();
    int WaitForLoginResult();
    // Send the text and CR, keeping pending input; neither reaches the log.
    void SendUserName(std::string_view userName);
    void SendPassword(std::string_view password);

    // --- The GSM modem and the GPS receiver on the device's internal ports, reached through
    // the pass-through (OpenInternalCom). Each returns the empty text, the modem's
    // "+CME ERROR:" line, or the text of its failure key. `bndDialect` chooses the modem that
    // takes "#BND" and plain "+COPS=" (family 4) over the one that takes "+WMBS" and ";&W". ---
    // Signal in percent, bit-error rate, operator, automatic selection and band. Opens the
    // pass-through to `port` when it is not open; a failure closes it again.
    std::string GetGsmInfo(int port, int& signal, int& bitErrorRate, std::string& provider,
                           bool& automatic, int& band, bool bndDialect);
    // The operators the modem sees, names and numeric codes in step (both lists emptied first).
    std::string GetProviders(std::vector<std::string>& names, std::vector<std::string>& codes,
                             bool bndDialect);
    // "0" (automatic) or "1,2,<code>"; only digits and ',' go to the modem.
    std::string SetProvider(const std::string& arguments, bool bndDialect);
    // The band numbers separated by ",".
    std::string GetFrequencyBands(std::string& bands);
    // A band number; only digits go to the modem.
    std::string SetFrequencyBand(const std::string& band, bool bndDialect);
    // The position of the first GGA sentence with a good checksum from the receiver on `port`.
    // Opens the pass-through when it is not open; a failure closes it again.
    std::string GetGpsInfo(int port, double& latitude, double& longitude, int& satellites);
    // Latitude, longitude (degrees, south and west negative) and satellites of a GGA sentence;
    // what a bad checksum or a malformed field stops short of stays 0.
    static void ParseGga(std::string_view sentence, double& latitude, double& longitude,
                         int& satellites);

    // A serial port name without a folder ("ttyUSB0") names a device in /dev; a path stays as
    // it is. Only serial opens apply it: host names and modem names are never changed.
    static std::string NormalisePortName(const std::string& name);

    // --- Set-up: the app's hooks, and the seams tests use. ---
    void SetTransportFactory(zel::TransportFactory factory);
    // Hands in an already open transport as the link of `linkKind` (serial or modem: the
    // serial port; TCP: the socket). For tests and for links opened elsewhere.
    void AttachTransport(std::unique_ptr<zel::Transport> transport, int linkKind);
    // The clock of every wait and pause; it must be the one the transport's time runs on.
    void SetClock(zel::Clock& clock) { clock_ = &clock; }
    zel::Clock& GetClock() const { return *clock_; }
    void SetPump(std::function<void()> pump) { pump_ = std::move(pump); }
    zel::WaitHooks GetWaitHooks() const { return {pump_, AbortFlag}; }
    void SetLog(zel::CommunicationLog& log) { log_ = &log; }
    // True once a read found the link gone.
    bool LinkLost() const { return linkLost_; }

    // Fixed pauses, named so that tests over real lines can run them short (the simulators
    // take the same values as knobs).
    // Quiet time after a successful open before the first command.
    zel::Millis OpenSettleTime{2000};
    // Time a device is given to restart (after a reset it does not answer, or a boot loader
    // start) before the link is used again.
    zel::Millis RestartPause{2000};
    // Longest wait for a TCP connection.
    zel::Millis ConnectTimeout{3000};
    // How a modem is dialled and hung up (its waits and pauses).
    zel::ModemOptions ModemSettings;
    // Time the GSM modem is given once the pass-through is open, before the first command.
    zel::Millis GsmSettleTime{5000};
    // Pause after the modem's error-report switch before a list is asked for.
    zel::Millis GsmCommandPause{1000};
    // Silence that shows a device has said all it had to say after a failed transfer, and the
    // longest the line is drained for before the next frame goes out all the same.
    zel::Millis LateAnswerQuietTime{1000};
    zel::Millis LateAnswerDrainLimit{5000};

    // --- The link's state. ---
    std::string PortName;
    // The open serial port: the direct link's, or the port of a connected modem call.
    std::unique_ptr<zel::Transport> ComHandle;
    std::unique_ptr<zel::ModemCall> ModemLink;
    const std::atomic<bool>* AbortFlag = nullptr;
    std::unique_ptr<zel::Transport> Socket;
    // The answer being received, byte by byte.
    std::array<std::uint8_t, kRxBufferSize> RxBuffer{};
    // The payload of the last answer; family codecs read and write it directly.
    std::array<std::uint8_t, kDataBufferSize> DataBuffer{};
    int RxCount = 0;
    int AnswerRetries = 0;
    int CommandRetries = 0;
    // Progress of the running transfer; the window reads them while the transfer runs.
    std::atomic<int> TotalBytes{0};
    std::atomic<int> BytesTransferred{0};
    bool InternalComOpen = false;
    // A redirect to an internal port went out and was not confirmed: the device may have
    // taken it all the same, so a close sends the byte that ends a pass-through.
    bool InternalComRequested = false;
    int TimeOffset = 0;
    int LinkKind = kLinkSerial;

protected:
    static constexpr zel::Millis kPollSlice{10};

    // Polls the link in short slices until input is there or `deadline` passes.
    WaitResult WaitForInput(zel::SteadyTime deadline, WaitMode mode = WaitMode::PumpAndCancel);

    // The start of a family's receive: RxCount emptied and the receive counted in
    // CommandRetries; false ("Answer receive retry timeout" logged) past kMaxTries.
    bool StartReceive();
    // The end of a receive whose wait brought no byte: a time-out or a lost link is logged.
    // True after the first and second time-out in a row (the caller's check judges what came);
    // false after the third, once `lastCheck` has logged its verdict, and on a cancel or a lost
    // link.
    bool EndReceiveWithoutByte(WaitResult result, const std::function<void()>& lastCheck);

    // Idle time after the last byte of a framed answer before the wait counts as a time-out.
    static constexpr zel::Millis kFramedAnswerIdleTimeout{5000};
    // The receive of the framed families (1 and 4): one answer gathered into RxBuffer, bytes
    // before the first SOH dropped (they do not restart the idle clock), `check` run quietly
    // after every byte stored (non-zero: complete). True with a complete answer, with a full
    // buffer (the caller's check judges it) or after the first and second time-out in a row;
    // otherwise as StartReceive and EndReceiveWithoutByte, `check` logging its last verdict.
    bool ReceiveFramedAnswer(const std::function<int(bool quiet)>& check);
    // The same into `buffer` instead of RxBuffer, for an answer that may be longer; RxCount
    // counts the bytes gathered there.
    bool ReceiveFramedAnswer(const std::function<int(bool quiet)>& check,
                             std::span<std::uint8_t> buffer);

    // Waits `duration`, pumping; false when the user cancelled meanwhile.
    bool PauseAndPump(zel::Millis duration);

    enum class PromptWait { User, Password, Result };
    int WaitForPrompt(PromptWait wait);

    // The transport reads and writes go to: the socket on TCP, else the serial port.
    zel::Transport* ActiveTransport() const;

    void CloseComPort();
    void CloseIp();
    void CloseModem();

private:
    // The write itself, whatever the cancel flag says.
    bool WriteBytes(std::span<const std::uint8_t> data, bool keepInput);
    // A new transport starts with an empty receive buffer.
    void SetLinkUp();
    // A new transport is up: an empty receive buffer, its kind, its log line, the settle
    // pause. Returns the empty text of an open that worked.
    std::string LinkUp(int kind, std::string_view logText, std::string_view data);
    // Hangs the modem call up and drops its port, without a log line.
    void ReleaseModem();

    zel::ReceiveBuffer received_;
    zel::SteadyTime lastArrival_{};
    zel::SteadyTime lastPump_{};  // when the window was last served during a wait
    zel::TransportFactory factory_;
    zel::Clock* clock_;
    std::function<void()> pump_;
    zel::CommunicationLog* log_;
    bool linkLost_ = false;
    bool unsettled_ = false;  // a failure may have left a late answer on its way
    std::atomic<int> progressAside_{0};  // ProgressAside objects alive
    std::optional<zel::FirmwareDeviceState> firmwareState_;
};
