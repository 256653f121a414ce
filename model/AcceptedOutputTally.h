#pragma once
// How many outputs of a document each internal-input pattern accepts (as
// zel::ForEachAcceptedOutput would visit them), from the items of the document's first sensor
// and calculation lists, each added once. Outputs that every
// pattern judges alike (same kind of item, same driver, same output id) are counted together, so
// a count costs the number of such groups, which the catalogue bounds, not the number of outputs.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TZelSensor;
class TZelCalculation;
class TZelXmlNode;

namespace zel {

class AcceptedOutputTally {
public:
    // An item of the first list of its kind, in document order; it must not change while the
    // tally is used.
    void Add(const TZelSensor& sensor);
    void Add(const TZelCalculation& calculation);

    // The outputs `pattern` accepts, each item's driver judged with the drivers of the working
    // device mask (model/ValidationPass.h).
    int Count(const std::string& pattern) const;

private:
    enum class Kind { Sensor, Calculation };
    struct Group {
        Kind kind;
        std::string_view driver;
        std::string_view outputId;
        int outputs = 0;
    };
    // An item whose outputs are not judged by their own id alone (two ids equal ignoring case,
    // or an id with spaces around it): its outputs are judged one by one, as the walk does.
    struct Item {
        Kind kind;
        const TZelXmlNode* item;
    };

    struct GroupKey {
        Kind kind;
        std::string_view driver;
        std::string_view outputId;
        bool operator==(const GroupKey&) const = default;
    };
    struct GroupKeyHash {
        std::size_t operator()(const GroupKey& key) const;
    };

    template <class ItemType>
    void AddItem(Kind kind, const ItemType& item);

    std::vector<Group> groups_;
    std::unordered_map<GroupKey, std::size_t, GroupKeyHash> groupOf_;
    std::vector<Item> items_;
};

}  // namespace zel
