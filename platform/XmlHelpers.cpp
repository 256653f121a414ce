/*
 * Thin wrappers over XmlNode that turn a null handle or a refused call into an empty string or
 * false, so the objects that read and write themselves need no checks of their own.
 */
#include "platform/XmlHelpers.h"

#include "platform/Text.h"

namespace zel {

std::string GetAttribute(const XmlNode& element, std::string_view name) {
    if (!element) return {};
    std::optional<std::string> value = element.GetAttribute(name);
    // Trim runs only on a present value, so an absent attribute and a blank one both come back
    // empty.
    return value ? Trim(*value) : std::string();
}

bool SetAttribute(XmlNode element, std::string_view name, std::string_view value) {
    // This check comes before the null check, so an empty value returns true even for a null
    // element.
    if (value.empty()) return true;
    if (!element) return false;
    return element.SetAttribute(name, value);
}

std::string GetChildText(const XmlNode& element, std::string_view childName) {
    std::string found;
    for (XmlNode child = element.FirstChild(); child; child = child.NextSibling()) {
        // The loop runs to the end and a later match overwrites `found`, so with two matching
        // children the second one's text wins.
        if (child.IsElement() && child.BaseName() == childName) found = child.Text();
    }
    return Trim(found);
}

bool AddTextChild(XmlDocument& /*document*/, XmlNode parent, std::string_view childName,
                  std::string_view text) {
    // Nodes know their own document; the parameter keeps the call shape the node layer uses.
    if (!parent) return false;
    XmlNode child = parent.AppendElement(childName);
    if (!child) return false;
    return static_cast<bool>(child.AppendText(text));
}

std::string TooLargeText(const XmlDocument& document, const std::string& path,
                         std::string_view format) {
    // Any other outcome of the last load, success included, gives an empty string, so callers can
    // show the text only when it is non-empty.
    if (document.LastLoadFailure() != XmlDocument::LoadFailure::TooLarge) return {};
    return FormatText(format, {path, XmlDocument::MaxFileText});
}

}  // namespace zel
