/*
 * Reads typed values from XML attributes: an integer falls back to the caller's default, a flag is
 * an integer compared with zero, and a real is the leading number of the text, clamped before it
 * is narrowed to float.
 */
#include "model/ZelCatalogueAttributes.h"

#include <algorithm>
#include <limits>

#include "platform/Numbers.h"
#include "platform/XmlHelpers.h"

namespace zel {

int ReadIntAttribute(const XmlNode& element, std::string_view name, int fallback) {
    return ReadInt(GetAttribute(element, name), fallback);
}

bool ReadFlagAttribute(const XmlNode& element, std::string_view name) {
    return ReadIntAttribute(element, name, 0) != 0;
}

double ReadRealAttribute(const XmlNode& element, std::string_view name) {
    return ReadLeadingReal(GetAttribute(element, name));
}

float ReadFloatAttribute(const XmlNode& element, std::string_view name) {
    // A huge value in the file must not overflow the conversion.
    constexpr double limit = std::numeric_limits<float>::max();
    // For example, a text of 1e39 becomes float's largest value and -1e39 its lowest, instead of
    // an out-of-range conversion.
    return static_cast<float>(std::clamp(ReadRealAttribute(element, name), -limit, limit));
}

}  // namespace zel
