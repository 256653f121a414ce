/*
 * Plays a GSM modem on a device's internal port and answers AT command lines in one of two
 * dialects. The dialects differ in how bands are queried and set, in whether &W is known, and in
 * whether operator lists carry a short name. OnBytes cuts the input into CR-ended lines, and
 * OnLine records each line and splits it into ';'-separated commands. Execute carries out one
 * command, which may change the band, the selection mode or the operator name and may append an
 * information text. A line it cannot read is recorded as an error and gets no answer.
 */
#include "tests/sim/GsmModemSim.h"

#include <algorithm>

namespace zel::sim {

namespace {

bool AllDigits(const std::string& text) {
    // An empty text is not all digits, so Number gives -1 for it.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "n" of "n,rest" as a number, -1 when it is not one.
int Number(const std::string& text) { return AllDigits(text) ? std::stoi(text) : -1; }

}  // namespace

GsmModemSim::GsmModemSim(Dialect dialect) : dialect_(dialect) {
    // In +COPS=? terms, status 2 is the current network and 1 an available one; selecting by code
    // accepts only these two codes.
    operators_ = {{2, "Telco Mobile", "Telco", "26201"}, {1, "Other Net", "Other", "26202"}};
}

std::vector<std::string> GsmModemSim::Errors() const {
    std::vector<std::string> all = SimPeer::Errors();
    // A line still waiting for its CR at the end is reported, because the modem never answered it.
    if (!partial_.empty()) all.push_back("command without its CR: " + partial_);
    return all;
}

void GsmModemSim::OnBytes(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        // Only CR ends a line; every other byte, LF included, becomes part of the line being
        // built.
        if (byte != '\r') {
            partial_ += static_cast<char>(byte);
            continue;
        }
        std::string line;
        line.swap(partial_);
        OnLine(line);
    }
}

void GsmModemSim::OnLine(const std::string& line) {
    lines_.push_back(line);
    // Ignored lines are still recorded in lines_ but get no answer at all.
    if (ignore_ > 0) {
        --ignore_;
        return;
    }
    std::string answer = echo_ ? line + "\r" : std::string();
    if (line.size() < 2 || line.compare(0, 2, "AT") != 0) {
        Error("not a command: " + line);
        return;
    }
    // "AT" then commands separated by ';'.
    std::string results;
    // Commands start after "AT": "AT+CSQ;+COPS?" runs "+CSQ" and then "+COPS?". The first unknown
    // command makes the whole line an error that gets no answer.
    std::size_t start = 2;
    for (;;) {
        const std::size_t end = line.find(';', start);
        const std::string command = line.substr(start, end - start);
        std::string result;
        if (!Execute(command, result)) {
            Error("unknown command " + command + " in " + line);
            return;
        }
        results += result;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const bool failing = !failing_.empty() && line.find(failing_) != std::string::npos;
    // A CME error, chosen by the knob or by the line containing failing_, wins over a plain ERROR;
    // either way the results gathered above are dropped.
    if (reply_ == Reply::CmeError || failing)
        answer += "\r\n+CME ERROR: " + std::to_string(cmeCode_) + "\r\n";
    else if (reply_ == Reply::PlainError)
        answer += "\r\nERROR\r\n";
    else
        answer += results + "\r\nOK\r\n";
    Send(answer, delay_);
}

bool GsmModemSim::Execute(const std::string& command, std::string& answer) {
    const bool bnd = dialect_ == Dialect::Bnd;
    // Each information text is wrapped in CR LF on both sides.
    auto info = [&answer](const std::string& text) { answer += "\r\n" + text + "\r\n"; };
    if (command == "+CMEE=1") return true;
    // &W is known only in the Wmbs dialect; in Bnd it falls through to unknown.
    if (command == "&W" && !bnd) {
        ++saves_;
        return true;
    }
    if (command == "+CSQ") {
        info("+CSQ: " + std::to_string(rssi_) + "," + std::to_string(bitErrorRate_));
        return true;
    }
    if (command == "+COPS?") {
        std::string text = "+COPS: " + std::to_string(mode_);
        // With mode 1 after selecting "26201", this gives +COPS: 1,0,"Telco Mobile".
        if (!operatorName_.empty()) text += ",0,\"" + operatorName_ + "\"";
        info(text);
        return true;
    }
    if (command == "+COPS=?") {
        info(OperatorList());
        return true;
    }
    if (command == "+COPS=3,0") return true;  // names in long form
    if (command == "+COPS=0") {
        mode_ = 0;
        return true;
    }
    // Manual selection by numeric code: the code after the 10-character prefix must name a listed
    // operator, or the command counts as unknown.
    if (command.rfind("+COPS=1,2,", 0) == 0) {
        const std::string code = command.substr(10);
        const auto chosen = std::find_if(operators_.begin(), operators_.end(),
                                         [&code](const Operator& o) { return o.code == code; });
        if (!AllDigits(code) || chosen == operators_.end()) return false;
        mode_ = 1;
        operatorName_ = chosen->longName;
        return true;
    }
    if (command == "+WMBS=?") {  // both modems list their bands this way
        info("+WMBS: " + BandList() + ",(0-1)");
        return true;
    }
    const std::string query = bnd ? "#BND?" : "+WMBS?";
    const std::string set = bnd ? "#BND=" : "+WMBS=";
    if (command == query) {
        info((bnd ? "#BND: " : "+WMBS: ") + std::to_string(band_) + (bnd ? "" : ",0"));
        return true;
    }
    // The Wmbs form must end in ",1", so "+WMBS=4,1" leaves "4", while Bnd takes "#BND=4" as it
    // is. A band not in bands_ makes the command unknown, and non-digits become -1.
    if (command.rfind(set, 0) == 0) {
        std::string value = command.substr(set.size());
        if (!bnd) {
            // "<band>,1": the change takes effect at once.
            if (value.size() < 3 || value.compare(value.size() - 2, 2, ",1") != 0) return false;
            value.resize(value.size() - 2);
        }
        const int band = Number(value);
        if (std::find(bands_.begin(), bands_.end(), band) == bands_.end()) return false;
        band_ = band;
        return true;
    }
    return false;
}

std::string GsmModemSim::OperatorList() const {
    // With the default operators the Wmbs dialect gives +COPS: (2,"Telco
    // Mobile","Telco","26201"),(1,"Other Net","Other","26202"),,(0-4),(0-2); Bnd leaves out the
    // short names.
    std::string text = "+COPS: ";
    for (const Operator& o : operators_) {
        text += "(" + std::to_string(o.status) + ",\"" + o.longName + "\",";
        if (dialect_ == Dialect::Wmbs) text += "\"" + o.shortName + "\",";
        text += "\"" + o.code + "\"),";
    }
    return text + ",(0-4),(0-2)";
}

std::string GsmModemSim::BandList() const {
    // Bands 0, 1 and 4 give "(0,1,4)", and no bands give "()".
    std::string text = "(";
    for (std::size_t i = 0; i < bands_.size(); ++i)
        text += (i > 0 ? "," : "") + std::to_string(bands_[i]);
    return text + ")";
}

}  // namespace zel::sim
