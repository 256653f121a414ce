// Every parameterised test names its cases through PrintedName, so that ctest lists and reports a
// failing case by what it is; and the names made from descriptions are valid test names.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sim/SourcePaths.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

namespace fs = std::filesystem;

// The name generator of the macro call whose "(" is at `open`: its fourth argument, or empty when
// it has fewer. String and character literals and comments are passed over.
std::string NameGenerator(const std::string& s, std::size_t open) {
    std::size_t commas = 0;
    std::size_t lastComma = open;
    int depth = 0;
    for (std::size_t i = open; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            for (++i; i < s.size() && s[i] != c; ++i)
                if (s[i] == '\\') ++i;
        } else if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
            if (i == std::string::npos) break;
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i);
            if (i == std::string::npos) break;
            ++i;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--depth == 0) return commas >= 3 ? s.substr(lastComma + 1, i - lastComma - 1) : "";
        } else if (c == ',' && depth == 1) {
            ++commas;
            lastComma = i;
        }
    }
    return "";
}

TEST(TestNames, EveryParameterisedTestNamesItsCasesByPrintedName) {
    const fs::path tests = fs::path(zel::sim::SourceFixturesDir()).parent_path();
    const std::string macro = "INSTANTIATE_TEST_SUITE_P(";
    std::vector<std::string> unnamed;
    int seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(tests)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::size_t at = source.find(macro); at != std::string::npos;
             at = source.find(macro, at + 1)) {
            if (at > 0 && source[at - 1] == '"') continue;  // this test's own text
            ++seen;
            // Prefix, suite, generator of values, and the name generator.
            const std::string generator = NameGenerator(source, at + macro.size() - 1);
            if (generator.find("PrintedName") == std::string::npos)
                unnamed.push_back(fs::relative(entry.path(), tests).string());
        }
    }
    EXPECT_GT(seen, 10);
    std::string list;
    for (const std::string& file : unnamed) list += "\n  " + file;
    EXPECT_TRUE(unnamed.empty()) << "parameterised tests not named by PrintedName in:" << list;
}

TEST(TestNames, DescriptionsBecomeValidNames) {
    const struct {
        const char* description;
        const char* name;
    } cases[] = {
        {"0 bytes in 1024", "0BytesIn1024"},
        {"(start 67, 0)", "Start67_0"},
        {"'C' to frame 1", "CToFrame1"},
        {"CAN CAN in one answer", "CANCANInOneAnswer"},
        {"300 bytes, 128-byte blocks", "300Bytes128ByteBlocks"},
        {"", "Empty"},
        {"--", "Empty"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadableTestName(c.description), c.name);
}

}  // namespace
}  // namespace zel::test
