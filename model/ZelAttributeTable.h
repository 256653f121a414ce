#pragma once
// The attributes of an item class as one table: each row names the attribute, the member it
// holds, when it is written and its default. ReadAttributeTable reads a table and
// WriteAttributeTable writes it, in the table's order, so a read and its write cannot drift
// apart:
//
//   const zel::ItemAttribute<TZelAlarm> kAlarmAttributes[] = {
//       {"id", &TZelAlarm::Id},
//       {"name", zel::NodeName{}},
//       {"hysteresis", &TZelAlarm::Hysteresis, zel::Written::AboveZero},
//   };
//
// The form of a value follows its member: a text as it stands (read trimmed, never written
// empty), an integer in decimal, a real as "%f" (six decimals, '.'; read as its leading
// decimal number), a flag as "1"; a zel::ScheduleField as the text or real it holds. An absent or
// empty attribute reads as the default (an empty text, 0, false, or a real row's own default); a
// number that is not one reads as 0.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "model/ScheduleField.h"
#include "model/ZelCatalogueAttributes.h"
#include "model/ZelXmlNode.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "platform/XmlDom.h"

namespace zel {

// The node's Name: attribute "name", or on reading the language text of the key in "nameid"
// when that is given. Written as "name".
struct NodeName {};

// When a row's attribute is written.
enum class Written {
    Always,      // whatever its value (a text is still never written empty)
    AboveZero,   // a number above 0
    NotDefault,  // a value other than the row's default
};

template <class Item>
struct ItemAttribute {
    using Member =
        std::variant<std::string Item::*, std::int32_t Item::*, float Item::*, bool Item::*,
                     ScheduleField<std::string> Item::*, ScheduleField<float> Item::*, NodeName>;

    std::string_view Name;
    Member Field;
    Written When = Written::Always;
    // A further condition of writing, such as the kind of the item or the working document's
    // family; null when there is none.
    bool (*Applies)(const Item&) = nullptr;
    // A real member's default: what an absent or empty attribute reads as, and what NotDefault
    // compares with. The other members' default is the empty text, 0 or false.
    float Default = 0;
};

namespace detail {

// The value a member holds: its own type, or what its ScheduleField holds.
template <class Field>
struct HeldValue {
    using Type = Field;
};
template <class Value>
struct HeldValue<ScheduleField<Value>> {
    using Type = Value;
};

// For a member pointer, what its member holds; NodeName for the node's name.
template <class Member>
struct MemberValue {
    using Type = NodeName;
};
template <class Field, class Item>
struct MemberValue<Field Item::*> {
    using Type = typename HeldValue<Field>::Type;
};
template <class Member>
using MemberValueOf = typename MemberValue<Member>::Type;

template <class Item>
void ReadField(Item& item, const ItemAttribute<Item>& row, const XmlNode& element) {
    const std::string text = TZelXmlNode::GetAttribute(element, row.Name);
    std::visit(
        [&](auto member) {
            using Value = MemberValueOf<decltype(member)>;
            if constexpr (std::is_same_v<Value, NodeName>) {
                const std::string key = TZelXmlNode::GetAttribute(element, "nameid");
                item.Name = key.empty() ? text : Text(key);
            } else if constexpr (std::is_same_v<Value, std::string>) {
                item.*member = text;
            } else if constexpr (std::is_same_v<Value, float>) {
                item.*member = text.empty() ? row.Default : ReadFloatAttribute(element, row.Name);
            } else if constexpr (std::is_same_v<Value, std::int32_t>) {
                item.*member = ReadInt(text, 0);
            } else {
                item.*member = ReadInt(text, 0) != 0;
            }
        },
        row.Field);
}

// The attribute's text, or nothing when the row's rule leaves it out.
template <class Item>
std::optional<std::string> FieldText(const Item& item, const ItemAttribute<Item>& row) {
    if (row.Applies != nullptr && !row.Applies(item)) return std::nullopt;
    return std::visit(
        [&](auto member) -> std::optional<std::string> {
            using Value = MemberValueOf<decltype(member)>;
            if constexpr (std::is_same_v<Value, NodeName>) {
                return item.Name;
            } else if constexpr (std::is_same_v<Value, std::string>) {
                return static_cast<const std::string&>(item.*member);
            } else {
                const Value value = item.*member;
                if (row.When == Written::AboveZero && !(value > 0)) return std::nullopt;
                if constexpr (std::is_same_v<Value, float>) {
                    if (row.When == Written::NotDefault && value == row.Default)
                        return std::nullopt;
                    return FormatFixed6(value);
                } else if constexpr (std::is_same_v<Value, std::int32_t>) {
                    if (row.When == Written::NotDefault && value == 0) return std::nullopt;
                    return std::to_string(value);
                } else {
                    if (row.When == Written::NotDefault && !value) return std::nullopt;
                    return std::string(value ? "1" : "0");
                }
            }
        },
        row.Field);
}

}  // namespace detail

// Reads every attribute of the table into the item.
template <class Item>
void ReadAttributeTable(std::type_identity_t<std::span<const ItemAttribute<Item>>> table,
                        Item& item, const XmlNode& element) {
    for (const ItemAttribute<Item>& row : table) detail::ReadField(item, row, element);
}

// Writes the attributes of the table that its rules keep, in its order; true when every write
// succeeded (an empty text left out counts as success).
template <class Item>
bool WriteAttributeTable(std::type_identity_t<std::span<const ItemAttribute<Item>>> table,
                         const Item& item, XmlNode element) {
    bool ok = true;
    for (const ItemAttribute<Item>& row : table) {
        const std::optional<std::string> text = detail::FieldText(item, row);
        if (text) ok = TZelXmlNode::SetAttribute(element, row.Name, *text) && ok;
    }
    return ok;
}

}  // namespace zel
