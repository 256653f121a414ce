#pragma once
// Folders of the source tree that tests and tools read from. The paths are compiled into one
// translation unit only, so every other object file is the same in any checkout (a compile
// cache can share them).

#include <string>

namespace zel::sim {

// The source tree's tests/fixtures folder, without a trailing '/'.
std::string SourceFixturesDir();
// The source tree's data folder (the files the program ships with), without a trailing '/'.
std::string SourceDataDir();

}  // namespace zel::sim
