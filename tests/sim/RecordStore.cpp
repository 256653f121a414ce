#include "tests/sim/RecordStore.h"

namespace zel::sim {

namespace {

bool IsSeparatingBlank(char c) { return c == ' ' || c == '\t'; }

// Where the field that begins at `from` ends: at the next comma, or, for a quoted text (a
// double quote first, blanks aside), at the first comma after a quote that only blanks
// separate from it. A device prints a text it holds between two quotes whatever the text
// holds, so a quote inside a text is the text's own.
std::size_t FieldEnd(std::string_view text, std::size_t from) {
    std::size_t at = from;
    while (at < text.size() && IsSeparatingBlank(text[at])) ++at;
    if (at == text.size() || text[at] != '"') return text.find(',', from);
    for (std::size_t quote = text.find('"', at + 1); quote != std::string_view::npos;
         quote = text.find('"', quote + 1)) {
        std::size_t next = quote + 1;
        while (next < text.size() && IsSeparatingBlank(text[next])) ++next;
        if (next == text.size()) return std::string_view::npos;
        if (text[next] == ',') return next;
    }
    // A quote never closed: the rest is the field.
    return std::string_view::npos;
}

}  // namespace

RecordStore::Fields RecordStore::Split(std::string_view text) {
    Fields fields;
    for (std::size_t from = 0;;) {
        const std::size_t end = FieldEnd(text, from);
        fields.emplace_back(text.substr(from, end == std::string_view::npos ? end : end - from));
        if (end == std::string_view::npos) return fields;
        from = end + 1;
    }
}

std::string RecordStore::Join(const Fields& fields) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) text += ',';
        text += fields[i];
    }
    return text;
}

RecordStore::Fields* RecordStore::Find(std::string_view key) {
    const auto it = records_.find(key);
    return it == records_.end() ? nullptr : &it->second;
}

const RecordStore::Fields* RecordStore::Find(std::string_view key) const {
    const auto it = records_.find(key);
    return it == records_.end() ? nullptr : &it->second;
}

std::string RecordStore::ToText(std::string_view title) const {
    std::string text = "# ";
    text.append(title);
    text += ": one record a line, KEY=FIELDS\n";
    for (const auto& [key, fields] : records_) text += key + "=" + Join(fields) + "\n";
    return text;
}

std::string RecordStore::Update(std::string_view text, const Check& check) {
    Map updated = records_;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        for (const char c : line) {
            if (static_cast<unsigned char>(c) < 0x20) return where + "control character";
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) return where + "no '=' between record and fields";
        const std::string key(line.substr(0, equals));
        const auto it = updated.find(key);
        if (it == updated.end()) return where + "the device keeps no record \"" + key + "\"";
        Fields fields = Split(line.substr(equals + 1));
        if (fields.size() != it->second.size()) {
            return where + "\"" + key + "\" has " + std::to_string(fields.size()) +
                   " fields, the device keeps " + std::to_string(it->second.size());
        }
        if (check) {
            if (const std::string why = check(key, fields); !why.empty()) return where + why;
        }
        it->second = std::move(fields);
    }
    records_ = std::move(updated);
    return {};
}

}  // namespace zel::sim
