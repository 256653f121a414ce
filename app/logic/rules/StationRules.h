#pragma once
// The station page's rules: which fields a family shows, the version text, the characters the
// system id refuses, where the id, the send delay and a provider's presets go in the
// configuration's parameters, and the option-board choice of the advanced page.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/logic/rows/CatalogueChoices.h"

class TZelConfigXml;
class TZelDeviceMask;
class TZelParameters;
class TZelProvider;
class TZelSubStation;

namespace zel {

// Fields of the station page a family shows: ZEL-6912 none, the ZEL-070 family no system id.
struct StationFieldsShown {
    bool VersionAndName = false;
    bool SystemId = false;
    // The device repeats name and id in its answers: they refuse '>' and "Error" as typed.
    bool TextsRepeated = false;
};
StationFieldsShown StationFieldsOf(int family);

// Whether the remembered substation `station` (may be null) follows the system the document
// holds, its name and its family: for remote links, and while a new substation is being set up.
bool StationFollowsDocument(const TZelSubStation* station, int linkKind, int operationMode);

// "V" + major + "." + minor.
std::string VersionText(int major, int minor);

// Whether the system id refuses the character (it would break the device's commands and the
// e-mail subject built from it): _ \ / ? < > | : * ".
bool IsForbiddenInSystemId(char c);

// A user's edit of the system id from `before` to `after`: every forbidden character among
// those the edit brought in (typed or pasted) becomes a space; the rest of the text stays as
// it was, a text the program set included. The length never changes, so the caret stays.
std::string FilterSystemIdEdit(std::string_view before, std::string after);

// The system id into "SYSCFG"/"SYSID" and into the e-mail subject "COMMSET"/"EMAIL"/"SUBJECT";
// each only where it exists.
void StoreSystemId(TZelParameters* parameters, const std::string& text);
// The send delay into "HARDWARE"/"DSTD" where it exists, unchecked.
void StoreDataSendDelay(TZelParameters* parameters, const std::string& text);
// Why the send delay as typed cannot be stored: not a number the mask's "HARDWARE"/"DSTD"
// definition takes (the text names the field and its range). Empty when it can, or when the
// mask defines no such number.
std::string DataSendDelayRefusal(const TZelDeviceMask* mask, std::string_view text);

// Whether choosing the provider asks to load its presets (a provider, not the "0" one).
bool ProviderHasPresets(const TZelProvider* provider);
// Sets the members of "COMMSET"'s sub-groups that the provider's preset groups name to the
// preset defaults. False when nothing could change (no preset, no parameters, no "COMMSET"
// members): the lists need no rebuild then.
bool ApplyProviderPresets(TZelParameters* parameters, const TZelProvider& provider);

// The option boards of the mask's hardware, in catalogue order.
std::vector<CatalogueChoice> OptionBoardChoices(const TZelDeviceMask* mask);
// The entry to select: the document's board when listed, else the first; -1 when empty.
int OptionBoardIndex(const std::vector<CatalogueChoice>& boards, const TZelConfigXml& document);
// The combo box is shown only with a real choice, and not for a loaded ZEL-070 configuration
// (whose board cannot change).
bool OptionBoardVisible(int boardCount, int family, bool deviceTypeChoosable);
// The chosen board (none: `board` null) written into the document's hardware element, which
// exists exactly while a board is chosen.
void StoreOptionBoard(TZelConfigXml& document, const CatalogueChoice* board);

}  // namespace zel
