/*
 * Plays a ZEL-717 or ZEL-8140 on a line-based link. HandleLine takes each received line, checks
 * its four-letter command and splits its argument. It then passes the line to the log-in, the
 * password change, the inventory, the two logged-data banks or the record store, and each of these
 * answers or refuses. Records are read and written whole through their shapes. Writes pass
 * MayWrite, which refuses them before a log-in when writesNeedLogin_ is set, while a password
 * change always needs one. The store can also be saved as text or loaded with every record
 * checked.
 */
#include "tests/sim/Family2Sim.h"

#include <cctype>
#include <charconv>

namespace zel::sim {

namespace {

using Fields = RecordStore::Fields;

// 4 KiB has 128 slots and keeps 127 of the 200 records, so GERA reports this bank wrapped, with
// its first address above its end.
Family2BankConfig SecondBank() {
    Family2BankConfig config;
    config.sizeKiB = 4;
    config.records = 200;  // more than fit: the ring has wrapped
    config.firstDay = std::chrono::year{2018} / 2 / 20;
    return config;
}

bool IsCommandWord(std::string_view word) {
    // Exactly four upper-case letters: "sysi" or "SYS1" is refused as an unknown command.
    if (word.size() != 4) return false;
    for (const char c : word) {
        if (!std::isupper(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool ReadHex(std::string_view text, std::size_t& value) {
    if (text.empty()) return false;
    // Base 16 without a prefix, in either case; "40h" fails because the whole text must be
    // consumed.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc() && end == text.data() + text.size();
}

// "yy/mm/dd", the year counted from 2000.
bool ReadDate(std::string_view text, std::chrono::sys_days& day) {
    if (text.size() != 8 || text[2] != '/' || text[5] != '/') return false;
    int parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const char* from = text.data() + 3 * i;
        const auto [end, error] = std::from_chars(from, from + 2, parts[i]);
        if (error != std::errc() || end != from + 2) return false;
    }
    const std::chrono::year_month_day date{std::chrono::year{2000 + parts[0]},
                                           std::chrono::month(static_cast<unsigned>(parts[1])),
                                           std::chrono::day(static_cast<unsigned>(parts[2]))};
    // Rejects dates that do not exist, such as day 30 of month 2.
    if (!date.ok()) return false;
    day = date;
    return true;
}

}  // namespace

Family2Sim::Model Family2Sim::Zel717(std::string version) {
    Model model;
    model.version = std::move(version);
    return model;
}

Family2Sim::Model Family2Sim::Zel8140(std::string version) {
    Model model;
    model.key = "ZEL8140";
    model.prompt = "ZEL8140>";
    model.version = std::move(version);
    return model;
}

// The store is built from model_, since the parameter has already been moved from.
Family2Sim::Family2Sim(Model model)
    : TextLineSim(model.prompt, true, ","),
      model_(std::move(model)),
      store_(family2::DefaultRecords(model_)),
      banks_{Family2Bank(Family2BankConfig{}), Family2Bank(SecondBank())} {}

std::string Family2Sim::StateText() const { return store_.ToText(model_.key + " records"); }

std::string Family2Sim::LoadState(std::string_view text) {
    // Each record of the text is judged by CheckRecord, and what Update returns is passed back.
    return store_.Update(text, family2::CheckRecord);
}

int Family2Sim::Channels(char kind) const {
    const std::string command = kind == 'B' ? "OULO " : "CHLO ";
    // Counts channels 1, 2 and on until one is missing, so a gap ends the count.
    int n = 0;
    while (store_.Find(command + kind + std::to_string(n + 1))) ++n;
    return n;
}

int Family2Sim::ConfiguredChannels(char kind) const {
    // An input channel cleared to terminal 0,0 is not configured; the inventory counts up to
    // the last configured one, so clearing the top channels shrinks it.
    for (int n = Channels(kind); n > 0; --n) {
        const Fields* f = store_.Find("CHLO " + std::string(1, kind) + std::to_string(n));
        // Counts down from the last stored channel. With the default records, A1 and A2 are
        // configured and A3 to A8 cleared, so "A" counts 2 although 8 exist.
        if (f->size() == 3 && ((*f)[1] != "0" || (*f)[2] != "0")) return n;
    }
    return 0;
}

std::string Family2Sim::Inventory() const {
    Fields pairs;
    for (const char kind : model_.kinds) {
        pairs.emplace_back(1, kind);
        // Output channels count all that exist, so the default ZEL717 reports A 2, B 4, C 2, D 1,
        // E 1 and P 1.
        const int count = family2::IsInputKind(kind) ? ConfiguredChannels(kind) : Channels(kind);
        pairs.push_back(std::to_string(count));
    }
    return RecordStore::Join(pairs);
}

void Family2Sim::HandleLine(const std::string& line) {
    const auto blank = line.find(' ');
    const std::string command = line.substr(0, blank);
    if (!IsCommandWord(command)) return Refuse("unknown command \"" + command + "\"");
    Fields args;
    if (blank != std::string::npos) {
        // A trailing blank with nothing after it is refused rather than read as a command without
        // argument.
        if (blank + 1 == line.size()) return Refuse(command + " with a blank and no argument");
        args = RecordStore::Split(std::string_view(line).substr(blank + 1));
    }
    if (command == "ENSY") return Login(args);
    if (command == "PAMA") return ChangePassword(args);
    if (command == "SYSI" || command == "BUSI") {
        if (!args.empty()) return Refuse(command + " takes no argument");
        if (command == "SYSI") return Answer(Inventory());
        return Answer(std::to_string(banks_[0].Config().sizeKiB) + "," +
                      std::to_string(banks_[1].Config().sizeKiB));
    }
    if (command == "GERA" || command == "SEST" || command == "PRHE") {
        return BankQuery(command, args);
    }
    if (command == "PRDA") return Download(args);
    const family2::RecordShape* shape = family2::FindShape(command);
    if (!shape || command == family2::kPasswordKey) {
        return Refuse("unknown command \"" + command + "\"");
    }
    Record(*shape, args);
}

void Family2Sim::Record(const family2::RecordShape& shape, const Fields& args) {
    const std::string command(shape.command);
    const std::size_t keyParts = family2::KeyParts(shape);
    // With no argument, a read-all command joins the records of its key letters in order: "SYIN"
    // gives the P, Q and L records one after another, and a missing one is skipped.
    if (args.empty() && shape.readAll) {
        Fields all;
        for (const char letter : shape.keyLetters) {
            if (const Fields* f = store_.Find(command + " " + letter))
                all.insert(all.end(), f->begin(), f->end());
        }
        return Answer(RecordStore::Join(all));
    }
    // Sending just the key fields reads the record; for a keyless record that means sending
    // nothing.
    const bool read = args.size() == keyParts;
    // Three arguments to "CHRE" set one relay's mask instead of the whole record.
    if (!read && command == "CHRE" && args.size() == 3) return WriteRelayPair(args);
    if (!read && (!shape.writable || args.size() != keyParts + shape.values.size())) {
        return Refuse(command + " with " + std::to_string(args.size()) + " arguments");
    }
    if (std::string why = family2::CheckKey(shape, args); !why.empty()) return Refuse(why);
    const std::string key = family2::KeyOf(shape, args);
    Fields* record = store_.Find(key);
    if (!record) return Refuse("no record \"" + key + "\"");
    // A write is checked in full before MayWrite, so a malformed write is refused for its format
    // even before a log-in. Only a valid write replaces the record.
    if (!read) {
        if (std::string why = family2::CheckValues(shape, args); !why.empty()) return Refuse(why);
        if (!MayWrite(key)) return;
        *record = args;
    }
    Answer(RecordStore::Join(*record));
}

void Family2Sim::WriteRelayPair(const Fields& args) {
    const auto* shape = family2::FindShape("CHRE");
    if (std::string why = family2::CheckKey(*shape, args); !why.empty()) return Refuse(why);
    const std::string key = family2::KeyOf(*shape, args);
    Fields* record = store_.Find(key);
    if (!record) return Refuse("no record \"" + key + "\"");
    if (!family2::HasType('i', args[2])) return Refuse("CHRE with a malformed mask");
    // The record holds the code, then letter and mask pairs from field 1. "CHRE A1,R,4" stops at
    // field 5 and sets field 6 to 4. An unknown letter runs past the last pair and is refused.
    std::size_t at = 1;
    while (at + 1 < record->size() && (*record)[at] != args[1]) at += 2;
    if (args[1].size() != 1 || at + 1 >= record->size())
        return Refuse("CHRE with a relay letter other than P, Q, R, S");
    if (!MayWrite(key)) return;
    (*record)[at + 1] = args[2];
    Answer(RecordStore::Join(*record));
}

bool Family2Sim::MayWrite(std::string_view what) {
    if (!writesNeedLogin_ || loggedIn_) return true;
    Refuse(std::string(what) + " written before the log-in");
    return false;
}

void Family2Sim::Login(const Fields& args) {
    // The error texts never hold the argument: it is a password.
    if (args.size() != 1 || !family2::HasType('q', args[0]))
        return Refuse("ENSY without one password between double quotes");
    const Fields* password = store_.Find(family2::kPasswordKey);
    // The argument is compared quotes included. A wrong password also ends an earlier log-in,
    // since loggedIn_ is overwritten.
    loggedIn_ = password && password->front() == args[0];
    Answer(loggedIn_ ? model_.loginAnswer : "0");
}

void Family2Sim::ChangePassword(const Fields& args) {
    if (args.size() != 1 || !family2::HasType('q', args[0]))
        return Refuse("PAMA without one password between double quotes");
    // Unlike record writes, this needs a log-in whether or not writesNeedLogin_ is set.
    if (!loggedIn_) return Refuse("PAMA before the log-in");
    store_.Set(std::string(family2::kPasswordKey), args);
    Answer(args[0]);
}

const Family2Bank* Family2Sim::BankOf(const std::string& text) {
    if (text == "1") return &banks_[0];
    if (text == "2") return &banks_[1];
    return nullptr;
}

void Family2Sim::BankQuery(const std::string& command, const Fields& args) {
    // "SEST" takes a bank and a date; "GERA" and "PRHE" take a bank alone.
    const std::size_t wanted = command == "SEST" ? 2 : 1;
    const Family2Bank* bank = args.empty() ? nullptr : BankOf(args[0]);
    if (args.size() != wanted || !bank) {
        return Refuse(command +
                      (wanted == 2 ? " wants a bank 1 or 2 and a date" : " wants a bank 1 or 2"));
    }
    if (command == "PRHE") return Answer(bank->Config().header);
    if (command == "SEST") {
        std::chrono::sys_days day;
        if (!ReadDate(args[1], day))
            return Refuse("SEST with a malformed date \"" + args[1] + "\"");
        return Answer(Family2Bank::AddressText(bank->AddressOf(day)));
    }
    // "GERA" answers the first address, records kept, record length, end address, size in KiB and
    // wrapped flag. The first bank gives 000000, 100, 32, 000C80, 8, 0; the second gives 000920,
    // 127, 32, 000900, 4, 1.
    Answer(RecordStore::Join(
        {Family2Bank::AddressText(bank->First()), std::to_string(bank->Stored()),
         std::to_string(Family2Bank::kRecordLength), Family2Bank::AddressText(bank->End()),
         std::to_string(bank->Config().sizeKiB), bank->Wrapped() ? "1" : "0"}));
}

void Family2Sim::Download(const Fields& args) {
    const Family2Bank* bank = args.empty() ? nullptr : BankOf(args[0]);
    std::size_t first = 0;
    std::size_t last = 0;
    if (args.size() != 3 || !bank || !ReadHex(args[1], first) || !ReadHex(args[2], last))
        return Refuse("PRDA wants a bank 1 or 2 and two hexadecimal addresses");
    if (first >= bank->Size() || last >= bank->Size())
        return Refuse("PRDA with an address past the end of bank " + args[0]);
    // A first address above the last wraps round: bank 2 from 920 to 900 (hex) is the whole ring
    // except its free slot, 4064 bytes or 127 records. Equal addresses give nothing.
    std::string data = bank->Range(first, last);
    // The records bring their own line ends; the answer's closing CR LF is the last one's.
    if (data.ends_with("\r\n")) data.resize(data.size() - 2);
    Answer(std::move(data));
}

}  // namespace zel::sim
