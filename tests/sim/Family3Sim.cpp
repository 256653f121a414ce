/*
 * Simulates the ZEL-6912 line protocol on top of TextLineSim, with HandleLine handling each
 * received line. A line either reports all ten values, copies the working values into the saved
 * ones, or checks and sets one tagged value. The values live as one-field records in store_, and
 * saved_ mirrors them as of the last "##S". StateText writes saved_, and LoadState merges into it
 * and replaces both stores together. A "#BD" line also logs the rate and switches the link speed
 * after its answer.
 */
#include "tests/sim/Family3Sim.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace zel::sim {

namespace {

// These are the only rates "#BD" accepts, so "#BD14400" is refused even though it is a whole
// number.
constexpr int kRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// An optional sign and digits within the 32-bit range.
bool ReadWhole(std::string_view text, std::int32_t& value) {
    // A leading '+' is stripped because from_chars takes only '-'. A sign right after it, as in
    // "+-5", must then be refused, or from_chars would read a negative number.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // All three checks are needed: empty text gives no value, a range error catches numbers beyond
    // 32 bits, and the end check refuses trailing text, so "12a" fails while "+12" gives 12.
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Serves both commands and state files; it reads only the first field and returns an empty string
// when the value is accepted.
std::string CheckValue(const std::string& key, const RecordStore::Fields& fields) {
    std::int32_t value = 0;
    if (!ReadWhole(fields[0], value)) return key + " is not a whole number: \"" + fields[0] + "\"";
    if (key == "BD" && std::find(std::begin(kRates), std::end(kRates), value) == std::end(kRates))
        return "BD is not a rate the device has: " + fields[0];
    return {};
}

}  // namespace

Family3Sim::Family3Sim() : TextLineSim(">", false, "\r\n") {
    // These are in kTags order, so index i pairs with kTags[i]: BD 9600, IV 10, ID 1 and so on.
    const char* defaults[] = {"9600", "10", "1", "1", "5", "3", "0", "100", "0", "100"};
    for (std::size_t i = 0; i < std::size(kTags); ++i)
        store_.Set(std::string(kTags[i]), RecordStore::Fields{defaults[i]});
    // With saved equal to the defaults, a state file written before any "##S" holds the defaults.
    saved_ = store_;
}

std::string Family3Sim::Value(std::string_view tag) const {
    const auto* f = store_.Find(tag);
    return f ? f->front() : std::string();
}

std::string Family3Sim::StateText() const { return saved_.ToText("ZEL6912 values"); }

std::string Family3Sim::LoadState(std::string_view text) {
    // A copy is updated so that a refused text leaves both stores as they were; on success,
    // unsaved working values are replaced too.
    RecordStore loaded = saved_;
    if (std::string why = loaded.Update(text, CheckValue); !why.empty()) return why;
    saved_ = loaded;
    store_ = std::move(loaded);
    return {};
}

std::string Family3Sim::ConfigLines() const {
    std::string text;
    for (const auto tag : kTags) {
        // CR LF goes only between lines, never after the last.
        if (!text.empty()) text += "\r\n";
        text += std::string(tag) + " " + Value(tag);
    }
    return text;
}

void Family3Sim::HandleLine(const std::string& line) {
    if (line == "#CF") return Answer(ConfigLines());
    if (line == "##S") {
        saved_ = store_;
        ++saves_;
        return Answer("Configuration saved");
    }
    // Longer lines starting with these would otherwise fall through to the unknown-command reason;
    // this gives a specific one.
    if (line.starts_with("#CF") || line.starts_with("##S"))
        return Refuse(line.substr(0, 3) + " takes no argument");
    // The tag is the two characters after '#', and the value is everything from the fourth
    // character on, with no separator: "#IV15" sets IV to "15". A line that is short or lacks '#'
    // gets an empty tag, which kTags never holds.
    const std::string tag = line.size() >= 3 && line[0] == '#' ? line.substr(1, 2) : "";
    if (std::find(std::begin(kTags), std::end(kTags), tag) == std::end(kTags))
        return Refuse("unknown command \"" + line.substr(0, 3) + "\"");
    const RecordStore::Fields value{line.substr(3)};
    if (std::string why = CheckValue(tag, value); !why.empty()) return Refuse(why);
    store_.Set(tag, value);
    // Every tag but BD answers with its new value as a tagged line, such as "IV 15".
    if (tag != "BD") return Answer(tag + " " + value[0]);
    std::int32_t rate = 0;
    // This cannot fail, since CheckValue has already accepted the same text.
    ReadWhole(value[0], rate);
    // Rates are kept in order, repeats included.
    baudRates_.push_back(rate);
    // Said at the old speed; every line after it must come at the new one.
    Answer("Baud rate set to " + value[0] + " bps", false);
    SwitchRate(rate);
}

}  // namespace zel::sim
