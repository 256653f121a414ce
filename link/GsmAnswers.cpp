#include "link/GsmAnswers.h"

#include <optional>

#include "platform/Numbers.h"

namespace zel {

namespace {

// The modem's ranges of "+CSQ:": signal 0 to 31, bit-error class 0 to 7, 99 for not known.
constexpr int kMaxRssi = 31;
constexpr int kMaxBer = 7;
constexpr int kUnknownBer = 99;

// The decimal digits at the start of `text` (a value past 9 digits keeps its first 9); none
// when it does not start with a digit.
std::optional<int> LeadingDigits(std::string_view text) {
    if (text.empty() || !IsDecimalDigit(text[0])) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < text.size() && i < 9 && IsDecimalDigit(text[i]); ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

std::string_view From(std::string_view text, std::size_t at) {
    return at < text.size() ? text.substr(at) : std::string_view();
}

}  // namespace

std::string_view LineAt(std::string_view text, std::size_t from) {
    if (from >= text.size()) return {};
    const std::size_t cr = text.find('\r', from);
    return text.substr(from, cr == std::string_view::npos ? std::string_view::npos : cr - from);
}

SignalQuality ReadSignalQuality(std::string_view line) {
    // "+CSQ: " puts the signal 6 characters after the '+'.
    SignalQuality result;
    const std::string_view rest = From(line, 6);
    const int rssi = LeadingDigits(rest).value_or(0);
    // x 3.23 in whole hundredths, so 31 gives exactly 100. Anything past the modem's range
    // (99 "not known" among them) is unknown, shown as no signal; the range is checked first,
    // so no answer can overflow the product.
    result.percent = rssi >= 0 && rssi <= kMaxRssi ? rssi * 323 / 100 : 0;
    const std::size_t comma = rest.find(',');
    if (comma != std::string_view::npos) {
        const int ber = LeadingDigits(From(rest, comma + 1)).value_or(kUnknownBer);
        result.bitErrorRate = ber >= 0 && ber <= kMaxBer ? ber : kUnknownBer;
    }
    return result;
}

OperatorState ReadOperatorState(std::string_view line) {
    constexpr std::string_view kPrefix = "+COPS: ";
    OperatorState result;
    const std::string_view rest = line.starts_with(kPrefix) ? line.substr(kPrefix.size()) : line;
    result.automatic = LeadingDigits(rest) != 1;
    const std::size_t open = rest.find('"');
    if (open == std::string_view::npos) return result;
    const std::size_t close = rest.find('"', open + 1);
    if (close != std::string_view::npos) result.name = rest.substr(open + 1, close - open - 1);
    return result;
}

int ReadNumberAfter(std::string_view line, std::string_view prefix) {
    if (!line.starts_with(prefix)) return 0;
    return LeadingDigits(line.substr(prefix.size())).value_or(0);
}

void ReadOperatorList(std::string_view answer, bool bndDialect, std::vector<std::string>& names,
                      std::vector<std::string>& codes) {
    constexpr auto npos = std::string_view::npos;
    std::size_t at = answer.find('(');
    while (at != npos) {
        const std::size_t nameQuote = answer.find(",\"", at);
        if (nameQuote == npos) return;
        const std::size_t nameStart = nameQuote + 2;
        const std::size_t nameEnd = answer.find("\",", nameStart);
        if (nameEnd == npos) return;
        const std::size_t nextQuote = answer.find(",\"", nameEnd);
        if (nextQuote == npos) return;
        std::size_t codeStart = nextQuote + 2;
        if (!bndDialect) {
            // Past the short name.
            const std::size_t shortEnd = answer.find("\",\"", nextQuote + 1);
            if (shortEnd == npos) return;
            codeStart = shortEnd + 3;
        }
        const int code = LeadingDigits(From(answer, codeStart)).value_or(0);
        if (code != 0) {
            names.emplace_back(answer.substr(nameStart, nameEnd - nameStart));
            codes.push_back(std::to_string(code));
        }
        at = answer.find('(', codeStart);
    }
}

std::string ReadBandList(std::string_view line) {
    const std::size_t open = line.find('(');
    if (open == std::string_view::npos) return {};
    const std::string_view rest = line.substr(open + 1);
    return std::string(rest.substr(0, rest.find(')')));
}

bool NmeaChecksumHolds(std::string_view sentence) {
    const std::size_t star = sentence.rfind('*');
    if (star == std::string_view::npos) return true;
    const std::size_t first = sentence.starts_with('$') ? 1 : 0;
    unsigned sum = 0;
    for (std::size_t i = first; i < star; ++i) sum ^= static_cast<unsigned char>(sentence[i]);
    if (sentence.size() < star + 3) return false;
    const int high = HexDigitValue(sentence[star + 1]);
    const int low = HexDigitValue(sentence[star + 2]);
    return high >= 0 && low >= 0 && static_cast<unsigned>(high * 16 + low) == sum;
}

}  // namespace zel
