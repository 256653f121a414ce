#pragma once
// The device side shared by the two text-command families: command lines ended by CR come
// in; each answer is the device's text ended by its prompt '>'. This base assembles the lines,
// keeps a log of every line received, answers a bare CR with the prompt, and applies the fault
// knobs any answer can suffer; the family classes decide what an answer says.
//
// Strict: a control byte inside a line, or a line longer than the device's buffer, is recorded
// as an error (and such a line answered "Error"), so a test fails loudly.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/sim/SimPeer.h"

namespace zel::sim {

class TextLineSim : public SimPeer {
public:
    // The longest line the device takes, without its CR.
    static constexpr std::size_t kMaxLine = 526;

    // Ways an answer goes wrong on the wire.
    enum class Fault {
        Silence,          // no answer at all; the line is not acted on
        ErrorAnswer,      // the payload is "Error"; the line is not acted on
        ReplacePayload,   // the payload is LineFault::payload; the line is not acted on
        ExtraField,       // one field (family 3: one line) too many
        PromptInPayload,  // a '>' right after the payload's first field (or line)
        NoEcho,           // the echo of the command line is left out
        GarbledEcho,      // the echo's first character is changed
        StalePrompt,      // a lone '>' goes ahead of the answer
        BpsEnd,           // " bps" in place of the closing line end and prompt
    };
    struct LineFault {
        std::string prefix;  // spoils lines that begin with this text ("" = every line)
        Fault fault = Fault::Silence;
        int times = 1;        // how many such lines; negative = every one
        std::string payload;  // for ReplacePayload
    };
    struct Faults {
        int silentLines = 0;      // the next N lines get no answer (a large N: a dead device)
        int dropAfterLines = -1;  // after this many further lines the link drops, unanswered
        std::vector<LineFault> lines;
    };

    void OnConnect() override;
    void OnBytes(std::span<const std::uint8_t> bytes) override;

    // Knobs.
    Faults& GetFaults() { return faults_; }
    void AddFault(std::string prefix, Fault fault, int times = 1, std::string payload = {}) {
        faults_.lines.push_back({std::move(prefix), fault, times, std::move(payload)});
    }
    void SetAnswerDelay(Millis delay) { answerDelay_ = delay; }
    // A slow line (about 9600 bps at 1 ms): each answer to a command line goes out one byte
    // every `perByte` after its delay; with `afterInnerPrompt` only what follows the first '>'
    // after its echo that is not its last byte, the rest of an answer whose text holds a '>'
    // (the program, taking that '>' for the prompt, may send its next line before the rest
    // arrived), the bytes up to it at once. Zero: every byte at once.
    void SetBytePace(Millis perByte, bool afterInnerPrompt = false) {
        bytePace_ = perByte;
        paceAfterInnerPrompt_ = afterInnerPrompt;
    }
    // What a bare CR is answered with, after a CR LF.
    void SetPrompt(std::string prompt) { prompt_ = std::move(prompt); }
    // Prints the prompt unasked, `delay` after the link comes up.
    void SetPromptOnConnect(bool on, Millis delay = Millis(10)) {
        promptOnConnect_ = on;
        promptDelay_ = delay;
    }
    void SetEcho(bool on) { echo_ = on; }

    // What happened: every line received, in order, without its CR (refused and unanswered
    // ones too).
    const std::vector<std::string>& Received() const { return received_; }
    // The line speed each of them arrived at (0 where the link has none), in the same order.
    const std::vector<int>& LineRates() const { return lineRates_; }
    // The speed the device talks at since a command changed it; 0 until then, while it
    // follows whatever speed the line runs at.
    int DeviceRate() const { return deviceRate_; }
    int CountStartingWith(std::string_view prefix) const;
    bool Disconnected() const { return dropped_; }

    // The state file of what the device keeps: readable text, one record a line.
    virtual std::string StateText() const = 0;
    // Takes a state file over what the device keeps; empty on success, else why (and nothing
    // changed).
    virtual std::string LoadState(std::string_view text) = 0;

protected:
    TextLineSim(std::string prompt, bool echo, std::string fieldSeparator)
        : prompt_(std::move(prompt)), echo_(echo), separator_(std::move(fieldSeparator)) {}

    // A complete, non-empty line of at most kMaxLine bytes, fault knobs already passed.
    virtual void HandleLine(const std::string& line) = 0;
    // The link came up: a new session starts.
    virtual void NewSession() {}

    // Answers the line being handled: [echo CR LF] payload, then CR LF and '>' when `prompt`.
    void Answer(std::string payload, bool prompt = true);
    // Records `why` as an error and answers "Error".
    void Refuse(const std::string& why);
    // The device talks at `baud` from the next line on, in this session and the next ones: a
    // line arriving at another known speed is noise to it, recorded as an error and not
    // answered.
    void SwitchRate(int baud) { deviceRate_ = baud; }

private:
    void OnLine(std::string line);
    // The first knob that spoils `line`, used up by one.
    std::optional<LineFault> TakeFault(const std::string& line);
    bool Spoiled(Fault fault) const { return spoil_ && spoil_->fault == fault; }

    std::string prompt_;
    bool echo_;
    std::string separator_;
    Faults faults_;
    Millis answerDelay_{1};
    Millis bytePace_{0};
    bool paceAfterInnerPrompt_ = false;
    bool promptOnConnect_ = false;
    Millis promptDelay_{10};

    std::string partial_;
    bool badByte_ = false;
    std::string line_;                // the line being answered
    std::optional<LineFault> spoil_;  // and what spoils its answer
    std::vector<std::string> received_;
    std::vector<int> lineRates_;
    int deviceRate_ = 0;
    bool dropped_ = false;
};

}  // namespace zel::sim
