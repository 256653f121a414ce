#pragma once
// Small rules of the start-up sequence.

#include <string>
#include <string_view>
#include <vector>

namespace zel {

// The language entry to select: the last one whose code equals `wanted`, else the first;
// -1 when there is none.
int ChooseLanguageIndex(const std::vector<std::string>& codes, std::string_view wanted);

// The catalogue version as the title panel shows it after its caption: " V2.1", or " V2.1.3"
// when the revision is above 0.
std::string CatalogueVersionSuffix(int major, int minor, int revision);

}  // namespace zel
