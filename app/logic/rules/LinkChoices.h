#pragma once
// The fixed choices of the port page: the four device families, in the order the port page
// offers them, and the baud rate each family talks at unless the user picks another.

#include <array>
#include <string_view>

namespace zel {

struct FamilyChoice {
    std::string_view Text;
    int Family;  // 1 to 4
};

// Family 1 first, then 4, 2 and 3.
const std::array<FamilyChoice, 4>& FamilyChoices();

// The position of `family` among FamilyChoices(); -1 when it is none of them.
int FamilyChoiceIndex(int family);

// The baud rate (as the catalogue names it) a family starts with: "9600" for family 2,
// "115200" for family 4, "19200" for every other.
std::string_view DefaultBaudText(int family);

// What the port page preselects for the family last used (the settings' "protocol"):
// families 2 and 4 their own entry, every other value the first entry; the baud rate of
// DefaultBaudText. Family 3 thus gets the first entry, not its own.
struct LinkPreset {
    int FamilyIndex;
    std::string_view BaudText;
};
LinkPreset PresetForProtocol(int protocol);

}  // namespace zel
