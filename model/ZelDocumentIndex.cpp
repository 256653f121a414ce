#include "model/ZelDocumentIndex.h"

#include <cstdint>
#include <functional>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/AcceptedOutputTally.h"
#include "model/WorkingDocument.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"
#include "platform/Text.h"

namespace zel {

namespace {

// Per thread, like the working document.
thread_local DocumentIndex* scopedIndex = nullptr;

// The outputs holding each value of one field of the outputs (tag, code or device output id),
// in one open-addressed array of small slots: a look-up reads one slot, which holds part of the
// hash, the first holder and how many there are, and reads the holder's field only when the
// hashes agree (for an output looking up its own value, a field it has just read). Filling the
// table copies no text. The array comes from the index's own arena and goes with it at once.
// `Field` gives the field's value of an output.
template <class Hasher, class Equal, class Field>
class HolderTable {
public:
    explicit HolderTable(std::pmr::memory_resource& arena) : slots_(kFirstSize, &arena) {}

    void Hold(const TZelInternalOutput& output) {
        // At most seven slots in ten taken keeps the probes short.
        if (10 * (used_ + 1) > 7 * slots_.size()) Grow();
        const std::string_view value = Field()(output);
        const std::size_t hash = Hasher()(value);
        Slot& slot = slots_[IndexOf(value, hash)];
        if (slot.count++ == 0) {
            slot.hash = Tag(hash);
            slot.first = &output;
            ++used_;
        }
    }

    // Whether an output other than `output` holds `output`'s value. An output stands at most
    // once in the document, so two holders always include another one.
    bool HeldByOther(const TZelInternalOutput& output) const {
        const std::string_view value = Field()(output);
        const Slot& slot = slots_[IndexOf(value, Hasher()(value))];
        return slot.count > 1 || (slot.count == 1 && slot.first != &output);
    }

private:
    static constexpr std::size_t kFirstSize = 64;  // a power of two, as every size after it
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t count = 0;
        const TZelInternalOutput* first = nullptr;
    };

    static std::uint32_t Tag(std::size_t hash) { return static_cast<std::uint32_t>(hash); }

    // Where the probe for a tag starts. Fibonacci hashing: the product's upper half depends on
    // every bit of the tag.
    std::size_t Home(std::uint32_t tag) const {
        return (tag * 0x9E3779B97F4A7C15ull) >> 32 & (slots_.size() - 1);
    }

    // The slot holding `value`, else the empty one where it would go (the table is never full).
    std::size_t IndexOf(std::string_view value, std::size_t hash) const {
        const std::uint32_t tag = Tag(hash);
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = Home(tag);
        while (slots_[at].count != 0 &&
               (slots_[at].hash != tag || !Equal()(Field()(*slots_[at].first), value)))
            at = (at + 1) & mask;
        return at;
    }

    // Twice the slots. The values held are all different, so moving them compares none and
    // reads no output.
    void Grow() {
        std::pmr::vector<Slot> old(slots_.size() * 2, slots_.get_allocator());
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.count == 0) continue;
            std::size_t at = Home(slot.hash);
            while (slots_[at].count != 0) at = (at + 1) & mask;
            slots_[at] = slot;
        }
    }

    std::pmr::vector<Slot> slots_;
    std::size_t used_ = 0;
};
struct TagOf {
    std::string_view operator()(const TZelInternalOutput& output) const { return output.Name; }
};
struct CodeOf {
    std::string_view operator()(const TZelInternalOutput& output) const { return output.Code; }
};
struct OutputIdOf {
    std::string_view operator()(const TZelInternalOutput& output) const {
        return output.OutputId;
    }
};
using TagTable = HolderTable<FoldedIdHasher, SameIdEqual, TagOf>;
using CodeTable = HolderTable<FoldedIdHasher, SameIdEqual, CodeOf>;
using OutputIdTable = HolderTable<std::hash<std::string_view>, std::equal_to<>, OutputIdOf>;

// Every item of every list object of `lists`, in order, and whether it is in the first one.
template <class Lists, class Visit>
void ForEachItem(const Lists* lists, const Visit& visit) {
    bool first = true;
    for (const TZelXmlNode* list = lists; list != nullptr; list = list->Next.get(), first = false)
        for (const auto& item : static_cast<const Lists*>(list)->Items()) visit(item, first);
}

// Every output of every output list of `item`, in order.
template <class Item, class Visit>
void ForEachOutput(const Item& item, const Visit& visit) {
    for (const TZelXmlNode* outputs = item.Outputs.get(); outputs != nullptr;
         outputs = outputs->Next.get())
        for (const TZelInternalOutput& output :
             static_cast<const TZelInternalOutputs*>(outputs)->Items())
            visit(output);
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
            : Tags(arena), Codes(arena), OutputIds(arena) {}
        TagTable Tags;
        CodeTable Codes;
        OutputIdTable OutputIds;
    };
    // Declared first: the tables below give their memory back to it.
    std::pmr::monotonic_buffer_resource Arena;
    std::optional<OutputKeys> Outputs;
    std::optional<ItemTable<TZelSensor>> Sensors;
    std::optional<ItemTable<TZelCalculation>> Calculations;
    std::optional<AcceptedOutputTally> Tally;
    std::unordered_map<std::string, int> AcceptedCounts;

    // The outputs' keys and the tally of accepted outputs, from one walk of the outputs: on a
    // document larger than the caches, each walk costs a wait for every output.
    void SurveyOutputs(const TZelConfigXml& document) {
        if (Outputs) return;
        OutputKeys& keys = Outputs.emplace(Arena);
        AcceptedOutputTally& tally = Tally.emplace();
        const auto hold = [&](const TZelInternalOutput& held) {
            keys.Tags.Hold(held);
            keys.Codes.Hold(held);
            keys.OutputIds.Hold(held);
        };
        const auto survey = [&](const auto& item, bool firstList) {
            if (firstList) tally.Add(item);
            ForEachOutput(item, hold);
        };
        ForEachItem(document.Sensors.get(), survey);
        ForEachItem(document.Calculations.get(), survey);
    }
};

DocumentIndex::DocumentIndex(const TZelConfigXml& document)
    : document_(document), parts_(std::make_unique<Parts>()) {}

DocumentIndex::~DocumentIndex() = default;

OutputClashes DocumentIndex::ClashesOf(const TZelInternalOutput& output) {
    parts_->SurveyOutputs(document_);
    const Parts::OutputKeys& keys = *parts_->Outputs;
    OutputClashes clashes;
    clashes.Tag = keys.Tags.HeldByOther(output);
    clashes.Code = keys.Codes.HeldByOther(output);
    clashes.OutputId = !output.OutputId.empty() && keys.OutputIds.HeldByOther(output);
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
        parts_->SurveyOutputs(document_);
        entry->second = parts_->Tally->Count(pattern);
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
