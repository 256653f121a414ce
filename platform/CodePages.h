#pragma once
// The single-byte code pages of the device wire and of legacy files, to and from UTF-8.

#include <string>
#include <string_view>

namespace zel {

// Windows-1252 at the device wire and in legacy files.
std::string Utf8ToCp1252(std::string_view utf8);  // unmappable characters become '?'
std::string Cp1252ToUtf8(std::string_view cp1252);
// Windows-1250 and ISO-8859-1 for legacy XML files.
std::string Cp1250ToUtf8(std::string_view cp1250);
std::string Latin1ToUtf8(std::string_view latin1);

}  // namespace zel
