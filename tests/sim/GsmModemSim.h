#pragma once
// A GSM modem on a device's internal port as the program's AT commands see it: signal quality,
// operator state and list, frequency band, in the two dialects the program speaks ("#BND" with
// plain "+COPS=", or "+WMBS" with ";&W"). Strict: a command outside that set, a command of the
// other dialect, or a line the program never ends with its CR is recorded as an error.

#include <string>
#include <vector>

#include "tests/sim/SimPeer.h"

namespace zel::sim {

class GsmModemSim final : public SimPeer {
public:
    enum class Dialect { Bnd, Wmbs };
    // How the modem ends every answer: "OK", "+CME ERROR: <n>" or a plain "ERROR".
    enum class Reply { Ok, CmeError, PlainError };
    struct Operator {
        int status = 1;
        std::string longName;
        std::string shortName;  // the "+WMBS" dialect's list shows it
        std::string code;       // as the modem lists it: a number, "0" or empty
    };

    explicit GsmModemSim(Dialect dialect = Dialect::Wmbs);

    void OnBytes(std::span<const std::uint8_t> bytes) override;
    std::vector<std::string> Errors() const override;

    // Knobs.
    void SetReply(Reply reply, int cmeCode = 30) {
        reply_ = reply;
        cmeCode_ = cmeCode;
    }
    void SetSignal(int rssi, int bitErrorRate) {
        rssi_ = rssi;
        bitErrorRate_ = bitErrorRate;
    }
    // Registration: 0 automatic, 1 manual; the operator's name (empty: none shown).
    void SetRegistration(int mode, std::string name) {
        mode_ = mode;
        operatorName_ = std::move(name);
    }
    void SetOperators(std::vector<Operator> operators) { operators_ = std::move(operators); }
    void SetBands(std::vector<int> supported, int current) {
        bands_ = std::move(supported);
        band_ = current;
    }
    // Every answer comes this long after its command.
    void SetAnswerDelay(Millis delay) { delay_ = delay; }
    // The next `count` command lines go unanswered (the modem was busy).
    void IgnoreCommands(int count) { ignore_ = count; }
    // Every line holding `command` (e.g. "+WMBS=?") answers "+CME ERROR: <n>" while the
    // others answer as set; empty: none.
    void FailCommand(std::string command) { failing_ = std::move(command); }
    // Commands are echoed (as a modem does after reset) unless switched off.
    void SetEcho(bool echo) { echo_ = echo; }

    // What happened.
    // Every command line, without its CR.
    const std::vector<std::string>& Lines() const { return lines_; }
    int Band() const { return band_; }
    int Mode() const { return mode_; }
    const std::string& OperatorName() const { return operatorName_; }
    int Saves() const { return saves_; }

private:
    void OnLine(const std::string& line);
    // The answer text of one command of a line; false when it is none of the modem's.
    bool Execute(const std::string& command, std::string& answer);
    std::string OperatorList() const;
    std::string BandList() const;

    Dialect dialect_;
    Reply reply_ = Reply::Ok;
    int cmeCode_ = 30;
    int rssi_ = 20;
    int bitErrorRate_ = 0;
    int mode_ = 0;
    std::string operatorName_ = "Telco";
    std::vector<Operator> operators_;
    std::vector<int> bands_{0, 2, 5};
    int band_ = 2;
    Millis delay_{20};
    int ignore_ = 0;
    bool echo_ = true;
    std::string partial_;
    std::vector<std::string> lines_;
    int saves_ = 0;
    std::string failing_;
};

}  // namespace zel::sim
