/*
 * Scans C++ sources for message keys in two passes over token lists made by a small lexer. The
 * first pass looks at every '(' whose callee is a named function, constructor or named lambda. For
 * each parameter there declared with a key name, it records a Slot holding the parameter's
 * position and the argument counts that reach it. Named lambdas go to a table for their own file,
 * and everything else to one shared table. The second pass collects key-shaped literals in values
 * given to key-named variables or fields. At each call of a known name, it takes the argument at
 * each matching slot as a key or reports it. Both passes visit calls and declarations alike, so
 * the second skips arguments that themselves declare a key.
 */
#include "tests/model/MessageKeyScan.h"

#include <cctype>
#include <cstddef>
#include <optional>

namespace zel::test {

namespace {

enum class Kind { Identifier, String, Other };

struct Token {
    Kind kind = Kind::Other;
    std::string text;  // a string literal's content, without quotes or prefix
    int line = 0;
};

bool IsIdentifierStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool IsIdentifierChar(char c) {
    return IsIdentifierStart(c) || std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// C++ source as tokens: comments dropped, string literals (raw ones too) kept with their
// content, character literals and numbers kept as other tokens.
std::vector<Token> Tokenise(const std::string& s) {
    std::vector<Token> tokens;
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto add = [&](Kind kind, std::string text, int at) {
        tokens.push_back({kind, std::move(text), at});
    };
    // A quoted literal from the opening quote at `i`; returns its content.
    auto quoted = [&](char quote) {
        // A backslash takes the next character as it stands, so an escaped quote does not end the
        // literal. A literal cut by a newline or by the end of the text ends there, and the
        // closing quote is consumed only if present.
        std::string content;
        ++i;
        while (i < n && s[i] != quote && s[i] != '\n') {
            if (s[i] == '\\' && i + 1 < n) {
                content += s[i + 1];
                i += 2;
                continue;
            }
            content += s[i++];
        }
        if (i < n && s[i] == quote) ++i;
        return content;
    };
    while (i < n) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
        } else if (s.compare(i, 2, "//") == 0) {
            while (i < n && s[i] != '\n') ++i;
        } else if (s.compare(i, 2, "/*") == 0) {
            // Newlines inside the comment still advance the line count; an unclosed comment runs
            // to the end of the text.
            const std::size_t end = s.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? n : end + 2;
            for (std::size_t k = i; k < stop; ++k) line += s[k] == '\n' ? 1 : 0;
            i = stop;
        } else if (IsIdentifierStart(c)) {
            const std::size_t start = i;
            while (i < n && IsIdentifierChar(s[i])) ++i;
            std::string word = s.substr(start, i - start);
            // Encoding prefixes make the following literal a prefixed one, and raw prefixes make
            // it a raw string. Without a quote right after it, the word is an ordinary identifier.
            const bool prefix = word == "u8" || word == "u" || word == "U" || word == "L";
            const bool raw =
                word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR";
            if (raw && i < n && s[i] == '"') {
                // The delimiter is whatever lies between the quote and '(': for R"x(RAW_KEY)x" it
                // is x, the closing is )x" and the content is RAW_KEY. With no '(' anywhere after
                // the quote, tokenising of this text stops.
                const std::size_t open = s.find('(', i);
                if (open == std::string::npos) break;
                const std::string close = ")" + s.substr(i + 1, open - i - 1) + "\"";
                const std::size_t end = s.find(close, open);
                const std::size_t stop = end == std::string::npos ? n : end;
                const int at = line;
                // The token gets the line where the literal opens, while the count moves past the
                // newlines inside it.
                for (std::size_t k = i; k < stop; ++k) line += s[k] == '\n' ? 1 : 0;
                add(Kind::String, s.substr(open + 1, stop - open - 1), at);
                i = end == std::string::npos ? n : end + close.size();
            } else if (prefix && i < n && (s[i] == '"' || s[i] == '\'')) {
                const char quote = s[i];
                std::string content = quoted(quote);
                add(quote == '"' ? Kind::String : Kind::Other, std::move(content), line);
            } else {
                add(Kind::Identifier, std::move(word), line);
            }
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            // A number runs over digits, letters, '.', the digit separator ' and a sign right
            // after an exponent letter, so 1.5e-3 and 1'000 are single tokens.
            const std::size_t start = i;
            while (i < n &&
                   (IsIdentifierChar(s[i]) || s[i] == '.' || s[i] == '\'' ||
                    ((s[i] == '+' || s[i] == '-') &&
                     (s[i - 1] == 'e' || s[i - 1] == 'E' || s[i - 1] == 'p' || s[i - 1] == 'P'))))
                ++i;
            add(Kind::Other, s.substr(start, i - start), line);
        } else if (c == '"') {
            std::string content = quoted('"');
            add(Kind::String, std::move(content), line);
        } else if (c == '\'') {
            add(Kind::Other, quoted('\''), line);
        } else {
            // Two-character operators are kept whole, so "::", "&&" and "==" are not mistaken for
            // a single ':', '&' or '=' in the checks below. Any other character is a token of its
            // own.
            static const char* const kPairs[] = {"::", "->", "==", "!=", "<=", ">=", "&&",
                                                 "||", "+=", "-=", "*=", "/=", "|=", "&="};
            std::string punct(1, c);
            for (const char* pair : kPairs)
                if (s.compare(i, 2, pair) == 0) punct = pair;
            i += punct.size();
            add(Kind::Other, std::move(punct), line);
        }
    }
    return tokens;
}

// Only Other tokens match, so a string literal "(" or "," never counts as punctuation.
bool Is(const Token& token, const char* text) {
    return token.kind == Kind::Other && token.text == text;
}
bool IsOpen(const Token& t) { return Is(t, "(") || Is(t, "[") || Is(t, "{"); }
bool IsClose(const Token& t) { return Is(t, ")") || Is(t, "]") || Is(t, "}"); }

// The index of the bracket that closes the one at `open`; tokens.size() when there is none.
std::size_t Matching(const std::vector<Token>& tokens, std::size_t open) {
    // All three kinds of bracket share one depth. The bracket at open brings it to 1, and the
    // first return to 0 is its match.
    int depth = 0;
    for (std::size_t k = open; k < tokens.size(); ++k) {
        if (IsOpen(tokens[k])) ++depth;
        if (IsClose(tokens[k]) && --depth == 0) return k;
    }
    return tokens.size();
}

// The index of the bracket that opens the one closing at `close`.
std::optional<std::size_t> MatchingBack(const std::vector<Token>& tokens, std::size_t close) {
    // Walks back from close itself. The k-- > 0 form tests before decrementing, so index 0 is
    // visited without unsigned wrap-around.
    int depth = 0;
    for (std::size_t k = close + 1; k-- > 0;) {
        if (IsClose(tokens[k])) ++depth;
        if (IsOpen(tokens[k]) && --depth == 0) return k;
    }
    return std::nullopt;
}

struct Range {
    std::size_t begin, end;  // tokens [begin, end)
};

// The arguments (or parameters) between the brackets at `open` and `close`.
std::vector<Range> Split(const std::vector<Token>& tokens, std::size_t open, std::size_t close) {
    // Commas split only at the depth of the brackets themselves, so "(a, f(b, c))" gives two
    // ranges. Empty brackets give none.
    std::vector<Range> items;
    if (close == open + 1) return items;
    std::size_t start = open + 1;
    int depth = 0;
    for (std::size_t k = open + 1; k < close; ++k) {
        if (IsOpen(tokens[k])) ++depth;
        if (IsClose(tokens[k])) --depth;
        if (depth == 0 && Is(tokens[k], ",")) {
            items.push_back({start, k});
            start = k + 1;
        }
    }
    items.push_back({start, close});
    return items;
}

const std::set<std::string>& Keywords() {
    static const std::set<std::string> words = {
        "if",    "for",       "while",    "switch",        "return",  "sizeof",       "decltype",
        "catch", "alignof",   "noexcept", "static_assert", "void",    "operator",     "alignas",
        "throw", "co_return", "requires", "typeid",        "defined", "__attribute__"};
    return words;
}

// Whether a parameter (up to its default value) declares a key: a type, then a key name.
bool DeclaresKey(const std::vector<Token>& tokens, Range item) {
    // A default value is cut off first. Then "const char* failKey" declares a key (first const,
    // '*' before the name failKey), and so does "std::string_view key". An argument "key" is a
    // single token and "entry.captionKey" has '.' before its name, so neither declares one.
    std::size_t end = item.end;
    for (std::size_t k = item.begin; k < item.end; ++k) {
        if (Is(tokens[k], "=")) {
            end = k;
            break;
        }
    }
    if (end < item.begin + 2) return false;
    const Token& first = tokens[item.begin];
    const Token& name = tokens[end - 1];
    const Token& before = tokens[end - 2];
    return first.kind == Kind::Identifier && name.kind == Kind::Identifier &&
           IsKeyName(name.text) &&
           (before.kind == Kind::Identifier || Is(before, "*") || Is(before, "&") ||
            Is(before, "&&") || Is(before, ">"));
}

std::size_t Defaults(const std::vector<Token>& tokens, Range item) {
    for (std::size_t k = item.begin; k < item.end; ++k)
        if (Is(tokens[k], "=")) return 1;
    return 0;
}

// A place where a callee takes a key.
struct Slot {
    // minArgs leaves out defaulted parameters and maxArgs counts them all: for Fail(bool& Ok,
    // const char* failKey, int code = 0) the slot is index 1, taking 2 to 3 arguments.
    std::size_t index;
    std::size_t minArgs;
    std::size_t maxArgs;
    // Ordering over all three fields lets a set keep one slot per distinct overload shape.
    bool operator<(const Slot& other) const {
        return std::tie(index, minArgs, maxArgs) <
               std::tie(other.index, other.minArgs, other.maxArgs);
    }
};
using Slots = std::map<std::string, std::set<Slot>>;

// The name of what the bracket at `open` calls or declares: a function, a constructor or a
// lambda given a name ("auto fail = [&](...)"); `local` for the lambda. Empty for anything
// else (control statements, function types of the standard library, casts).
std::string CalleeAt(const std::vector<Token>& tokens, std::size_t open, bool& local) {
    local = false;
    if (open == 0) return {};
    const Token& before = tokens[open - 1];
    // An identifier before '(' is the callee unless it is a keyword or a name qualified by std::.
    // This skips std::string("...") and the std::string( inside std::function<std::string(...)>.
    if (before.kind == Kind::Identifier) {
        if (Keywords().count(before.text) != 0) return {};
        if (open >= 3 && Is(tokens[open - 2], "::") && tokens[open - 3].text == "std") return {};
        return before.text;
    }
    // For "auto fail = [&](...)" the '(' follows ']', and the matching '[' is preceded by '=' and
    // the name fail.
    if (Is(before, "]")) {
        const std::optional<std::size_t> capture = MatchingBack(tokens, open - 1);
        if (capture && *capture >= 2 && Is(tokens[*capture - 1], "=") &&
            tokens[*capture - 2].kind == Kind::Identifier) {
            local = true;
            return tokens[*capture - 2].text;
        }
    }
    return {};
}

std::string Where(const std::string& path, int line) { return path + ":" + std::to_string(line); }

}  // namespace

bool IsKeyName(const std::string& identifier) {
    // The tail must be shorter than the identifier, so "Key" needs its own check and "_key" alone
    // does not match. The endings are case-sensitive, so "monkey" fails.
    auto endsWith = [&](const std::string& tail) {
        return identifier.size() > tail.size() &&
               identifier.compare(identifier.size() - tail.size(), tail.size(), tail) == 0;
    };
    return identifier == "key" || identifier == "Key" || endsWith("Key") || endsWith("_key");
}

bool HasKeyShape(const std::string& literal) {
    // "A" fails for its length, and "_A" and "2ND" fail for their first character. Every later
    // character must be an upper-case letter, a digit or an underscore.
    if (literal.size() < 2 || std::isupper(static_cast<unsigned char>(literal[0])) == 0)
        return false;
    for (const char c : literal) {
        if (std::isupper(static_cast<unsigned char>(c)) == 0 &&
            std::isdigit(static_cast<unsigned char>(c)) == 0 && c != '_')
            return false;
    }
    return true;
}

KeyScanResult ScanMessageKeys(const std::vector<KeyScanFile>& files) {
    std::vector<std::vector<Token>> tokenised;
    // All files are tokenised before either pass, since a slot learned in one file applies to
    // calls in every file.
    for (const KeyScanFile& file : files) tokenised.push_back(Tokenise(file.text));

    // Where keys are taken: functions everywhere, named lambdas in their own file.
    Slots global;
    std::vector<Slots> local(files.size());
    for (std::size_t f = 0; f < files.size(); ++f) {
        const std::vector<Token>& tokens = tokenised[f];
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            if (!Is(tokens[k], "(")) continue;
            bool isLocal = false;
            const std::string name = CalleeAt(tokens, k, isLocal);
            if (name.empty()) continue;
            // An unclosed bracket makes Matching return the end of the list, so the split runs to
            // the last token.
            const std::vector<Range> params = Split(tokens, k, Matching(tokens, k));
            std::size_t defaults = 0;
            for (const Range& p : params) defaults += Defaults(tokens, p);
            for (std::size_t index = 0; index < params.size(); ++index) {
                if (!DeclaresKey(tokens, params[index])) continue;
                const Slot slot{index, params.size() - defaults, params.size()};
                (isLocal ? local[f] : global)[name].insert(slot);
            }
        }
    }

    KeyScanResult result;
    // Only key-shaped string literals count here, and emplace keeps the first place found for a
    // key.
    auto found = [&](const Token& literal, const std::string& path) {
        if (literal.kind == Kind::String && HasKeyShape(literal.text))
            result.keys.emplace(literal.text, Where(path, literal.line));
    };
    for (std::size_t f = 0; f < files.size(); ++f) {
        const std::vector<Token>& tokens = tokenised[f];
        const std::string& path = files[f].path;
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            // A value given to a variable or field named as a key.
            if (tokens[k].kind == Kind::Identifier && IsKeyName(tokens[k].text) &&
                k + 1 < tokens.size() && (Is(tokens[k + 1], "=") || Is(tokens[k + 1], "{"))) {
                // For result.ErrorKey = "SIXTH"; the value runs to the ';'. For .labelKey =
                // "SEVENTH", .id = "NOT_A_KEY" it runs to the first top-level ',', so NOT_A_KEY is
                // not taken. A key name followed by '{' takes everything inside the braces.
                const bool braced = Is(tokens[k + 1], "{");
                const std::size_t stop = braced ? Matching(tokens, k + 1) : tokens.size();
                int depth = 0;
                for (std::size_t v = k + 2; v < stop; ++v) {
                    if (IsOpen(tokens[v])) ++depth;
                    // A closer below the value's own depth ends it, such as the ')' or '}' around
                    // an argument or initialiser list.
                    if (IsClose(tokens[v]) && --depth < 0) break;
                    if (!braced && depth == 0 && (Is(tokens[v], ";") || Is(tokens[v], ","))) break;
                    found(tokens[v], path);
                }
            }
            // An argument at a key place.
            if (!Is(tokens[k], "(")) continue;
            bool isLocal = false;
            const std::string name = CalleeAt(tokens, k, isLocal);
            if (name.empty()) continue;
            std::set<Slot> slots;
            // Only this file's lambdas join the shared names, so a fail(...) in another file finds
            // no slot.
            for (const Slots* table : {&global, &local[f]}) {
                if (auto it = table->find(name); it != table->end())
                    slots.insert(it->second.begin(), it->second.end());
            }
            if (slots.empty()) continue;
            const std::vector<Range> args = Split(tokens, k, Matching(tokens, k));
            // Slots are matched by argument count, so in.Text(4, 5) does not meet Text(key), whose
            // slot takes exactly one argument.
            for (const Slot& slot : slots) {
                // A call that leaves the key to its default hands nothing over.
                if (args.size() < slot.minArgs || args.size() > slot.maxArgs ||
                    slot.index >= args.size())
                    continue;
                const Range arg = args[slot.index];
                // A declaration of the same function looks like a call, and its key parameter is
                // not a key.
                if (DeclaresKey(tokens, arg)) continue;
                // A literal alone is a key whatever its shape; within an expression only what
                // looks like one is (the rest is the text around it).
                if (arg.end == arg.begin + 1 && tokens[arg.begin].kind == Kind::String) {
                    result.keys.emplace(tokens[arg.begin].text,
                                        Where(path, tokens[arg.begin].line));
                    continue;
                }
                // In an expression, std::string("PREFIX_") + name yields PREFIX_. Otherwise the
                // last identifier decides: entry.captionKey passes on captionKey, while caption is
                // reported.
                bool literal = false;
                const Token* last = nullptr;
                for (std::size_t a = arg.begin; a < arg.end; ++a) {
                    if (tokens[a].kind == Kind::String && HasKeyShape(tokens[a].text)) {
                        found(tokens[a], path);
                        literal = true;
                    }
                    if (tokens[a].kind == Kind::Identifier) last = &tokens[a];
                }
                if (!literal && (last == nullptr || !IsKeyName(last->text))) {
                    // The report gives the line of the '(' and a 1-based argument number, for
                    // example "a.cpp:4: Bracketed(...) argument 1".
                    result.unnamed.push_back(Where(path, tokens[k].line) + ": " + name +
                                             "(...) argument " + std::to_string(slot.index + 1));
                }
            }
        }
    }
    return result;
}

}  // namespace zel::test
