#pragma once
// A ZEL-717 / ZEL-8140 device as the program sees it on the wire: command lines ended by CR
// in; the echo of the line, CR LF, the payload (comma-separated fields), CR LF and '>' out.
// A bare CR is answered with the prompt "ZEL717>" (by a knob also printed unasked when the
// link comes up).
//
// It keeps a record store (Family2Records.h) that every record command reads and writes, the
// identity ("SYID"), the password ("ENSY" logs in, "PAMA" changes it; records are written only
// after a log-in, by default), the channel inventory ("SYSI", counted from the store) and two
// banks of generated logged data ("BUSI", "GERA", "SEST", "PRHE", "PRDA").
//
// Strict: an unknown command, a malformed argument, a record the device does not have or a
// write before the log-in is recorded as an error and answered "Error".

#include <array>
#include <string>
#include <string_view>

#include "tests/sim/Family2Bank.h"
#include "tests/sim/Family2Records.h"
#include "tests/sim/RecordStore.h"
#include "tests/sim/TextLineSim.h"

namespace zel::sim {

class Family2Sim final : public TextLineSim {
public:
    using Model = Family2Model;
    static Model Zel717(std::string version = Model{}.version);
    static Model Zel8140(std::string version = Model{}.version);

    explicit Family2Sim(Model model);

    // Records by their read line ("SYTE", "CHLO A1"); "PAMA" holds the password.
    RecordStore& Store() { return store_; }
    const RecordStore& Store() const { return store_; }
    // Bank 1 or 2.
    const Family2Bank& Bank(int bank) const {
        return banks_.at(static_cast<std::size_t>(bank - 1));
    }
    void SetBank(int bank, const Family2BankConfig& config) {
        banks_.at(static_cast<std::size_t>(bank - 1)) = Family2Bank(config);
    }
    void SetWritesNeedLogin(bool on) { writesNeedLogin_ = on; }
    bool LoggedIn() const { return loggedIn_; }
    // The inventory as "SYSI" answers it: kind and count for each of the six pairs.
    std::string Inventory() const;

    // State file: the whole record store, one record a line.
    std::string StateText() const override;
    // Takes a state file over the store; empty on success, else why (the store unchanged).
    std::string LoadState(std::string_view text) override;

private:
    void HandleLine(const std::string& line) override;
    void NewSession() override { loggedIn_ = false; }

    void Record(const family2::RecordShape& shape, const RecordStore::Fields& args);
    void WriteRelayPair(const RecordStore::Fields& args);
    // False, with the line refused, when a write needs the log-in that has not happened.
    bool MayWrite(std::string_view what);
    const Family2Bank* BankOf(const std::string& text);
    void Login(const RecordStore::Fields& args);
    void ChangePassword(const RecordStore::Fields& args);
    void BankQuery(const std::string& command, const RecordStore::Fields& args);
    void Download(const RecordStore::Fields& args);
    int Channels(char kind) const;
    int ConfiguredChannels(char kind) const;

    Model model_;
    RecordStore store_;
    std::array<Family2Bank, 2> banks_;
    bool writesNeedLogin_ = true;
    bool loggedIn_ = false;
};

}  // namespace zel::sim
