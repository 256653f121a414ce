#pragma once
// Reading the answers of a GSM modem's AT commands and of a GPS receiver's NMEA sentences.
// Every reader works on the gathered text as it stands and never reads past its end.

#include <string>
#include <string_view>
#include <vector>

namespace zel {

// "+CSQ: <rssi>,<ber>" from the '+' on: the signal in percent (rssi x 3.23, whole; 0 for a
// signal outside the modem's 0 to 31, which is unknown) and the bit-error rate (99, unknown,
// when there is none or it lies outside 0 to 7).
struct SignalQuality {
    int percent = 0;
    int bitErrorRate = 99;
};
SignalQuality ReadSignalQuality(std::string_view line);

// "+COPS: <mode>[,<format>,"<name>"]" from the '+' on.
struct OperatorState {
    bool automatic = true;
    std::string name;
};
OperatorState ReadOperatorState(std::string_view line);

// The number right after `prefix` at the start of `line` ("#BND: 3"); 0 when there is none.
int ReadNumberAfter(std::string_view line, std::string_view prefix);

// The operator tuples of a "+COPS: (...),(...)" list: (status,"long","code") when
// `bndDialect`, else (status,"long","short","code"). Tuples whose code reads as 0 (or is
// missing) are skipped; the two lists are appended to in step.
void ReadOperatorList(std::string_view answer, bool bndDialect, std::vector<std::string>& names,
                      std::vector<std::string>& codes);

// What stands between the first '(' and the next ')' of `line`: "(0,2,5)" gives "0,2,5".
// Without a ')' the rest of the line.
std::string ReadBandList(std::string_view line);

// An NMEA sentence's checksum: the XOR of the characters between the leading '$' and the last
// '*', against the two hexadecimal digits after it (either case). True without a '*'.
bool NmeaChecksumHolds(std::string_view sentence);

// The line that starts at `from`, up to its CR (or the end of the text).
std::string_view LineAt(std::string_view text, std::size_t from);

}  // namespace zel
