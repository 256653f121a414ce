/*
 * Rules of the station page and the advanced page, kept apart from the widgets: which fields a
 * device family shows, how a typed system-id edit is filtered, and where the id, the send delay,
 * provider presets and the option board go in the configuration. The writers look groups up by id
 * one level at a time with Find, and SetIfPresent skips any level that is absent, so a document
 * without a group is left as it is. The option-board helpers form a chain: list the mask's boards,
 * pick the entry to select, decide whether to show the combo box, and write the choice back into
 * the document.
 */
#include "app/logic/rules/StationRules.h"

#include <algorithm>
#include <memory>

#include "app/logic/rows/SystemParameterLists.h"
#include "dialogs/logic/NumberText.h"
#include "model/FamilyTraits.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelHardware.h"
#include "model/ZelParameters.h"
#include "model/ZelProvider.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/logic/MainGlobals.h"

namespace zel {

namespace {

// Searches only the direct children of `list`, starting from its first child, and gives null when
// the list itself is null.
TZelParameter* Find(const TZelParameters* list, std::string_view id) {
    if (list == nullptr) return nullptr;
    return static_cast<TZelParameter*>(TZelXmlNode::FindById(list->Child.get(), id));
}

// A null parameter is ignored, so callers can pass a chained lookup without checking each level.
void SetIfPresent(TZelParameter* parameter, const std::string& value) {
    if (parameter != nullptr) parameter->Value = value;
}

}  // namespace

StationFieldsShown StationFieldsOf(int family) {
    // A family with a configuration page of its own names the station there.
    const bool ownPage = FamilyOffers(family, &FamilyTraits::OwnConfigurationPage);
    // Example: a family with its own page gets {false, false, ...}; without its own page, the
    // system id is shown only when the family does not mark it optional.
    return {!ownPage, !ownPage && !FamilyOffers(family, &FamilyTraits::SystemIdOptional),
            FamilyOffers(family, &FamilyTraits::TextsRepeatedInAnswers)};
}

bool StationFollowsDocument(const TZelSubStation* station, int linkKind, int operationMode) {
    // A null station never follows. A direct COM link follows only while a new substation is being
    // set up; every other link kind always follows.
    return station != nullptr && (linkKind != lkDirectCom || operationMode == omNewSubStation);
}

std::string VersionText(int major, int minor) {
    return "V" + std::to_string(major) + "." + std::to_string(minor);
}

bool IsForbiddenInSystemId(char c) {
    return std::string_view("_\\/?<>|:*\"").find(c) != std::string_view::npos;
}

std::string FilterSystemIdEdit(std::string_view before, std::string after) {
    // The edit replaced the middle of the text: what lies between the common start and the
    // common end is what came in.
    std::size_t start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start]) ++start;
    // The end scan is bounded by each size minus `start`, so the common start and the common end
    // never overlap. Example: before "AB", after "A/B" gives start 1 and end 1, so only index 1 is
    // checked, and "A B" comes back.
    std::size_t end = 0;
    while (end < before.size() - start && end < after.size() - start &&
           before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    for (std::size_t i = start; i < after.size() - end; ++i)
        if (IsForbiddenInSystemId(after[i])) after[i] = ' ';
    return after;
}

void StoreSystemId(TZelParameters* parameters, const std::string& text) {
    // Both places get the same text, each only if its whole group chain exists.
    if (TZelParameter* system = Find(parameters, "SYSCFG"))
        SetIfPresent(Find(system->Parameters.get(), "SYSID"), text);
    if (TZelParameter* communication = Find(parameters, "COMMSET"))
        if (TZelParameter* email = Find(communication->Parameters.get(), "EMAIL"))
            SetIfPresent(Find(email->Parameters.get(), "SUBJECT"), text);
}

// The text is stored as typed; DataSendDelayRefusal is the separate check for it.
void StoreDataSendDelay(TZelParameters* parameters, const std::string& text) {
    if (TZelParameter* hardware = Find(parameters, "HARDWARE"))
        SetIfPresent(Find(hardware->Parameters.get(), "DSTD"), text);
}

std::string DataSendDelayRefusal(const TZelDeviceMask* mask, std::string_view text) {
    const TZelDeviceParameter* hardware =
        mask != nullptr ? mask->FindParameter("HARDWARE") : nullptr;
    const TZelDeviceParameter* delay = hardware != nullptr ? hardware->FindMember("DSTD") : nullptr;
    // With no such definition, or one that is not of type "number", nothing is refused.
    if (delay == nullptr || delay->Type != "number") return {};
    NumberField field = NumberFieldOf(*delay);
    // The field's name is replaced by the translated caption, so the refusal text names the field
    // as the user sees it.
    field.Name = Text("DATA_SEND_TIME_DELAY");
    return ReadTypedNumber(text, field).Refusal;
}

bool ProviderHasPresets(const TZelProvider* provider) {
    return provider != nullptr && provider->Id != "0";
}

bool ApplyProviderPresets(TZelParameters* parameters, const TZelProvider& provider) {
    TZelParameter* communication = Find(parameters, "COMMSET");
    // Every early exit happens before anything is written, so a false return means the parameters
    // are untouched.
    if (provider.FirstParameter() == nullptr || communication == nullptr ||
        !communication->Parameters || communication->Parameters->First() == nullptr)
        return false;
    for (const TZelDeviceParameter& preset : ListItems(provider.Parameters.get())) {
        // A preset group without members is skipped, and so is a group that "COMMSET" lacks or
        // that has no member list.
        if (preset.FirstMember() == nullptr) continue;
        TZelParameter* group = Find(communication->Parameters.get(), preset.Id);
        if (group == nullptr || !group->Parameters) continue;
        for (const TZelDeviceParameter& member : ListItems(preset.Parameters.get()))
            SetIfPresent(Find(group->Parameters.get(), member.Id), member.Default);
    }
    return true;
}

std::vector<CatalogueChoice> OptionBoardChoices(const TZelDeviceMask* mask) {
    std::vector<CatalogueChoice> boards;
    const TZelDeviceHardware* hardware = mask != nullptr ? mask->FirstHardware() : nullptr;
    // A null mask, or a mask without hardware, gives an empty list.
    if (hardware == nullptr) return boards;
    for (const TZelOptionBoard& board : ListItems(hardware->OptionBoards.get()))
        boards.push_back({board.Name, board.Id});
    return boards;
}

int OptionBoardIndex(const std::vector<CatalogueChoice>& boards, const TZelConfigXml& document) {
    if (boards.empty()) return -1;
    // A document without a hardware element or board selects the first entry.
    if (!document.Hardware || document.Hardware->First() == nullptr) return 0;
    const std::string& chosen = document.Hardware->First()->Id;
    const auto match =
        std::find_if(boards.begin(), boards.end(),
                     [&](const CatalogueChoice& board) { return board.Id == chosen; });
    // A stored board id that is not in the list also falls back to entry 0.
    return match != boards.end() ? static_cast<int>(match - boards.begin()) : 0;
}

bool OptionBoardVisible(int boardCount, int family, bool deviceTypeChoosable) {
    // A single board offers no choice. Families marked OptionBoardWithType show the box only when
    // the device type can still be chosen.
    return boardCount >= 2 &&
           (!FamilyOffers(family, &FamilyTraits::OptionBoardWithType) || deviceTypeChoosable);
}

void StoreOptionBoard(TZelConfigXml& document, const CatalogueChoice* board) {
    if (board == nullptr) {
        // Dropping the whole element also drops any boards after the first.
        document.Hardware.reset();
        return;
    }
    if (!document.Hardware) document.Hardware = std::make_unique<TZelHardware>();
    // Only the first board is created when missing, and only the first one is overwritten.
    if (document.Hardware->First() == nullptr)
        document.Hardware->Add(std::make_unique<TZelOptionBoard>());
    document.Hardware->First()->Id = board->Id;
    document.Hardware->First()->Name = board->Text;
}

}  // namespace zel
