#pragma once
// A Hayes-compatible modem between the program and a simulated device. In command state it
// takes "AT" lines (E, V, Q, H, Z, &F, &C, &D, S registers, X, I, O, the dial command and a
// few settings it only acknowledges); a dial goes off-hook and, after a delay, reports the
// scripted result. On CONNECT the device (behind a fresh log-in gate when one is configured)
// is attached and every byte passes through, until the escape ("+++" between two guard times
// of silence, answered "OK") is followed by "ATH", DTR drops, the program's end of the line
// closes, or the remote side hangs up ("NO CARRIER").
// Strict: a command it does not know is answered "ERROR", and what a dialler should never send
// (a dial character outside the dial set, a control byte in a command line, bytes before the
// carrier settled) is recorded as an error. Lines without the "AT" prefix are ignored, as a
// modem ignores them, and kept apart.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/sim/LoginGate.h"
#include "tests/sim/SimPeer.h"

namespace zel::sim {

class HayesModemSim final : public SimPeer {
public:
    // What the far end does when dialled.
    enum class DialResult { Connect, Busy, NoCarrier, NoDialtone, NoAnswer, Error, Silent };

    struct Knobs {
        DialResult result = DialResult::Connect;
        int connectRate = 9600;  // shown as "CONNECT 9600"
        // A failed dial worded the modem's own way ("NO DIAL TONE", "DELAYED", "BLACKLISTED")
        // instead of the standard result.
        std::optional<std::string> failureWords;
        Millis dialDelay{20};    // from the dial command to its result
        Millis answerDelay{1};   // before the result of a command
        Millis guardTime{1000};  // silence around "+++" (S12 in fiftieths of a second)
        // DTE bytes this soon after CONNECT are lost on the line (and recorded as an error):
        // the program must let the call settle before it talks.
        Millis carrierSettle{0};
        bool echo = true;  // command echo after power-on and ATZ
        // A pseudo-terminal has no DCD: when the carrier goes, the line is closed instead
        // (the program reads end of file). Off, only "NO CARRIER" tells.
        bool closeLineOnCarrierLoss = false;
        // A log-in gate in front of the device, fresh for every call.
        std::optional<LoginGate::Config> login;
    };

    explicit HayesModemSim(SimPeer& device);
    HayesModemSim(SimPeer& device, Knobs knobs);
    ~HayesModemSim() override;

    void OnConnect() override;
    void OnBytes(std::span<const std::uint8_t> bytes) override;
    void OnTick() override;
    void OnLineClosed() override;
    std::vector<std::string> Errors() const override;

    Knobs& GetKnobs() { return knobs_; }
    // Results of the next dials, in order; once used up, the knob's result.
    void ScriptDials(std::vector<DialResult> results);

    // The modem-control lines as a port with them sees them.
    void SetDtr(bool on);
    // Times DTR went from high to low (a closed line is not counted).
    int DtrDrops() const { return dtrDrops_; }
    bool Dcd() const;
    // The far end hangs up.
    void DropCarrier();

    // The dial strings received (what followed "D"), in order.
    const std::vector<std::string>& Dialled() const { return dialled_; }
    // Every command line received, with its "AT"; lines without it.
    const std::vector<std::string>& Commands() const { return commands_; }
    const std::vector<std::string>& Ignored() const { return ignored_; }
    // Calls connected, and calls ended (ATH, ATZ, DTR, closed line, far end).
    int Connects() const { return connects_; }
    int HangUps() const { return hangUps_; }
    bool OffHook() const { return state_ != State::Command; }
    // A call is up and bytes pass to the device.
    bool Online() const { return state_ == State::Online; }
    // Escapes to online command state.
    int Escapes() const { return escapes_; }

private:
    enum class State { Command, Dialling, Online, OnlineCommand };
    enum class Code { Ok, Connect, Ring, NoCarrier, Error, NoDialtone, Busy, NoAnswer };

    void PowerOn();
    void CommandByte(std::uint8_t b);
    void ExecuteLine(const std::string& line);
    // Runs the commands after "AT"; false when one of them is not known.
    bool RunCommands(std::string_view body);
    bool Ampersand(char c, std::string_view body, std::size_t& i);
    bool Register(std::string_view body, std::size_t& i);
    void Dial(std::string_view dialString, bool& stayInCommand);
    void Result(Code code);
    void Say(std::string_view text);

    void CheckDue();
    void FinishDial();
    void Connected();
    void OnlineBytes(std::span<const std::uint8_t> bytes);
    void ReleasePluses(std::vector<std::uint8_t>& out);
    void Forward(std::span<const std::uint8_t> bytes);
    void EndCall();
    void CarrierLost();
    void DtrDropped();

    SimPeer& device_;
    Knobs knobs_;
    std::deque<DialResult> script_;
    std::unique_ptr<LoginGate> gate_;

    State state_ = State::Command;
    std::string line_;
    bool echo_ = true;
    bool verbose_ = true;
    bool quiet_ = false;
    int resultLevel_ = 4;  // X
    int dcdMode_ = 1;      // &C
    int dtrMode_ = 2;      // &D
    int registers_[256] = {};
    Millis guard_{1000};
    bool dtr_ = true;

    DialResult pending_ = DialResult::Connect;
    SteadyTime dialDue_{};
    SteadyTime connectedAt_{};
    SteadyTime lastDteByte_{};
    SteadyTime lastPlus_{};
    int plusCount_ = 0;
    bool remoteHungUp_ = false;

    std::vector<std::string> dialled_;
    std::vector<std::string> commands_;
    std::vector<std::string> ignored_;
    std::vector<std::string> gateErrors_;
    int connects_ = 0;
    int hangUps_ = 0;
    int escapes_ = 0;
    int dtrDrops_ = 0;
};

}  // namespace zel::sim
