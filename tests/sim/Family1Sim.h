#pragma once
// A ZEL-93 II / ZEL-93 III / ZEL-520 device as the program sees it on the wire: SOH code
// payload EOT frames in, ACK/NAK/DONE/BLOCK/text answers out, a configuration image and a
// system-information block, a clock, the GSM tests and a pass-through to internal ports 1 to
// 11 (a looped-back wire unless a device is plugged in). Strict: a frame the program should
// never send is recorded as an error (and not answered), so the test fails loudly.
// The logged records are served by Family1RecordServer (Records()), the firmware upgrade and
// the boot loader by Family1BootLoader (BootLoader()).

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/sim/Family1BootLoader.h"
#include "tests/sim/Family1Records.h"
#include "tests/sim/SimPeer.h"

namespace zel::sim {

class Family1Sim final : public SimPeer {
public:
    static constexpr std::uint32_t kZel93IIICode = 93559;
    struct Model {
        std::uint32_t deviceCode = kZel93IIICode;  // 93559 ZEL93III, 93553 ZEL93II, 93547 ZEL520
        std::uint8_t major = 1;
        std::uint8_t minor = 0;
        std::uint8_t closeCode = 26;  // byte that ends a pass-through
    };
    static Model Zel93III(std::uint8_t major = 1, std::uint8_t minor = 0) {
        return {93559, major, minor, 26};
    }
    static Model Zel93II(std::uint8_t major = 1, std::uint8_t minor = 0) {
        return {93553, major, minor, static_cast<std::uint8_t>(major > 0 || minor >= 8 ? 26 : 27)};
    }
    static Model Zel520(std::uint8_t major = 1, std::uint8_t minor = 0) {
        return {93547, major, minor, 27};
    }

    // How a GSM test ends.
    enum class TestOutcome { NotImplemented, Busy, Pass, Fail };
    struct TestPlan {
        TestOutcome outcome = TestOutcome::Pass;
        int busyPolls = 0;  // polls answered ACK (still running) before the result
    };

    struct Faults {
        // The next N frames get no answer at all (a large N: a dead device).
        int silentFrames = 0;
        // The next N frames of a code get no answer and are not carried out: a device that
        // stopped there. What arrives after them is still recorded.
        std::map<std::uint32_t, int> silentCodes;
        // The ACK that follows this block is lost the next `loseAckTimes` times: each time the
        // device sends the block again.
        std::optional<std::uint32_t> loseAckAfterBlock;
        int loseAckTimes = 1;
        // This block goes out with only its first `shortBlockLength` bytes.
        std::optional<std::uint32_t> shortBlock;
        std::size_t shortBlockLength = 0;
        // This block goes out with a broken CRC the next `corruptCrcTimes` times it is sent.
        std::optional<std::uint32_t> corruptCrcOfBlock;
        int corruptCrcTimes = 1;
        // The next N frames of a code are answered NAK instead.
        std::map<std::uint32_t, int> nakCodes;
        // The next image request is answered DONE before any block.
        bool earlyDone = false;
        // After this many further frames the device drops the link (that frame is not answered).
        int disconnectAfterFrames = -1;
        // PROC RESET restarts the device without answering.
        bool silentOnReset = false;
    };

    explicit Family1Sim(Model model);

    void OnBytes(std::span<const std::uint8_t> bytes) override;

    // Stores.
    std::vector<std::uint8_t>& ConfigImage() { return config_; }
    std::vector<std::uint8_t>& SysInfo() { return sysInfo_; }
    // The two record memories, their fault knobs and the requests they answered.
    Family1RecordServer& Records() { return records_; }
    // The firmware upgrade and the boot loader, their knobs and what they took.
    Family1BootLoader& BootLoader() { return loader_; }
    // Device clock as last set: hour, minute, second; day, month, year byte.
    std::optional<std::array<std::uint8_t, 3>> ClockTime() const { return time_; }
    std::optional<std::array<std::uint8_t, 3>> ClockDate() const { return date_; }

    // Knobs.
    Faults& GetFaults() { return faults_; }
    void SetAnswerDelay(Millis delay) { answerDelay_ = delay; }
    void SetResendDelay(Millis delay) { resendDelay_ = delay; }
    // How long a PROC RESET keeps the device deaf (0: it is back at once). A frame that comes
    // while it restarts is lost and recorded as an error: the program did not wait.
    void SetRestartTime(Millis time) { restartTime_ = time; }
    void SetTest(std::uint32_t testCode, TestPlan plan) { tests_[testCode] = plan; }
    void SetActualValues(std::optional<std::string> text) { actualValues_ = std::move(text); }
    void SetTagList(std::optional<std::string> text) { tagList_ = std::move(text); }
    // Plugs a device into internal port 1 to 11 for the pass-through (a GSM modem, a GPS
    // receiver); null puts the loop-back back. The peer is not owned and must outlive its use.
    void AttachInternalPort(int port, SimPeer* peer);

    // What happened.
    const std::vector<std::uint32_t>& Received() const { return received_; }
    int Count(std::uint32_t code) const;
    bool InPassThrough() const { return passThrough_.has_value(); }
    int PassThroughPort() const { return passThrough_ ? passThrough_->port : 0; }
    std::vector<std::uint8_t> PassThroughSettings() const {
        return passThrough_ ? passThrough_->settings : std::vector<std::uint8_t>{};
    }
    // Bytes the internal ports saw.
    const std::vector<std::uint8_t>& InternalPortBytes() const { return internalBytes_; }
    int Resets() const { return resets_; }
    int Starts() const { return starts_; }
    int ConfigCommits() const { return configCommits_; }
    int ConfigDeletes() const { return configDeletes_; }
    int SysCommits() const { return sysCommits_; }
    bool Disconnected() const { return dropped_; }

private:
    enum class Store { Sys, Config };
    struct Reading {
        Store store;
        std::uint32_t block = 0;
    };
    struct Writing {
        Store store;
        std::vector<std::uint8_t> staged;
        std::uint32_t expected = 0;
    };
    struct PassThrough {
        int port = 0;
        std::vector<std::uint8_t> settings;
    };
    struct RunningTest {
        std::uint32_t code = 0;
        int pollsLeft = 0;
        TestOutcome outcome = TestOutcome::Pass;
    };
    enum class ParseState { Idle, Code, Payload, BlockHeader, BlockBody, Eot, MaybeSettings };

    void OnByte(std::uint8_t byte);
    void FrameError(std::string text);
    void HandleFrame(std::uint32_t code, const std::vector<std::uint8_t>& payload);
    void HandleBlock(const std::vector<std::uint8_t>& payload);
    void StartReading(Store store);
    void SendBlock(Store store, std::uint32_t block, Millis delay);
    void SendCode(std::uint8_t code, Millis delay);
    void SendText(const std::string& text);
    // The device on the open pass-through's port; null: the loop-back.
    SimPeer* InternalPort() const;
    const std::vector<std::uint8_t>& Image(Store store) const {
        return store == Store::Sys ? sysInfo_ : config_;
    }
    std::uint32_t BlockCount(Store store) const;

    Model model_;
    Faults faults_;
    Millis answerDelay_{1};
    Millis resendDelay_{1000};
    Millis restartTime_{0};
    std::optional<SteadyTime> restartingUntil_;
    std::vector<std::uint8_t> config_;
    std::vector<std::uint8_t> sysInfo_;
    std::optional<std::array<std::uint8_t, 3>> time_;
    std::optional<std::array<std::uint8_t, 3>> date_;
    std::map<std::uint32_t, TestPlan> tests_;
    std::optional<std::string> actualValues_;
    std::optional<std::string> tagList_;
    Family1RecordServer records_;
    Family1BootLoader loader_;

    // Frame parser.
    ParseState state_ = ParseState::Idle;
    std::uint32_t code_ = 0;
    std::vector<std::uint8_t> payload_;
    std::size_t need_ = 0;
    bool resync_ = false;

    std::optional<Reading> reading_;
    std::optional<Writing> writing_;
    std::optional<Store> lastCommitted_;
    std::optional<PassThrough> passThrough_;
    std::optional<RunningTest> test_;
    std::vector<std::uint32_t> received_;
    std::vector<std::uint8_t> internalBytes_;
    std::map<int, SimPeer*> ports_;
    int resets_ = 0;
    int starts_ = 0;
    int configCommits_ = 0;
    int configDeletes_ = 0;
    int sysCommits_ = 0;
    bool dropped_ = false;
};

}  // namespace zel::sim
