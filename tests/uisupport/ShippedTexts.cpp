/*
 * Loads the shipped language file and maps each text element's id attribute to the trimmed text of
 * its ENG child. It throws std::runtime_error if the file cannot be read. The returned lookup
 * shares that map.
 */
#include "tests/uisupport/ShippedTexts.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Text.h"
#include "platform/XmlDom.h"
#include "platform/XmlHelpers.h"
#include "tests/uisupport/FixtureFolder.h"

namespace zel::test {

TextLookup ShippedEnglishTexts() {
    // The shared_ptr keeps the map alive in every copy of the returned lambda. std::less<> lets
    // find take a string_view without building a std::string.
    auto texts = std::make_shared<std::map<std::string, std::string, std::less<>>>();
    const std::string file = FixtureFolder::ShippedFile("zellanguage.xml");
    XmlDocument document;
    if (!document.Load(file)) throw std::runtime_error("cannot read " + file);
    for (const XmlNode& text : document.GetElementsByTagName("text"))
        (*texts)[GetAttribute(text, "id")] = Trim(GetChildText(text, "ENG"));
    return [texts](std::string_view key) {
        const auto found = texts->find(key);
        // A key that is missing, or whose English text is empty, comes back as itself.
        return found != texts->end() && !found->second.empty() ? found->second : std::string(key);
    };
}

}  // namespace zel::test
