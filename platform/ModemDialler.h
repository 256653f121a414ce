#pragma once
// A Hayes AT modem on a serial port, in place of the system's telephony lines: wake it ("AT"),
// set it up (the init string), dial, follow the result, hand the connected call's line to the
// link, hang up. Every wait runs on the given clock; the dial's waits pump and honour the
// cancel flag of the hooks.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Transport.h"
#include "platform/WaitHooks.h"

namespace zel {

// How the dialler talks to its modem. The pauses are named so that tests over real lines run
// them short.
struct ModemOptions {
    int dteRate = 115200;  // speed of the port between the computer and the modem
    // No echo, word results, DCD follows the carrier, a DTR drop hangs up.
    std::string initString = "ATE0V1&C1&D2";
    bool toneDialling = true;  // "ATDT", else "ATDP"
    Millis commandWait{2000};  // for the answer to one command
    int attentionTries = 3;    // "AT" sent at most this often before the modem counts as absent
    Millis dialWait{60000};    // for the result of the dial
    Millis guardTime{1000};    // silence before and after "+++"
    Millis dtrDropTime{1000};  // DTR held low to hang up
    Millis hangUpLimit{5000};  // the whole hang-up at most
};

// The dial string for a phone number: blanks, '-', '(' and ')' are layout and dropped; what is
// left must be 1 to 40 of the digits, '+', '#', '*', ',', 'W', 'P' and 'T' (either case;
// letters are sent upper-case). Empty for anything else: the number goes into a modem command
// and must never carry one.
std::optional<std::string> DialStringFor(std::string_view phoneNumber);

class ModemDialler {
public:
    // Opens the modem's serial port at `baud`; null with a reason for the log when it cannot.
    using PortOpener = std::function<std::unique_ptr<Transport>(const std::string& path, int baud,
                                                                std::string& why)>;

    // Why a dial failed, in the words of the communication log.
    static constexpr std::string_view kInvalidNumber = "Error: Disconnected, Invalid phone number";
    static constexpr std::string_view kNotAvailable = "Error: Modem not available";
    // Each result of the dial has its own words, so the log tells one from another.
    static constexpr std::string_view kBusy = "Line is busy";
    static constexpr std::string_view kNoCarrier = "Error: Disconnected, No carrier";
    static constexpr std::string_view kNoDialTone = "Disconnected: No dial tone";
    static constexpr std::string_view kNoAnswer = "Error: Disconnected, Modem does not answer";
    static constexpr std::string_view kCallRefused = "Error: Modem refused the dial command";
    static constexpr std::string_view kNoResponse = "Error: Disconnected, No result from the modem";
    static constexpr std::string_view kUnknownReason = "Error: Disconnected, Unknown reason";

    // `open` null: the system's serial ports.
    ModemDialler(std::string portPath, PortOpener open, ModemOptions options, Clock& clock);
    // Hangs up a call still up.
    ~ModemDialler();
    ModemDialler(const ModemDialler&) = delete;
    ModemDialler& operator=(const ModemDialler&) = delete;

    // Checks the number (nothing is opened for a bad one), opens the port, wakes and sets up
    // the modem and dials; true once the call is connected. A cancel or the time limit aborts
    // the dialling and hangs up. Any earlier call is hung up first.
    bool Dial(std::string_view phoneNumber, const WaitHooks& hooks);
    // Why the last dial failed (see the texts above, or the port's reason); empty after a
    // cancel and after a connected dial.
    const std::string& StatusText() const { return status_; }
    // A dialled call is up, as far as is known.
    bool Connected() const;

    // The connected call's line for the link to read and write. Once the carrier is known to
    // be gone it reads as lost: DCD dropping where the port reports it, a hang-up or end of
    // file on the port, or, on a port without DCD, a whole "NO CARRIER" line as the last thing
    // in input the link discards unread. Null when no call is up. The line stays the
    // dialler's: HangUp ends it, and the handle then reads as lost.
    std::unique_ptr<Transport> CallLine() const;

    // Ends the call and closes the port, within hangUpLimit: DTR dropped for dtrDropTime, or,
    // where the port has no modem-control lines, "+++" between guard times (while a call is
    // up) and "ATH". Waits neither pump nor look at a cancel. Nothing when no port is open.
    void HangUp();

    // The port of a call, shared with the handles CallLine gives out (defined in the source).
    struct Line;

private:
    enum class Got { Line, Ok, Error, TimedOut, Cancelled, Lost };

    bool Send(std::string_view text);
    // The next non-empty line the modem sends; hooks null: no pumping, no cancel.
    Got ReadLine(std::string& line, SteadyTime deadline, const WaitHooks* hooks);
    // Lines until "OK" or "ERROR" (or the wait ends).
    Got Expect(Millis wait, const WaitHooks* hooks, SteadyTime limit = SteadyTime::max());
    bool TakeLine(std::string& line);
    bool Fail(std::string_view status);
    bool Abort(std::string_view status);
    void CloseLine();

    std::string path_;
    PortOpener open_;
    ModemOptions options_;
    Clock& clock_;
    std::shared_ptr<Line> line_;
    std::string inbox_;       // received, not yet cut into lines
    bool pendingLf_ = false;  // the last line ended in CR: an LF next belongs to it
    std::string status_;
};

}  // namespace zel
