#include "model/ZelDocumentIndex.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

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

// Entries by text in one flat table: a look-up reads a few neighbouring slots instead of a
// chain of nodes allocated apart, which counts when thousands of items are looked up in one
// validation. A table is made for the most texts it will ever hold (its maker counts them
// first), so it never fills up.
template <class Entry>
class FlatTable {
public:
    // Room for `texts` texts, with the table at most two thirds full.
    explicit FlatTable(std::size_t texts)
        : slots_(std::bit_ceil(std::max<std::size_t>(texts + texts / 2 + 1, 16))) {}

    // The entry of `text`, made (value-initialised) when the table does not hold it yet.
    Entry& At(std::string text) {
        Slot& slot = slots_[SlotOf(text)];
        if (!slot.Taken) {
            slot.Taken = true;
            slot.Text = std::move(text);
        }
        return slot.Value;
    }

    // The entry of `text`; null when the table does not hold it.
    const Entry* Find(const std::string& text) const {
        const Slot& slot = slots_[SlotOf(text)];
        return slot.Taken ? &slot.Value : nullptr;
    }

private:
    struct Slot {
        std::string Text;
        Entry Value{};
        bool Taken = false;
    };

    // The slot holding `text`, or the free one where it goes.
    std::size_t SlotOf(const std::string& text) const {
        const std::size_t mask = slots_.size() - 1;
        const std::size_t hash = std::hash<std::string>{}(text);
        std::size_t at = hash & mask;
        while (slots_[at].Taken && slots_[at].Text != text) at = (at + 1) & mask;
        return at;
    }

    std::vector<Slot> slots_;
};

// The outputs holding one value of a key (tag, code or device output id): the first of them
// and how many there are.
struct Holders {
    const TZelInternalOutput* First = nullptr;
    int Count = 0;
};
using KeyTable = FlatTable<Holders>;

void Hold(KeyTable& table, std::string value, const TZelInternalOutput& output) {
    Holders& holders = table.At(std::move(value));
    if (holders.Count++ == 0) holders.First = &output;
}

// Whether an output other than `output` holds `value`. An output stands at most once in the
// document, so two holders always include another one.
bool HeldByOther(const KeyTable& table, const std::string& value,
                 const TZelInternalOutput& output) {
    const Holders* holders = table.Find(value);
    return holders != nullptr && (holders->Count > 1 || holders->First != &output);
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
using ItemTable = FlatTable<const Item*>;

// The items of the first list object by folded id; the first item of an id wins.
template <class List>
ItemTable<typename List::ItemType> ItemsById(const List* list) {
    std::size_t count = 0;
    if (list != nullptr)
        for ([[maybe_unused]] const auto& item : list->Items()) ++count;
    ItemTable<typename List::ItemType> items(count);
    if (list == nullptr) return items;
    for (const auto& item : list->Items()) {
        const typename List::ItemType*& entry = items.At(FoldId(item.Id));
        if (entry == nullptr) entry = &item;
    }
    return items;
}

template <class Item>
const Item* Lookup(const ItemTable<Item>& items, std::string_view id) {
    const Item* const* entry = items.Find(FoldId(id));
    return entry != nullptr ? *entry : nullptr;
}

}  // namespace

struct DocumentIndex::Parts {
    struct OutputKeys {
        explicit OutputKeys(std::size_t outputs)
            : Tags(outputs), Codes(outputs), OutputIds(outputs) {}
        KeyTable Tags;       // folded
        KeyTable Codes;      // folded
        KeyTable OutputIds;  // as they stand
    };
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
        std::size_t count = 0;
        const auto countOne = [&](const TZelInternalOutput& /*output*/) { ++count; };
        ForEachItemOutput(document_.Sensors.get(), countOne);
        ForEachItemOutput(document_.Calculations.get(), countOne);
        Parts::OutputKeys& keys = parts_->Outputs.emplace(count);
        const auto hold = [&](const TZelInternalOutput& held) {
            Hold(keys.Tags, FoldId(held.Name), held);
            Hold(keys.Codes, FoldId(held.Code), held);
            Hold(keys.OutputIds, held.OutputId, held);
        };
        ForEachItemOutput(document_.Sensors.get(), hold);
        ForEachItemOutput(document_.Calculations.get(), hold);
    }
    const Parts::OutputKeys& keys = *parts_->Outputs;
    OutputClashes clashes;
    clashes.Tag = HeldByOther(keys.Tags, FoldId(output.Name), output);
    clashes.Code = HeldByOther(keys.Codes, FoldId(output.Code), output);
    clashes.OutputId =
        !output.OutputId.empty() && HeldByOther(keys.OutputIds, output.OutputId, output);
    return clashes;
}

const TZelSensor* DocumentIndex::FindSensor(std::string_view id) {
    if (!parts_->Sensors) parts_->Sensors.emplace(ItemsById(document_.Sensors.get()));
    return Lookup(*parts_->Sensors, id);
}

const TZelCalculation* DocumentIndex::FindCalculation(std::string_view id) {
    if (!parts_->Calculations)
        parts_->Calculations.emplace(ItemsById(document_.Calculations.get()));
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
