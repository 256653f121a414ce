/*
 * Looks up each tool with LrzszProcess::Find and builds one message naming every missing tool with
 * its Debian package. It also tells whether the environment demands the tools.
 */
#include "tests/sim/TestTools.h"

#include <cstdlib>

#include "tests/sim/LrzszProcess.h"

namespace zel::sim {

namespace {

bool EnvironmentSays(const char* name, std::string_view value) {
    const char* set = std::getenv(name);
    // An unset variable never matches, and the comparison is exact, so CI=True does not count.
    return set != nullptr && std::string_view(set) == value;
}

std::string_view PackageOf(std::string_view tool) {
    // Every tool other than srec_cat is attributed to lrzsz.
    return tool == "srec_cat" ? "srecord" : "lrzsz";
}

bool TestToolsRequired() {
    return EnvironmentSays("ZEL_REQUIRE_TEST_TOOLS", "1") || EnvironmentSays("CI", "true");
}

}  // namespace

ToolCheck CheckTestTools(std::initializer_list<std::string_view> tools) {
    ToolCheck check;
    check.Required = TestToolsRequired();
    for (const std::string_view tool : tools) {
        if (!LrzszProcess::Find(std::string(tool)).empty()) continue;
        // With sb and rb both missing, the message becomes "not installed: sb (Debian package
        // lrzsz), rb (Debian package lrzsz)".
        check.Message += (check.Missing ? ", " : "") + std::string(tool) + " (Debian package " +
                         std::string(PackageOf(tool)) + ")";
        check.Missing = true;
    }
    if (check.Missing) {
        check.Message = "not installed: " + check.Message;
        if (check.Required) check.Message += "; this run demands the test tools";
    }
    return check;
}

}  // namespace zel::sim
