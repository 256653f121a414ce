#pragma once
// Finds the message keys that C++ sources hand to the language lookup, so a test can hold the
// shipped language file to them.
//
// Keys reach zel::Text through many wrappers (validation helpers, link results, labels), so
// the scan does not list call names. It learns them from the sources: a function, constructor
// or named lambda with a parameter named "key", "...Key" or "..._key" takes a key in that
// place, and a variable or field so named holds one. Then:
//   - a string literal that is such an argument is a key, and so is every upper-case literal
//     ("RANGE", "OPEN_COM_FAILED") inside an expression there or inside the value given to
//     such a variable or field;
//   - every call that hands a key over (the argument at a key place) passes a key literal or
//     something named as a key; anything else is reported, because the keys it carries could
//     not be found. Tables of keys therefore name their key field (".labelKey = "X"").
// Named lambdas are known in their own file only; functions everywhere, matched by their
// number of arguments, so unrelated overloads (an image reader's Text(offset, width)) stay
// apart.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zel::test {

struct KeyScanFile {
    std::string path;  // shown in reports
    std::string text;
};

struct KeyScanResult {
    // Each key with the first place it was found ("file:line").
    std::map<std::string, std::string> keys;
    // Calls that hand over something that is neither a key literal nor named as a key.
    std::vector<std::string> unnamed;
};

KeyScanResult ScanMessageKeys(const std::vector<KeyScanFile>& files);

// Whether an identifier names a key: "key", "...Key" or "..._key".
bool IsKeyName(const std::string& identifier);
// Whether a literal has the shape of a message key: an upper-case letter, then upper-case
// letters, digits and underscores.
bool HasKeyShape(const std::string& literal);

}  // namespace zel::test
