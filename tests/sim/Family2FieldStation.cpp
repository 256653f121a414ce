#include "tests/sim/Family2FieldStation.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace zel::sim::family2 {

namespace {

// One input channel: the fields after its code, record by record ("CHTY" is empty for "P").
struct Channel {
    const char* code;
    const char* place;    // "CHLO": port and line, or port and value
    const char* type;     // "CHTY": mode or line or counter type, and the device's output id
    const char* texts;    // "CHTE": tag, unit, a third text
    const char* timing;   // "CHIN": warm-up (s) and interval (min)
    const char* factors;  // "CHCO": five coefficients
    const char* bounds;   // "CHEX": low and high boundary
    const char* alarm;    // "ALAC": the alarm mode bits
    const char* scale;    // "CHSC": scale, offset, decimals, low and high limit
    const char* relays;   // "CHRE"
    const char* modem;    // "CHTR": output id, "S", transmission time
};

constexpr Channel kChannels[] = {
    {"A1", "1,3", "1,\"7\"", "\"Level\",\"m\",\"lvl\"", "5,15", "0.5,2,0.25,1.5,-0.25",
     "-1.5,12.5", "65", "20,4,2,0.5,18.5", "P,5,Q,0,R,128,S,0", "\"7\",S,15"},
    {"A2", "1,05", "0,\" \"", "\"Pressure\",\"bar\",\"\"", "0,60", "0,1,0,1,0", "0,10", "0",
     "10,-5,1,-99999,99999", "P,0,Q,0,R,0,S,0", "\" \",S,0"},
    {"C1", "5,1", "1,\" \"", "\"Wind\",\"m/s\",\"\"", "0,10", "0,1.25,0,1,0", "0,60", "0",
     "2,1,1,-99999,99999", "P,0,Q,0,R,0,S,0", "\" \",S,0"},
    {"C2", "5,2", "1,\"12\"", "\"Gust\",\"m/s\",\"\"", "1,20", "0,1,0,1,0", "0,80", "0",
     "1,0,1,-99999,99999", "P,0,Q,0,R,0,S,0", "\"12\",S,15"},
    {"C3", "6,12", "2,\" \"", "\"Humidity\",\"%\",\"\"", "0,60", "0,1,0,1,0", "0,100", "16",
     "1,0,0,10,95", "P,2,Q,0,R,0,S,0", "\" \",S,0"},
    {"C4", "7,3", "1,\" \"", "\"Rain rate\",\"mm/h\",\"\"", "0,60", "0,1,0,1,0", "0,200", "0",
     "1,0,1,-99999,99999", "P,0,Q,0,R,0,S,0", "\" \",S,0"},
    {"D1", "2,1", "1,\" \"", "\"Door\",\"\",\"\"", "2,60", "0,1,0,1,0", "0,1", "0",
     "1,0,0,0,1", "P,0,Q,16,R,0,S,0", "\" \",S,0"},
    {"D2", "2,2", "0,\" \"", "\"Pump\",\"\",\"\"", "0,60", "0,1,0,1,0", "0,1", "2", "1,0,0,0,1",
     "P,0,Q,0,R,0,S,0", "\" \",S,0"},
    {"E1", "4,7", "1,\"9\"", "\"Flow\",\"l/s\",\"\"", "3,60", "0,0.1,0,1,0", "0,500", "0",
     "1,0,2,-50,500", "P,0,Q,0,R,0,S,4", "\"9\",S,30"},
    {"E2", "1,7", "1,\" \"", "\"Volume\",\"m3\",\"\"", "0,60", "0,0.5,0,1,0", "0,10000", "0",
     "1,0,0,-99999,99999", "P,0,Q,0,R,0,S,0", "\" \",S,0"},
    {"E3", "4,2", "3,\" \"", "\"Pulses\",\"\",\"\"", "0,60", "0,1,0,1,0", "0,1000", "0",
     "1,0,0,-99999,99999", "P,0,Q,0,R,0,S,0", "\" \",S,0"},
    {"P1", "3,1", "", "\"Rain\",\"mm\",\"\"", "1,30", "0,0.2,0,1,0", "0,50", "0",
     "1,0,1,-99999,99999", "P,0,Q,0,R,0,S,0", "\" \",S,0"},
    // A counter on port 1 line 2 (terminal 12), where the modem, which is on, is wired.
    {"E4", "1,6", "2,\" \"", "\"Spare count\",\"\",\"\"", "0,60", "0,1,0,1,0", "0,100", "0",
     "1,0,0,-99999,99999", "P,0,Q,0,R,0,S,0", "\" \",S,0"},
};

void SetExisting(RecordStore& store, const std::string& key, const std::string& fields) {
    if (!store.Find(key)) throw std::logic_error("the model has no record " + key);
    store.Set(key, fields);
}

// The records other than the input channels', by key.
constexpr std::pair<const char*, const char*> kRecords[] = {
    {"SYTE", "\"Weir 12\",34"},
    {"SYIN P", "P,7"},
    {"SYIN Q", "Q,12"},
    {"SYIN L", "L,3"},
    {"BURE P", "P,1"},
    {"BURE Q", "Q,2"},
    {"BURE R", "R,4"},
    {"BURE S", "S,8"},
    {"SYTI", "45"},
    {"TEIN", "\"Weir gauge\""},
    {"TEPR 1", "1,\"0612345\""},
    {"TENU 1", "1,\"0613456\",2,4"},
    {"TENU 2", "2,\"0614567\",1,4"},
    {"INMO", "1"},
    {"INSP 1,2", "1,2,19200"},
    // The serial and counter ports the channels use.
    {"INSP 5,1", "5,1,4800"},
    {"INSP 6,2", "6,2,19200"},
    {"INSP 7,1", "7,1,38400"},
    {"INSP 4,1", "4,1,2400"},
    {"INSP 1,1", "1,1,1200"},
    {"OULO B1", "B1,1,3"},
    {"OUTY B1", "B1,1"},
    {"OULO B2", "B2,2,1"},
    {"OUTY B2", "B2,2"},
    {"CHAV 40,7", "40,7,1,60"},
    {"CHAV 41,7", "41,7,3,900"},
    // Switched off, with the time it had when it was on.
    {"CHAV 42,7", "42,7,0,30"},
};

}  // namespace

void SetFieldStation(RecordStore& store) {
    for (const auto& [key, fields] : kRecords) SetExisting(store, key, fields);
    for (const Channel& c : kChannels) {
        const std::string code = c.code;
        const auto set = [&](const char* command, const char* fields) {
            SetExisting(store, std::string(command) + " " + code, code + "," + fields);
        };
        set("CHLO", c.place);
        if (code[0] != 'P') set("CHTY", c.type);
        set("CHTE", c.texts);
        set("CHIN", c.timing);
        set("CHCO", c.factors);
        set("CHEX", c.bounds);
        set("ALAC", c.alarm);
        set("CHSC", c.scale);
        set("CHRE", c.relays);
        set("CHTR", c.modem);
    }
}

}  // namespace zel::sim::family2
