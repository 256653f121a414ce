#pragma once
// Names for the cases of parameterised tests, so that ctest lists and reports each case by what
// it is rather than by its index or the bytes of its parameter.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace zel::test {

// A description as a test name: its words run together, each starting upper-case
// ("0 bytes in 1024" -> "0BytesIn1024"), with "_" where two numbers would meet.
inline std::string ReadableTestName(std::string_view text) {
    std::string name;
    bool startOfWord = true;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            startOfWord = true;
            continue;
        }
        if (startOfWord && !name.empty() && std::isdigit(static_cast<unsigned char>(name.back())) &&
            std::isdigit(static_cast<unsigned char>(c)))
            name += '_';
        name += startOfWord ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        startOfWord = false;
    }
    return name.empty() ? "Empty" : name;
}

// The name generator for parameters that print themselves (a PrintTo of their own).
struct PrintedName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return ReadableTestName(::testing::PrintToString(info.param));
    }
};

}  // namespace zel::test
