#pragma once
// The programs of other projects that tests run: srec_cat (package srecord) and lrzsz's sb and
// rb, which the set-up installs (scripts/packages). A test whose tool is missing is skipped
// where someone runs it by hand, but fails where the run demands the tools, so that a missing
// package never passes there as a skip: ZEL_REQUIRE_TEST_TOOLS=1 (set by scripts/test) or
// CI=true.
//
//     TEST(HexFiles, Something) {
//         ZEL_NEEDS_TEST_TOOLS("srec_cat");
//         ...
//     }

#include <initializer_list>
#include <string>
#include <string_view>

namespace zel::sim {

struct ToolCheck {
    bool Missing = false;   // some tool is not on PATH
    bool Required = false;  // the run demands the tools: a missing one is a failure
    std::string Message;    // names the missing tools and their packages
};

ToolCheck CheckTestTools(std::initializer_list<std::string_view> tools);

}  // namespace zel::sim

// GoogleTest: ends the test (or its SetUp) as failed or skipped when a tool is missing.
#define ZEL_NEEDS_TEST_TOOLS(...)                                                             \
    do {                                                                                      \
        const ::zel::sim::ToolCheck zelToolCheck = ::zel::sim::CheckTestTools({__VA_ARGS__}); \
        if (zelToolCheck.Missing && zelToolCheck.Required) FAIL() << zelToolCheck.Message;    \
        if (zelToolCheck.Missing) GTEST_SKIP() << zelToolCheck.Message;                       \
    } while (false)
