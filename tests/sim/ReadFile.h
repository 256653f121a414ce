#pragma once
// A file the simulators are set up from, read whole.

#include <fstream>
#include <iterator>
#include <string>

namespace zel::sim {

// The file's bytes in `content`; false when it cannot be read.
inline bool ReadFileInto(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace zel::sim
