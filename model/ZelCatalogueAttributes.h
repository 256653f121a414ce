#pragma once
// Attribute readers of the catalogue and the configuration items: values are read trimmed, an
// integer that is not one takes the attribute's default, a real is the leading decimal number
// of the text.

#include <string_view>

#include "platform/XmlDom.h"

namespace zel {

int ReadIntAttribute(const XmlNode& element, std::string_view name, int fallback);
// True when the attribute reads as a non-zero integer ("yes" and "true" read false).
bool ReadFlagAttribute(const XmlNode& element, std::string_view name);
// The leading decimal number ('.' as point), 0 when there is none; kept within float range.
float ReadFloatAttribute(const XmlNode& element, std::string_view name);
double ReadRealAttribute(const XmlNode& element, std::string_view name);

}  // namespace zel
