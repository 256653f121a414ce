/*
 * Describes every record command in one table and checks fields against it. A command's shape says
 * how many leading fields form the key and what type each later field has. The key and value
 * checks use it, and so does the rebuilding of the store key, which CheckRecord compares with the
 * key a state file gives. DefaultRecords fills a store for a model: fixed system records, port
 * speeds, cleared records for each channel the model counts and ten average channels. It then
 * writes a few configured inputs over the cleared ones, skipping those the model lacks.
 */
#include "tests/sim/Family2Records.h"

#include <array>
#include <cctype>

namespace zel::sim::family2 {

namespace {

// FindShape searches these in order. The `values` string gives both the count and the types of the
// fields after the key, so "CHSC" holds one key field and five values.
constexpr std::array kShapes = {
    RecordShape{"SYID", KeyKind::None, "", "tt", false, false},
    RecordShape{"SYTE", KeyKind::None, "", "qt", true, false},
    RecordShape{"SYIN", KeyKind::Letter, "PQL", "t", true, true},
    RecordShape{"BURE", KeyKind::Letter, "PQRS", "t", true, false},
    RecordShape{"SYTI", KeyKind::None, "", "n", true, false},
    RecordShape{"TEIN", KeyKind::None, "", "q", true, false},
    RecordShape{"TEPR", KeyKind::Letter, "1", "q", true, false},
    RecordShape{"TENU", KeyKind::Letter, "12", "qnn", true, false},
    RecordShape{"INMO", KeyKind::None, "", "b", true, false},
    RecordShape{"INSP", KeyKind::PortPair, "", "t", true, false},
    RecordShape{"CHLO", KeyKind::InputChannel, "", "ii", true, false},
    RecordShape{"CHTY", KeyKind::InputChannel, "", "tq", true, false},
    RecordShape{"CHTE", KeyKind::InputChannel, "", "qqq", true, false},
    RecordShape{"CHIN", KeyKind::InputChannel, "", "ni", true, false},
    RecordShape{"CHCO", KeyKind::InputChannel, "", "nnnnn", true, false},
    RecordShape{"CHEX", KeyKind::InputChannel, "", "nn", true, false},
    RecordShape{"ALAC", KeyKind::InputChannel, "", "i", true, false},
    RecordShape{"CHSC", KeyKind::InputChannel, "", "nninn", true, false},
    // Written one relay letter at a time (Family2Sim), read whole.
    RecordShape{"CHRE", KeyKind::InputChannel, "", "titititi", false, false},
    RecordShape{"CHTR", KeyKind::InputChannel, "", "ttn", true, false},
    RecordShape{"OULO", KeyKind::OutputChannel, "", "ii", true, false},
    RecordShape{"OUTY", KeyKind::OutputChannel, "", "t", true, false},
    RecordShape{"CHAV", KeyKind::Average, "", "tt", true, false},
    RecordShape{"ACVA", KeyKind::InputChannel, "", "nt", false, false},
    // Set and checked only through its own commands (Family2Sim), never read.
    RecordShape{"PAMA", KeyKind::None, "", "q", false, false},
};

bool AllDigits(std::string_view text) {
    // An empty text is not a whole number, which also makes a lone sign or a bare dot fail in
    // IsNumber.
    if (text.empty()) return false;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool IsNumber(std::string_view text) {
    // One leading sign is allowed, then digits with at most one dot: "-.5" and "5." pass, "."
    // fails, and "1.2.3" fails because "2.3" is not all digits.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    const auto dot = text.find('.');
    if (dot == std::string_view::npos) return AllDigits(text);
    const auto whole = text.substr(0, dot);
    const auto fraction = text.substr(dot + 1);
    if (whole.empty() && fraction.empty()) return false;
    return (whole.empty() || AllDigits(whole)) && (fraction.empty() || AllDigits(fraction));
}

bool IsQuoted(std::string_view text) {
    // Needs two characters, so a lone double quote is not a quoted text.
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// A channel number: digits without a leading zero.
bool IsChannelNumber(std::string_view text) { return AllDigits(text) && text.front() != '0'; }

}  // namespace

bool HasType(char type, std::string_view value) {
    switch (type) {
        case 'q':
            return IsQuoted(value);
        case 'n':
            return IsNumber(value);
        case 'i':
            return AllDigits(value);
        case 'b':
            return value == "0" || value == "1";
        // Type 't', and any letter not listed, accepts every value.
        default:
            return true;
    }
}

bool IsInputKind(char kind) {
    return std::string_view("ACDEP").find(kind) != std::string_view::npos;
}

const RecordShape* FindShape(std::string_view command) {
    for (const auto& shape : kShapes) {
        if (shape.command == command) return &shape;
    }
    return nullptr;
}

// Port pairs and average channels take two key fields ("INSP 6,2", "CHAV 40,7"), letters and
// channels one, keyless records none.
std::size_t KeyParts(const RecordShape& shape) {
    switch (shape.key) {
        case KeyKind::None:
            return 0;
        case KeyKind::PortPair:
        case KeyKind::Average:
            return 2;
        default:
            return 1;
    }
}

std::string CheckKey(const RecordShape& shape, const RecordStore::Fields& fields) {
    const std::size_t parts = KeyParts(shape);
    // The count is checked first so that the switch below may index the key fields.
    if (fields.size() < parts) return std::string(shape.command) + " without its key";
    const std::string key = parts == 0 ? std::string() : fields[0];
    bool good = true;
    switch (shape.key) {
        case KeyKind::None:
            break;
        case KeyKind::Letter:
            good = key.size() == 1 && shape.keyLetters.find(key[0]) != std::string_view::npos;
            break;
        case KeyKind::InputChannel:
            // No leading zero: "A1" and "C12" pass, while "A01", "A0" and "X1" fail.
            good = key.size() >= 2 && IsInputKind(key[0]) && IsChannelNumber(key.substr(1));
            break;
        case KeyKind::OutputChannel:
            good = key.size() >= 2 && key[0] == 'B' && IsChannelNumber(key.substr(1));
            break;
        case KeyKind::PortPair:
            // Only digits are needed, so "06,2" passes here but then names a record the store does
            // not hold.
            good = AllDigits(fields[0]) && AllDigits(fields[1]);
            break;
        case KeyKind::Average:
            // Only "40" to "49" followed by "7" pass.
            good = fields[0].size() == 2 && fields[0][0] == '4' && AllDigits(fields[0]) &&
                   fields[1] == "7";
            break;
    }
    if (good) return {};
    // The message repeats only the key fields, never the values after them.
    return std::string(shape.command) + " with a malformed key \"" +
           RecordStore::Join(RecordStore::Fields(fields.begin(), fields.begin() + parts)) + "\"";
}

std::string CheckValues(const RecordShape& shape, const RecordStore::Fields& fields) {
    const std::size_t parts = KeyParts(shape);
    // The count must match exactly, key included: "CHLO A1" needs three fields.
    if (fields.size() != parts + shape.values.size()) {
        return std::string(shape.command) + " with " + std::to_string(fields.size()) +
               " fields instead of " + std::to_string(parts + shape.values.size());
    }
    for (std::size_t i = 0; i < shape.values.size(); ++i) {
        if (!HasType(shape.values[i], fields[parts + i])) {
            // The field number counts from 0 with the key included, so it is the field's place in
            // the record.
            return std::string(shape.command) + " field " + std::to_string(parts + i) +
                   " malformed: \"" + fields[parts + i] + "\"";
        }
    }
    return {};
}

std::string KeyOf(const RecordShape& shape, const RecordStore::Fields& fields) {
    const std::size_t parts = KeyParts(shape);
    std::string key(shape.command);
    if (parts == 0) return key;
    // For example, "INSP" with fields 6, 2 and 19200 gives "INSP 6,2", the key DefaultRecords
    // stores it under.
    return key + " " +
           RecordStore::Join(RecordStore::Fields(fields.begin(), fields.begin() + parts));
}

std::string CheckRecord(const std::string& key, const RecordStore::Fields& fields) {
    // A key without a blank is taken whole as the command.
    const RecordShape* shape = FindShape(key.substr(0, key.find(' ')));
    if (!shape) return "no such record \"" + key + "\"";
    if (std::string why = CheckKey(*shape, fields); !why.empty()) return why;
    // Catches a state file record whose fields name a different record than its key, such as "CHLO
    // A1" holding fields for A2.
    if (KeyOf(*shape, fields) != key) return "the fields of \"" + key + "\" name another record";
    return CheckValues(*shape, fields);
}

namespace {

// A channel that measures nothing: terminal 0, no texts, no alarm, no links.
void AddClearedInput(RecordStore& store, const std::string& code) {
    // Sets every record an input channel has. The "P" kind has no "CHTY" record, here and in
    // SetInputChannel.
    store.Set("CHLO " + code, code + ",0,0");
    if (code[0] != 'P') store.Set("CHTY " + code, code + ",0,\" \"");
    store.Set("CHTE " + code, code + ",\"\",\"\",\"\"");
    store.Set("CHIN " + code, code + ",0,60");
    store.Set("CHCO " + code, code + ",0,1,0,1,0");
    store.Set("CHEX " + code, code + ",0,0");
    store.Set("ALAC " + code, code + ",0");
    store.Set("CHSC " + code, code + ",1,0,0,-99999,99999");
    store.Set("CHRE " + code, code + ",P,0,Q,0,R,0,S,0");
    store.Set("CHTR " + code, code + ",\" \",S,0");
    store.Set("ACVA " + code, code + ",0,0");
}

// One configured input of DefaultRecords; each text is spliced in after the channel code.
struct ConfiguredInput {
    const char* code;
    const char* terminal;  // the two "CHLO" parts
    const char* type;      // "CHTY" field 1
    const char* tag;
    const char* unit;
    const char* warmUp;  // "CHIN" field 1
    const char* scale;   // "CHSC" fields 1 to 5
    const char* value;   // "ACVA" value and status
};

// Written to "CHCO" of the configured "A" and "E" inputs in place of the cleared "0,1,0,1,0".
constexpr const char* kCoefficients = "0.000000,1.000000,0.000000,1.000000,0.000000";

}  // namespace

void SetInputChannel(RecordStore& store, const std::string& code, const std::string& terminal,
                     const std::string& type, const std::string& tag, const std::string& unit) {
    // Only these four records change, so callers set timing, scale and coefficients themselves, as
    // DefaultRecords does.
    store.Set("CHLO " + code, code + "," + terminal);
    if (code[0] != 'P') store.Set("CHTY " + code, code + "," + type + ",\" \"");
    store.Set("CHTE " + code, code + ",\"" + tag + "\",\"" + unit + "\",\"\"");
    store.Set("CHEX " + code, code + ",0.000000,100.000000");
}

RecordStore DefaultRecords(const Family2Model& model) {
    RecordStore store;
    // The shape of "SYID" is not writable, so these two fields only change through a loaded state.
    store.Set("SYID", RecordStore::Fields{model.key, "Sw.ver. " + model.version});
    store.Set("SYTE", "\"Simulated station\",12");
    for (const char* letter : {"P", "Q", "L"})
        store.Set(std::string("SYIN ") + letter, std::string(letter) + ",0");
    for (const char* letter : {"P", "Q", "R", "S"}) {
        store.Set(std::string("BURE ") + letter, std::string(letter) + ",0");
    }
    store.Set("SYTI", "30");
    store.Set("TEIN", "\"\"");
    store.Set("TEPR 1", "1,\"\"");
    store.Set("TENU 1", "1,\"\",2,4");
    store.Set("TENU 2", "2,\"\",0,4");
    store.Set("INMO", "1");
    // The password keeps its double quotes, and Family2Sim compares an "ENSY" argument with it
    // quotes included.
    store.Set(std::string(kPasswordKey), RecordStore::Fields{"\"" + model.password + "\""});
    for (int port = 1; port <= 9; ++port) {
        for (int line = 1; line <= 2; ++line) {
            const std::string pair = std::to_string(port) + "," + std::to_string(line);
            store.Set("INSP " + pair, pair + ",9600");
        }
    }
    // Channel records follow the model's counts: "B" gets output records, input kinds get cleared
    // inputs, and any other kind gets none.
    for (const auto& [kind, count] : model.channels) {
        for (int n = 1; n <= count; ++n) {
            const std::string code = kind + std::to_string(n);
            if (kind == 'B') {
                store.Set("OULO " + code, code + ",0,0");
                store.Set("OUTY " + code, code + ",0");
            } else if (IsInputKind(kind)) {
                AddClearedInput(store, code);
            }
        }
    }
    // All ten average channels, 40 to 49, exist switched off; 40 is switched on below.
    for (int channel = 40; channel <= 49; ++channel) {
        const std::string key = std::to_string(channel) + ",7";
        store.Set("CHAV " + key, key + ",0,1");
    }

    // A few configured channels: an analog input on terminal 13 and one on 105, two serial
    // values sharing port 6 line 2, a digital, a counter-like "E" and a "P" input, one
    // output channel and one average channel; the first analog input goes out over the
    // modem.
    // Their records hold what the program writes back after reading them.
    const ConfiguredInput inputs[] = {
        {"A1", "1,3", "0", "Level", "m", "0.000000", "1.000000,0.000000,0,-99999,99999", "1.25,0"},
        {"A2", "1,05", "0", "Pressure", "bar", "0.000000", "1.000000,0.000000,0,-99999,99999",
         "2.5,0"},
        {"C1", "6,12", "2", "Wind", "m/s", "0.000000", "1,0,0,-99999,99999", "4.75,0"},
        {"C2", "6,13", "2", "Gust", "m/s", "0.000000", "1,0,0,-99999,99999", "7.5,0"},
        {"D1", "2,1", "0", "Door", "", "0", "1,0,0,-0.01,1.01", "1,0"},
        {"E1", "1,7", "1", "Flow", "l/s", "0", "1,0,0,-99999,99999", "12.5,3"},
        {"P1", "3,1", "", "Rain", "mm", "0", "1,0,0,-99999,99999", "0.2,0"},
    };
    for (const auto& in : inputs) {
        const std::string code = in.code;
        // A model with fewer channels of a kind has no "CHLO" for the missing ones, so a model
        // with one "C" channel keeps only C1 configured.
        if (!store.Find("CHLO " + code)) continue;  // a model without that channel
        SetInputChannel(store, code, in.terminal, in.type, in.tag, in.unit);
        store.Set("CHIN " + code, code + "," + in.warmUp + ",60");
        store.Set("CHSC " + code, code + "," + in.scale);
        if (code[0] == 'A' || code[0] == 'E') store.Set("CHCO " + code, code + "," + kCoefficients);
        store.Set("ACVA " + code, code + "," + in.value);
    }
    // The modem is on: it sends the level every hour.
    if (store.Find("CHTR A1")) store.Set("CHTR A1", "A1, ,S,60");
    // B1 is configured only when the model has it. "CHAV 40,7" below needs no such check, as the
    // loop above always creates it.
    if (store.Find("OULO B1")) {
        store.Set("OULO B1", "B1,1,3");
        store.Set("OUTY B1", "B1,1");
    }
    store.Set("CHAV 40,7", "40,7,1,60");
    return store;
}

}  // namespace zel::sim::family2
