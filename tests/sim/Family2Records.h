#pragma once
// The records of a ZEL-717 / ZEL-8140 device: which commands reach a record, how the argument
// names it, the fields it holds, and what a device fresh from the factory holds. A record is
// kept under its read line ("SYTE", "CHLO A1", "INSP 6,2") with all its fields, key fields
// included: a read is answered with them all, and a write sends them all and is answered with
// the record as it then stands.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "tests/sim/RecordStore.h"

namespace zel::sim {

struct Family2Model {
    std::string key = "ZEL717";
    std::string version = "1.5";  // "SYID" answers "Sw.ver. " and this
    std::string prompt = "ZEL717>";
    std::string password = "1234";  // kept between double quotes in the record "PAMA"
    std::string loginAnswer = "3";  // what "ENSY" answers to the right password
    std::string kinds = "ABCDEP";   // the six inventory pairs, in order
    std::map<char, int> channels = {{'A', 8}, {'B', 4}, {'C', 4}, {'D', 4}, {'E', 4}, {'P', 2}};
};

namespace family2 {

enum class KeyKind {
    None,
    Letter,         // one character out of RecordShape::keyLetters
    InputChannel,   // "A", "C", "D", "E" or "P" and a channel number
    OutputChannel,  // "B" and a channel number
    PortPair,       // two whole numbers: port and line
    Average,        // an average channel 40 to 49, then "7"
};

struct RecordShape {
    std::string_view command;
    KeyKind key;
    std::string_view keyLetters;
    // One type per field after the key: 'q' text between double quotes, 'n' decimal number,
    // 'i' whole number, 'b' "0" or "1", 't' any text.
    std::string_view values;
    bool writable;  // by sending the whole record
    bool readAll;   // read without argument: every record of the command, in key-letter order
};

// Null for a command that reaches no stored record.
const RecordShape* FindShape(std::string_view command);
std::size_t KeyParts(const RecordShape& shape);
// Empty when the first KeyParts(shape) fields name a record of the shape; else why not.
std::string CheckKey(const RecordShape& shape, const RecordStore::Fields& fields);
// Empty when the fields after the key have the shape's types; else why not.
std::string CheckValues(const RecordShape& shape, const RecordStore::Fields& fields);
// The store key of a record: the command, and a blank and the key fields when there are any.
std::string KeyOf(const RecordShape& shape, const RecordStore::Fields& fields);
// A record of a state file: known command, its key, and values of the right types.
std::string CheckRecord(const std::string& key, const RecordStore::Fields& fields);

bool IsInputKind(char kind);
// Whether `value` is of a field type of RecordShape::values.
bool HasType(char type, std::string_view value);
// "PAMA": the device password.
inline constexpr std::string_view kPasswordKey = "PAMA";

// Configures input channel `code` (an existing one): "CHLO" parts ("6,12"), "CHTY" type field
// (none for "P"), tag and unit, boundaries 0 and 100; its other records keep what they hold.
void SetInputChannel(RecordStore& store, const std::string& code, const std::string& terminal,
                     const std::string& type, const std::string& tag, const std::string& unit);

// A device as delivered: a handful of configured channels, every other one cleared.
RecordStore DefaultRecords(const Family2Model& model);

}  // namespace family2
}  // namespace zel::sim
