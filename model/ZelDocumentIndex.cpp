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
thread_local std::size_t outputSurveys = 0;

// Where the probe for `hash` starts in an open-addressed array of `size` slots (a power of
// two). Fibonacci hashing: the product's upper half depends on every bit of the hash.
std::size_t SlotHome(std::uint32_t hash, std::size_t size) {
    return (hash * 0x9E3779B97F4A7C15ull) >> 32 & (size - 1);
}

// The three fields of an output whose values must be unique among the outputs of the document.
enum UniqueField : std::uint8_t { kTag = 0, kCode = 1, kOutputId = 2 };
constexpr std::uint8_t Bit(UniqueField field) { return static_cast<std::uint8_t>(1u << field); }

std::string_view FieldOf(const TZelInternalOutput& output, UniqueField field) {
    switch (field) {
        case kTag:
            return output.Name;
        case kCode:
            return output.Code;
        case kOutputId:
            return output.OutputId;
    }
    return {};
}

// Tags and codes compare as ids (ignoring case); device output ids compare exactly.
std::uint32_t FieldHash(std::string_view value, UniqueField field) {
    const std::size_t hash =
        field == kOutputId ? std::hash<std::string_view>()(value) : FoldedIdHash(value);
    return static_cast<std::uint32_t>(hash);
}

bool SameValue(std::string_view a, std::string_view b, UniqueField field) {
    return field == kOutputId ? a == b : SameId(a, b);
}

// One output of the document, in document order, with the hashes of its keys and which of
// them another output holds too.
struct SurveyedOutput {
    const TZelInternalOutput* output = nullptr;
    std::uint32_t hashes[3] = {};
    std::uint8_t clashes = 0;  // Bit(field) for each field another output holds
    bool hasOutputId = false;  // an empty device output id never clashes
};

// The first output holding each value of one field, in one open-addressed array of small slots
// sized once for all the outputs: a slot holds the value's hash and which surveyed output holds
// it first. A holder is read only when the hashes agree and it is not the output asking, so
// filling the table and asking for an output's own value read no other output.
class HolderTable {
public:
    HolderTable(UniqueField field, std::pmr::vector<SurveyedOutput>& outputs,
                std::pmr::memory_resource& arena)
        : field_(field), outputs_(outputs), slots_(SizeFor(outputs.size()), &arena) {}

    // Holds every surveyed output's value, marking the outputs that share one.
    void HoldAll() {
        for (std::size_t at = 0; at < outputs_.size(); ++at) {
            SurveyedOutput& surveyed = outputs_[at];
            if (field_ == kOutputId && !surveyed.hasOutputId) continue;
            Slot& slot = slots_[IndexOf(*surveyed.output, surveyed.hashes[field_])];
            if (slot.holder == 0) {
                slot = {surveyed.hashes[field_], static_cast<std::uint32_t>(at + 1)};
            } else {
                surveyed.clashes |= Bit(field_);
                outputs_[slot.holder - 1].clashes |= Bit(field_);
            }
        }
    }

    // The surveyed output that first holds `output`'s value; null when none does.
    const SurveyedOutput* FirstHolder(const TZelInternalOutput& output) const {
        const Slot& slot = slots_[IndexOf(output, FieldHash(FieldOf(output, field_), field_))];
        return slot.holder != 0 ? &outputs_[slot.holder - 1] : nullptr;
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t holder = 0;  // index + 1 of the first surveyed output holding the value
    };

    // A power of two with at most seven slots in ten taken, which keeps the probes short.
    static std::size_t SizeFor(std::size_t values) {
        std::size_t size = 16;
        while (10 * values > 7 * size) size *= 2;
        return size;
    }

    std::size_t Home(std::uint32_t hash) const { return SlotHome(hash, slots_.size()); }

    // The slot holding `output`'s value, else the empty one where it would go (the table is
    // never full).
    std::size_t IndexOf(const TZelInternalOutput& output, std::uint32_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = Home(hash);
        while (slots_[at].holder != 0 && !Holds(slots_[at], output, hash)) at = (at + 1) & mask;
        return at;
    }

    bool Holds(const Slot& slot, const TZelInternalOutput& output, std::uint32_t hash) const {
        if (slot.hash != hash) return false;
        const TZelInternalOutput* holder = outputs_[slot.holder - 1].output;
        return holder == &output ||
               SameValue(FieldOf(*holder, field_), FieldOf(output, field_), field_);
    }

    UniqueField field_;
    std::pmr::vector<SurveyedOutput>& outputs_;
    std::pmr::vector<Slot> slots_;
};

// Every item of every list object of `lists`, in order.
template <class Lists, class Visit>
void ForEachItem(const Lists* lists, const Visit& visit) {
    for (const TZelXmlNode* list = lists; list != nullptr; list = list->Next.get())
        for (const auto& item : static_cast<const Lists*>(list)->Items()) visit(item);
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

// The items of one list by id (as SameId compares), in one open-addressed array of slots that
// hold part of the id's hash beside the item: a look-up reads one slot and then only the item
// it finds, which the caller reads next anyway.
template <class Item>
class ItemTable {
public:
    explicit ItemTable(std::pmr::memory_resource& arena) : slots_(kFirstSize, &arena) {}

    // The first item of an id wins.
    void Hold(const Item& item) {
        if (10 * (used_ + 1) > 7 * slots_.size()) Grow();
        const std::uint32_t hash = Hash(item.Id);
        Slot& slot = slots_[IndexOf(item.Id, hash)];
        if (slot.item != nullptr) return;
        slot = {hash, &item};
        ++used_;
    }

    const Item* Find(std::string_view id) const { return slots_[IndexOf(id, Hash(id))].item; }

private:
    static constexpr std::size_t kFirstSize = 64;  // a power of two, as every size after it
    struct Slot {
        std::uint32_t hash = 0;
        const Item* item = nullptr;
    };

    static std::uint32_t Hash(std::string_view id) {
        return static_cast<std::uint32_t>(FoldedIdHash(id));
    }

    std::size_t Home(std::uint32_t hash) const { return SlotHome(hash, slots_.size()); }

    // The slot holding `id`, else the empty one where it would go (the table is never full).
    std::size_t IndexOf(std::string_view id, std::uint32_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = Home(hash);
        while (slots_[at].item != nullptr &&
               (slots_[at].hash != hash || !SameId(slots_[at].item->Id, id)))
            at = (at + 1) & mask;
        return at;
    }

    // Twice the slots. The ids held are all different, so moving them reads no item.
    void Grow() {
        std::pmr::vector<Slot> old(slots_.size() * 2, slots_.get_allocator());
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.item == nullptr) continue;
            std::size_t at = Home(slot.hash);
            while (slots_[at].item != nullptr) at = (at + 1) & mask;
            slots_[at] = slot;
        }
    }

    std::pmr::vector<Slot> slots_;
    std::size_t used_ = 0;
};

// The items of the first list object by id.
template <class List>
ItemTable<typename List::ItemType> ItemsById(const List* list, std::pmr::memory_resource& arena) {
    ItemTable<typename List::ItemType> items(arena);
    if (list == nullptr) return items;
    for (const auto& item : list->Items()) items.Hold(item);
    return items;
}

}  // namespace

struct DocumentIndex::Parts {
    struct OutputKeys {
        explicit OutputKeys(std::pmr::memory_resource& arena) : Outputs(&arena) {}
        std::pmr::vector<SurveyedOutput> Outputs;  // every output, in document order
        std::optional<HolderTable> Tables[3];      // one per UniqueField, over Outputs
        // The surveyed output a whole-document validation checks next: it checks the outputs
        // in the order surveyed, so each answer is read in turn instead of looked up.
        std::size_t Next = 0;
    };
    // Declared first: the tables below give their memory back to it.
    std::pmr::monotonic_buffer_resource Arena;
    std::optional<OutputKeys> Outputs;
    std::optional<ItemTable<TZelSensor>> Sensors;
    std::optional<ItemTable<TZelCalculation>> Calculations;
    std::optional<AcceptedOutputTally> Tally;
    std::unordered_map<std::string, int> AcceptedCounts;

    // The outputs' keys, from one walk of the outputs. Each value is hashed once, here; which
    // outputs share one is settled before the first check asks.
    void SurveyOutputs(const TZelConfigXml& document) {
        if (Outputs) return;
        ++outputSurveys;
        OutputKeys& keys = Outputs.emplace(Arena);
        const auto hold = [&](const TZelInternalOutput& held) {
            SurveyedOutput& surveyed = keys.Outputs.emplace_back();
            surveyed.output = &held;
            for (UniqueField field : {kTag, kCode, kOutputId})
                surveyed.hashes[field] = FieldHash(FieldOf(held, field), field);
            surveyed.hasOutputId = !held.OutputId.empty();
        };
        const auto survey = [&](const auto& item) { ForEachOutput(item, hold); };
        ForEachItem(document.Sensors.get(), survey);
        ForEachItem(document.Calculations.get(), survey);
        for (UniqueField field : {kTag, kCode, kOutputId})
            keys.Tables[field].emplace(field, keys.Outputs, Arena).HoldAll();
    }
};

DocumentIndex::DocumentIndex(const TZelConfigXml& document)
    : document_(document), parts_(std::make_unique<Parts>()) {}

DocumentIndex::~DocumentIndex() = default;

OutputClashes DocumentIndex::ClashesOf(const TZelInternalOutput& output) {
    parts_->SurveyOutputs(document_);
    Parts::OutputKeys& keys = *parts_->Outputs;
    const auto answer = [](std::uint8_t clashes) {
        return OutputClashes{(clashes & Bit(kTag)) != 0, (clashes & Bit(kCode)) != 0,
                             (clashes & Bit(kOutputId)) != 0};
    };
    if (keys.Next < keys.Outputs.size() && keys.Outputs[keys.Next].output == &output)
        return answer(keys.Outputs[keys.Next++].clashes);

    // Out of turn, or an output the document does not hold (a copy a dialog edits).
    const SurveyedOutput* byTag = keys.Tables[kTag]->FirstHolder(output);
    if (byTag != nullptr && byTag->output == &output) {
        // A surveyed output: the checks go on in document order from here.
        keys.Next = static_cast<std::size_t>(byTag - keys.Outputs.data()) + 1;
        return answer(byTag->clashes);
    }
    // Another output holds the value, or the output holds it first and shares it.
    const auto held = [&](UniqueField field, const SurveyedOutput* holder) {
        return holder != nullptr && (holder->output != &output || (holder->clashes & Bit(field)));
    };
    OutputClashes clashes;
    clashes.Tag = held(kTag, byTag);
    clashes.Code = held(kCode, keys.Tables[kCode]->FirstHolder(output));
    clashes.OutputId =
        !output.OutputId.empty() && held(kOutputId, keys.Tables[kOutputId]->FirstHolder(output));
    return clashes;
}

const TZelSensor* DocumentIndex::FindSensor(std::string_view id) {
    if (!parts_->Sensors) parts_->Sensors = ItemsById(document_.Sensors.get(), parts_->Arena);
    return parts_->Sensors->Find(id);
}

const TZelCalculation* DocumentIndex::FindCalculation(std::string_view id) {
    if (!parts_->Calculations)
        parts_->Calculations = ItemsById(document_.Calculations.get(), parts_->Arena);
    return parts_->Calculations->Find(id);
}

int DocumentIndex::AcceptedOutputCount(const std::string& pattern) {
    auto [entry, added] = parts_->AcceptedCounts.try_emplace(pattern, 0);
    if (added) {
        if (!parts_->Tally) {
            // A walk of its own: a whole-document validation, which asks for no count, need
            // not read every output's id for it.
            AcceptedOutputTally& tally = parts_->Tally.emplace();
            if (document_.Sensors)
                for (const TZelSensor& sensor : document_.Sensors->Items()) tally.Add(sensor);
            if (document_.Calculations)
                for (const TZelCalculation& calculation : document_.Calculations->Items())
                    tally.Add(calculation);
        }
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

std::size_t OutputSurveyCount() { return outputSurveys; }

DocumentIndexScope::DocumentIndexScope(const TZelConfigXml& document)
    : index_(document), previous_(scopedIndex) {
    scopedIndex = &index_;
}

DocumentIndexScope::~DocumentIndexScope() { scopedIndex = previous_; }

}  // namespace zel
