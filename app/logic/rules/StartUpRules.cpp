/*
 * Two small helpers of the start-up sequence: one picks the language entry to select from a list
 * of codes, the other formats the catalogue version shown after the title caption.
 */
#include "app/logic/rules/StartUpRules.h"

namespace zel {

int ChooseLanguageIndex(const std::vector<std::string>& codes, std::string_view wanted) {
    if (codes.empty()) return -1;
    int chosen = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // There is no break, so a later match overwrites an earlier one.
        if (codes[i] == wanted) chosen = static_cast<int>(i);
    }
    return chosen;
}

std::string CatalogueVersionSuffix(int major, int minor, int revision) {
    std::string text = " V" + std::to_string(major) + "." + std::to_string(minor);
    if (revision > 0) text += "." + std::to_string(revision);
    return text;
}

}  // namespace zel
