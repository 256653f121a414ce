#pragma once
// The records a text-command device keeps, each a list of comma-separated fields under a key,
// and their text form for a state file: one record a line, "KEY=FIELDS". Fields keep their
// double quotes, so a quoted text may hold a comma or a quote and a record reads back as it
// was written.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zel::sim {

class RecordStore {
public:
    using Fields = std::vector<std::string>;
    using Map = std::map<std::string, Fields, std::less<>>;

    // Cuts `text` at every comma outside a quoted text; always at least one field. A field
    // whose first character (blanks aside) is a double quote is a quoted text up to a quote
    // that a comma or the end follows (blanks aside), so it may hold quotes and commas.
    static Fields Split(std::string_view text);
    static std::string Join(const Fields& fields);

    Fields* Find(std::string_view key);
    const Fields* Find(std::string_view key) const;
    void Set(std::string key, Fields fields) { records_[std::move(key)] = std::move(fields); }
    // Shorthand for tests and defaults: the fields as the device would send them.
    void Set(std::string key, std::string_view fields) { Set(std::move(key), Split(fields)); }
    const Map& All() const { return records_; }

    // A comment line naming `title`, then every record in key order.
    std::string ToText(std::string_view title) const;

    // Checks one record of a state file: empty when good, else why not.
    using Check = std::function<std::string(const std::string& key, const Fields& fields)>;
    // Takes the records of a state file over the store's own. Every key must be one the store
    // already holds, with as many fields, and pass `check`; blank lines and lines beginning
    // with '#' are skipped. On failure nothing changes and the text names the line.
    std::string Update(std::string_view text, const Check& check);

private:
    Map records_;
};

}  // namespace zel::sim
