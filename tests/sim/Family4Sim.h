#pragma once
// A ZEL70 / ZEL62 device as the program sees it on the wire. Commands come as SOH, code,
// payload, EOT, with a fixed payload length per code and numbers little-endian; answers go out
// as SOH, 6 (ACK) / 21 (NAK) / 22 (busy), EOT, or as SOH, data, EOT for the actual values and
// the SD filling. Files move by Ymodem once the command was acknowledged: the information file,
// the configuration image and the logged records of a window go to the program, a
// configuration image and a firmware come from it. A redirect hands the link to an internal
// port (a looped-back wire unless something else is plugged in) until the raw byte 26.
// Strict: anything the program should never send is recorded as an error and not answered.
//
// Driving it: AttachToFake (in memory, virtual time) or SimPeerRunner / SimServer (pty, TCP);
// fill the stores, set knobs, run the program, then check Errors() is empty and what happened.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/sim/Family4Files.h"
#include "tests/sim/Family4Records.h"
#include "tests/sim/LoopbackPort.h"
#include "tests/sim/SimPeer.h"
#include "tests/sim/YModemReceiverSim.h"
#include "tests/sim/YModemSenderSim.h"

namespace zel::sim {

class Family4Sim final : public SimPeer {
public:
    struct Model {
        std::uint32_t typeNumber = kZel70TypeNumber;
        std::uint32_t major = 2;
        std::uint32_t minor = 0;
    };
    static Model Zel70(std::uint32_t major = 2, std::uint32_t minor = 0) {
        return {kZel70TypeNumber, major, minor};
    }
    static Model Zel62(std::uint32_t major = 2, std::uint32_t minor = 0) {
        return {kZel62TypeNumber, major, minor};
    }

    // How one of the six tests (177, 179, ... 187) goes. Its result poll (the next code) is
    // answered after `busyFrames` busy frames: ACK when it passed, NAK when it failed. A refused
    // test is NAKed at once and never runs.
    enum class TestOutcome { Pass, Fail, Refused };
    struct TestPlan {
        TestOutcome outcome = TestOutcome::Pass;
        int busyFrames = 2;
    };

    struct Faults {
        // The next N frames get no answer at all (a large N: a dead device).
        int silentFrames = 0;
        // The next N frames of a code get no answer and are not carried out: a device that
        // stopped there. What arrives after them is still recorded.
        std::map<std::uint32_t, int> silentCodes;
        // The next N frames of a code are answered NAK and not carried out.
        std::map<std::uint32_t, int> nakFrames;
        // The answer to the next frame of a code comes after N busy frames. For DOWNLOAD DATA
        // they come between its two ACKs, while the device selects the records.
        std::map<std::uint32_t, int> busyFrames;
        // Every ACK answering a code carries these bytes between the 6 and the EOT.
        std::map<std::uint32_t, std::vector<std::uint8_t>> ackExtra;
        // The next N Ymodem transfers fail part-way: as sender the device cancels (CAN CAN)
        // after the first data block, as receiver it answers the first data block with CAN CAN.
        // Either way it then answers NAK. A file without data cannot be made to fail.
        int failTransfers = 0;
        // The ACK that ends the next N file operations (after the Ymodem transfer) is never sent.
        int loseFinalAcks = 0;
        // The next N files that arrive whole from the program (a configuration image, a
        // firmware) are refused as unusable: answered NAK and not kept.
        int refuseFiles = 0;
        // The information file goes out cut to this many bytes.
        std::optional<std::size_t> infoFileLength;
        // After this many further frames the device drops the link (that frame is not answered).
        int disconnectAfterFrames = -1;
    };

    // Every fixed wait of the device, so tests on real links can run them short.
    struct Pauses {
        Millis answer{1};          // before an answer frame
        Millis busyInterval{250};  // between busy frames, and from the last one to the answer
        Millis transferStart{10};  // from the ACK of an upload to the receiver's first 'C'
        Millis afterTransfer{10};  // from the end of a Ymodem transfer to the answer after it
    };

    // A redirect as the program asked for it.
    struct Redirect {
        int port = 0;  // 1 PORT1 (49), 2 MODEM (50), 3 PORT2 (51)
        bool withSettings = false;
        std::uint16_t setting = 0;
        std::int32_t baud = 0;
    };
    using Window = std::pair<Family4Time, Family4Time>;

    explicit Family4Sim(Model model);

    // A new session: whatever the last one left half-done (a frame, a transfer, a redirect) is
    // dropped; the stores stay.
    void OnConnect() override;
    void OnBytes(std::span<const std::uint8_t> bytes) override;
    std::vector<std::string> Errors() const override;

    // Stores.
    std::vector<std::uint8_t>& InfoFile() { return info_; }
    std::vector<std::uint8_t>& ConfigImage() { return config_; }
    std::vector<Family4Record>& Records() { return records_; }
    const std::vector<std::uint8_t>& Firmware() const { return firmware_; }
    const std::string& FirmwareName() const { return firmwareName_; }
    // The clock as SET DATE TIME last set it.
    std::optional<Family4Time> DeviceTime() const { return time_; }

    // Knobs.
    Faults& GetFaults() { return faults_; }
    Pauses& GetPauses() { return pauses_; }
    void SetTest(std::uint32_t testCode, TestPlan plan) { tests_[testCode] = plan; }
    // The actual-values text (without SOH and EOT). Unset: the newest "D;" record of the store,
    // or "D;000101000000;" when there is none. An empty text: a plain ACK.
    void SetActualValues(std::optional<std::string> text) { actualValues_ = std::move(text); }
    // The SD filling answer: percent and size in KiB (1024 puts a 0x04 byte into the answer).
    void SetSdFilling(std::uint32_t percent, std::uint32_t kib) { sdFilling_ = {percent, kib}; }
    // Data packets the device sends: 1024 (default) or 128 bytes.
    void SetYmodemBlockSize(std::size_t size) { blockSize_ = size; }
    // Plugs a device into internal port 1 to 3 for redirects (a GSM modem, a GPS receiver);
    // null puts the loop-back back. The peer is not owned and must outlive its use.
    void AttachInternalPort(int port, SimPeer* peer);

    // What happened.
    const std::vector<std::uint32_t>& Received() const { return received_; }
    int Count(std::uint32_t code) const;
    std::optional<Redirect> PassThrough() const { return passThrough_; }
    std::optional<Redirect> LastRedirect() const { return lastRedirect_; }
    const LoopbackPort& Loopback() const { return loopback_; }
    std::optional<Window> LastWindow() const { return lastWindow_; }
    bool TransferRunning() const { return transfer_ != nullptr; }
    int TransfersFailed() const { return transfersFailed_; }
    int ConfigUploads() const { return configUploads_; }
    int FirmwareUpgrades() const { return firmwareUpgrades_; }
    // CAN bytes taken outside a frame and a transfer.
    int StrayCancels() const { return strayCancels_; }
    bool Disconnected() const { return dropped_; }

private:
    enum class ParseState { Idle, Code, RedirectFirst, Payload, Eot };
    struct RunningTest {
        std::uint32_t pollCode = 0;
        TestPlan plan;
    };
    struct Transfer {
        std::uint32_t code = 0;  // the command the file belongs to
        std::unique_ptr<YModemSenderSim> sender;
        std::unique_ptr<YModemReceiverSim> receiver;
        bool failing = false;
        bool heldCan = false;  // a CAN from the program that may begin a cancel pair
    };

    // Frames (Family4Sim.cpp).
    void FrameByte(std::uint8_t byte);
    void FrameError(std::string text);
    void HandleFrame(std::uint32_t code, const std::vector<std::uint8_t>& payload);
    void Answer(std::uint8_t answer, std::uint32_t command, Millis at);
    Millis SendBusy(int count, std::uint32_t command, Millis at);
    void SendData(const std::vector<std::uint8_t>& data, Millis at);
    void OpenRedirect(std::uint32_t code, const std::vector<std::uint8_t>& payload, Millis at);
    void CloseRedirect();
    void PassThroughBytes(std::span<const std::uint8_t> bytes);
    void DownloadData(const std::vector<std::uint8_t>& payload, int busy, Millis at);
    void StartTest(std::uint32_t code, Millis at);
    void PollTest(std::uint32_t code, Millis at);
    std::string ActualValuesText() const;

    // Ymodem transfers (Family4Transfers.cpp).
    void StartSending(std::uint32_t code, std::vector<std::uint8_t> file, std::string name);
    void StartReceiving(std::uint32_t code, Millis at);
    void TransferByte(std::uint8_t byte);
    void FinishTransfer(bool ok);
    void TakeTransferErrors(const Transfer& transfer);
    Output ToProgram() {
        return [this](std::span<const std::uint8_t> bytes, Millis delay) { Send(bytes, delay); };
    }

    Faults faults_;
    Pauses pauses_;
    std::vector<std::uint8_t> info_;
    std::vector<std::uint8_t> config_;
    std::vector<Family4Record> records_;
    std::vector<std::uint8_t> firmware_;
    std::string firmwareName_;
    std::optional<Family4Time> time_;
    std::map<std::uint32_t, TestPlan> tests_;
    std::optional<std::string> actualValues_;
    std::pair<std::uint32_t, std::uint32_t> sdFilling_{12, 491520};
    std::size_t blockSize_ = 1024;
    std::array<SimPeer*, 4> ports_{};
    LoopbackPort loopback_;

    // Frame parser.
    ParseState state_ = ParseState::Idle;
    std::uint32_t code_ = 0;
    std::vector<std::uint8_t> payload_;
    std::size_t need_ = 0;
    bool resync_ = false;

    std::unique_ptr<Transfer> transfer_;
    std::optional<Redirect> passThrough_;
    std::optional<Redirect> lastRedirect_;
    std::optional<RunningTest> test_;
    std::optional<Window> lastWindow_;
    std::vector<std::uint32_t> received_;
    int transfersFailed_ = 0;
    int configUploads_ = 0;
    int firmwareUpgrades_ = 0;
    int strayCancels_ = 0;
    bool dropped_ = false;
};

}  // namespace zel::sim
