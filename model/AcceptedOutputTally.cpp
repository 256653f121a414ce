/*
 * Counts how many added sensor and calculation outputs a pattern accepts. Add folds each output of
 * an item with plain, distinct ids into a group keyed by kind, driver and output id, and keeps
 * other items whole. Count then judges each group once against the working device mask's drivers
 * and adds its size, and walks the kept items output by output. Keys and groups view the items'
 * own strings.
 */
#include "model/AcceptedOutputTally.h"

#include <cstddef>
#include <functional>
#include <unordered_map>

#include "model/ValidationPass.h"
#include "model/ZelCalculations.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"
#include "platform/Text.h"

namespace zel {

namespace {

// Gives the pattern prefix, "sensor." or "calculation.".
const char* KindName(bool sensor) { return sensor ? "sensor" : "calculation"; }

// Whether each output of the chain is found by its own id alone: ids without spaces around
// them, no two equal ignoring case.
bool OwnIdsOnly(const TZelXmlNode* head) {
    // Each pair is compared once, so n outputs cost n(n-1)/2 checks; a null head returns true.
    for (const TZelXmlNode* node = head; node != nullptr; node = node->Next.get()) {
        if (Trim(node->Id) != node->Id) return false;
        for (const TZelXmlNode* other = node->Next.get(); other != nullptr;
             other = other->Next.get())
            if (SameId(node->Id, other->Id)) return false;
    }
    return true;
}

}  // namespace

std::size_t AcceptedOutputTally::GroupKeyHash::operator()(const GroupKey& key) const {
    const std::hash<std::string_view> hash;
    // The kind adds 0 or 1, so a sensor and a calculation with the same driver and id hash apart;
    // equality still compares all three fields.
    return hash(key.driver) * 31 + hash(key.outputId) * 2 + (key.kind == Kind::Sensor ? 1 : 0);
}

template <class ItemType>
void AcceptedOutputTally::AddItem(Kind kind, const ItemType& item) {
    if (!item.Outputs) return;
    if (!OwnIdsOnly(item.Outputs->Child.get())) {
        items_.push_back({kind, &item});
        return;
    }
    for (const TZelInternalOutput& output : item.Outputs->Items()) {
        // The proposed index is the next slot; for an existing key nothing is pushed, so groups_
        // and groupOf_ stay in step. Two outputs "T1" under driver "D" make one group with outputs
        // 2.
        auto [found, added] = groupOf_.try_emplace({kind, item.Driver, output.Id}, groups_.size());
        if (added) groups_.push_back({kind, item.Driver, output.Id});
        ++groups_[found->second].outputs;
    }
}

void AcceptedOutputTally::Add(const TZelSensor& sensor) { AddItem(Kind::Sensor, sensor); }

void AcceptedOutputTally::Add(const TZelCalculation& calculation) {
    AddItem(Kind::Calculation, calculation);
}

int AcceptedOutputTally::Count(const std::string& pattern) const {
    const TZelDeviceMask* mask = WorkingDeviceMask();
    // Without a working mask no driver can match, so every pattern counts zero.
    if (mask == nullptr) return 0;
    const TZelXmlNode* sensorDrivers = mask->FirstSensorDriver();
    const TZelXmlNode* calculationDrivers = mask->FirstCalculationDriver();
    const auto driversOf = [&](Kind kind) {
        return kind == Kind::Sensor ? sensorDrivers : calculationDrivers;
    };
    int count = 0;
    for (const Group& group : groups_) {
        const TZelXmlNode* drivers = driversOf(group.kind);
        if (drivers == nullptr) continue;
        const std::string prefix = std::string(KindName(group.kind == Kind::Sensor)) + ".";
        // A group needs its driver matched, then its id accepted under a prefix such as
        // "sensor.D.".
        if (TZelXmlNode::MatchesReference(drivers, pattern, prefix, group.driver) &&
            TZelXmlNode::PatternAccepts(pattern, prefix + std::string(group.driver) + ".",
                                        group.outputId))
            count += group.outputs;
    }
    for (const Item& entry : items_) {
        const TZelXmlNode* drivers = driversOf(entry.kind);
        if (drivers == nullptr) continue;
        const std::string prefix = std::string(KindName(entry.kind == Kind::Sensor)) + ".";
        // Both kinds of item keep their driver and outputs alike.
        const auto judge = [&](const auto& item) {
            if (!TZelXmlNode::MatchesReference(drivers, pattern, prefix, item.Driver)) return;
            const std::string outputPrefix = prefix + item.Driver + ".";
            // Each output is matched against its own item's output chain, one at a time.
            for (const TZelInternalOutput& output : item.Outputs->Items())
                if (TZelXmlNode::MatchesReference(item.Outputs->Child.get(), pattern,
                                                  outputPrefix, output.Id))
                    ++count;
        };
        // The item was stored as a node pointer; the kind recorded by Add picks the type to cast
        // back to.
        if (entry.kind == Kind::Sensor)
            judge(static_cast<const TZelSensor&>(*entry.item));
        else
            judge(static_cast<const TZelCalculation&>(*entry.item));
    }
    return count;
}

}  // namespace zel
