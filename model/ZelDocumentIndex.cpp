#include "model/ZelDocumentIndex.h"

#include <memory_resource>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "model/WorkingDocument.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelReferences.h"
#include "model/ZelSensors.h"
#include "platform/Text.h"

namespace zel {

namespace {

// Per thread, like the working document.
thread_local DocumentIndex* scopedIndex = nullptr;

// The outputs holding one value of a key: the first of them and how many there are.
struct Holders {
    const TZelInternalOutput* First = nullptr;
    int Count = 0;
};
// Keys are views of the held outputs' own fields (they do not change while the index lives),
// so building a table copies no text and a look-up folds nothing.
// Their nodes come from the index's own arena and go with it at once.
using FoldedKeyTable =
    std::pmr::unordered_map<std::string_view, Holders, FoldedIdHasher, SameIdEqual>;
using ExactKeyTable = std::pmr::unordered_map<std::string_view, Holders>;

template <class Table>
void Hold(Table& table, std::string_view value, const TZelInternalOutput& output) {
    Holders& holders = table[value];
    if (holders.Count++ == 0) holders.First = &output;
}

// Whether an output other than `output` holds `value`. An output stands at most once in the
// document, so two holders always include another one.
template <class Table>
bool HeldByOther(const Table& table, std::string_view value, const TZelInternalOutput& output) {
    auto found = table.find(value);
    return found != table.end() && (found->second.Count > 1 || found->second.First != &output);
}

// Every output of every output list of the items of every list object of `lists`, in order.
template <class Lists, class Visit>
void ForEachItemOutput(const Lists* lists, const Visit& visit) {
    for (const TZelXmlNode* list = lists; list != nullptr; list = list->Next.get()) {
        for (const auto& item : static_cast<const Lists*>(list)->Items()) {
            for (const TZelXmlNode* outputs = item.Outputs.get(); outputs != nullptr;
                 outputs = outputs->Next.get())
                for (const TZelInternalOutput& output :
                     static_cast<const TZelInternalOutputs*>(outputs)->Items())
                    visit(output);
        }
    }
}

template <class Item>
using ItemTable =
    std::pmr::unordered_map<std::string_view, const Item*, FoldedIdHasher, SameIdEqual>;

// The items of the first list object by id (as SameId compares); the first item of an id wins.
template <class List>
ItemTable<typename List::ItemType> ItemsById(const List* list,
                                             std::pmr::memory_resource& arena) {
    ItemTable<typename List::ItemType> items(&arena);
    if (list == nullptr) return items;
    for (const auto& item : list->Items()) items.try_emplace(item.Id, &item);
    return items;
}

template <class Item>
const Item* Lookup(const ItemTable<Item>& items, std::string_view id) {
    auto found = items.find(id);
    return found != items.end() ? found->second : nullptr;
}

}  // namespace

struct DocumentIndex::Parts {
    struct OutputKeys {
        explicit OutputKeys(std::pmr::memory_resource& arena)
            : Tags(&arena), Codes(&arena), OutputIds(&arena) {}
        FoldedKeyTable Tags;
        FoldedKeyTable Codes;
        ExactKeyTable OutputIds;
    };
    // Declared first: the tables below give their memory back to it.
    std::pmr::monotonic_buffer_resource Arena;
    std::optional<OutputKeys> Outputs;
    std::optional<ItemTable<TZelSensor>> Sensors;
    std::optional<ItemTable<TZelCalculation>> Calculations;
    std::unordered_map<std::string, int> AcceptedCounts;
};

DocumentIndex::DocumentIndex(const TZelConfigXml& document)
    : document_(document), parts_(std::make_unique<Parts>()) {}

DocumentIndex::~DocumentIndex() = default;

OutputClashes DocumentIndex::ClashesOf(const TZelInternalOutput& output) {
    if (!parts_->Outputs) {
        Parts::OutputKeys& keys = parts_->Outputs.emplace(parts_->Arena);
        std::size_t count = 0;
        const auto countOne = [&](const TZelInternalOutput& /*output*/) { ++count; };
        ForEachItemOutput(document_.Sensors.get(), countOne);
        ForEachItemOutput(document_.Calculations.get(), countOne);
        keys.Tags.reserve(count);
        keys.Codes.reserve(count);
        keys.OutputIds.reserve(count);
        const auto hold = [&](const TZelInternalOutput& held) {
            Hold(keys.Tags, held.Name, held);
            Hold(keys.Codes, held.Code, held);
            Hold(keys.OutputIds, held.OutputId, held);
        };
        ForEachItemOutput(document_.Sensors.get(), hold);
        ForEachItemOutput(document_.Calculations.get(), hold);
    }
    const Parts::OutputKeys& keys = *parts_->Outputs;
    OutputClashes clashes;
    clashes.Tag = HeldByOther(keys.Tags, output.Name, output);
    clashes.Code = HeldByOther(keys.Codes, output.Code, output);
    clashes.OutputId =
        !output.OutputId.empty() && HeldByOther(keys.OutputIds, output.OutputId, output);
    return clashes;
}

const TZelSensor* DocumentIndex::FindSensor(std::string_view id) {
    if (!parts_->Sensors) parts_->Sensors = ItemsById(document_.Sensors.get(), parts_->Arena);
    return Lookup(*parts_->Sensors, id);
}

const TZelCalculation* DocumentIndex::FindCalculation(std::string_view id) {
    if (!parts_->Calculations) parts_->Calculations = ItemsById(document_.Calculations.get(), parts_->Arena);
    return Lookup(*parts_->Calculations, id);
}

int DocumentIndex::AcceptedOutputCount(const std::string& pattern) {
    auto [entry, added] = parts_->AcceptedCounts.try_emplace(pattern, 0);
    if (added) {
        int& count = entry->second;
        ForEachAcceptedOutput(pattern, [&](const std::string& /*reference*/) {
            ++count;
            return true;
        });
    }
    return entry->second;
}

DocumentIndex* ScopedDocumentIndex() {
    if (scopedIndex == nullptr || &scopedIndex->Document() != WorkingDocument()) return nullptr;
    return scopedIndex;
}

OutputClashes OutputClashesInWorkingDocument(const TZelInternalOutput& output) {
    if (DocumentIndex* index = ScopedDocumentIndex()) return index->ClashesOf(output);
    const TZelConfigXml* document = WorkingDocument();
    if (document == nullptr) return {};
    DocumentIndex index(*document);
    return index.ClashesOf(output);
}

DocumentIndexScope::DocumentIndexScope(const TZelConfigXml& document)
    : index_(document), previous_(scopedIndex) {
    scopedIndex = &index_;
}

DocumentIndexScope::~DocumentIndexScope() { scopedIndex = previous_; }

}  // namespace zel
