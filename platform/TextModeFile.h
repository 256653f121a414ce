#pragma once
// Files in the C runtime's text mode, as the old platform wrote and read them.

#include <string>
#include <string_view>

namespace zel {

// Text mode as the C runtime had it: LF is written as CR LF; on reading CR LF becomes LF and
// 0x1A ends the text.
namespace TextModeFile {
std::string ToDisk(std::string_view text);
std::string FromDisk(std::string_view bytes);
bool Write(const std::string& path, std::string_view text);   // atomic replace
bool Append(const std::string& path, std::string_view text);  // appends, creating the file
bool Read(const std::string& path, std::string& text);
}  // namespace TextModeFile

}  // namespace zel
