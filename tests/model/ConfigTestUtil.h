#pragma once
// Helpers for the configuration document tests: fixture paths and a comparison of XML that
// ignores indentation, comments and the declaration but keeps element and attribute order.

#include <string>

#include "tests/sim/TempFolder.h"

namespace zel::test {

// Path of a file in tests/fixtures.
std::string FixturePath(const std::string& name);

// The root element's tree in one form per line: "name a="v" b="w"" indented by depth, then
// its non-blank text; comments and the declaration are left out. Empty when it does not parse.
std::string CanonicalText(const std::string& text);
std::string CanonicalFile(const std::string& path);

void WriteWholeFile(const std::string& path, const std::string& text);

}  // namespace zel::test
