#pragma once
// The small DOM helpers every XML-backed object reads and writes itself with. They never
// fail loudly: a null node or a refused operation gives an empty text or false.

#include <string>
#include <string_view>

#include "platform/XmlDom.h"

namespace zel {

// The attribute's value without surrounding blanks; empty when absent or `element` is null.
std::string GetAttribute(const XmlNode& element, std::string_view name);

// Sets the attribute. An empty value writes nothing and counts as success; a null node or a
// bad attribute name gives false.
bool SetAttribute(XmlNode element, std::string_view name, std::string_view value);

// The trimmed text of the last child element whose name without prefix is `childName`; empty
// when none matches or `element` is null.
std::string GetChildText(const XmlNode& element, std::string_view childName);

// Appends <childName>text</childName> to `parent`; false when any step fails.
bool AddTextChild(XmlDocument& document, XmlNode parent, std::string_view childName,
                  std::string_view text);

// What a file refused for its size is told with: "File %s is larger than %s and was not read."
// For the files read before the language texts (settings, the language file itself).
inline constexpr std::string_view kTooLargeFormat = "File %s is larger than %s and was not read.";

// `format` filled with the path and XmlDocument::MaxFileText when the last load of `document`
// was refused for the file's size; else empty.
std::string TooLargeText(const XmlDocument& document, const std::string& path,
                         std::string_view format);

}  // namespace zel
