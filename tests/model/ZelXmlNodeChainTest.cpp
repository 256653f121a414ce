/*
 * Tests the static chain helpers of TZelXmlNode, which work on singly linked nodes owned through
 * unique_ptr heads and Next links. The helpers append, insert by numeric id, remove, take the
 * largest id, look up ids with case ignored, read comma-separated id lists and match output
 * references. Most cases build a chain from "id" or "id:name" strings with MakeChain, run one
 * helper, and compare both its result and the chain afterwards written out by Describe. The rest
 * check typed iteration with Chain and Items, copying of Id and Name, and moving list fields
 * between owners.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/ZelXmlNode.h"
#include "tests/model/XmlTestItems.h"

namespace zel::test {
namespace {

using Head = std::unique_ptr<TZelXmlNode>;

// Makes one TestItem with the given id and optional name, returned as a base-class pointer ready
// to be linked.
std::unique_ptr<TZelXmlNode> Item(std::string id, std::string name = {}) {
    auto item = std::make_unique<TestItem>();
    item->Id = std::move(id);
    item->Name = std::move(name);
    return item;
}

// Every chain helper in one table: a starting chain, an operation that returns its result as
// text, and the expected result and chain afterwards.
TEST(ChainHelpers, Table) {
    // Each row holds a starting chain, an operation that returns its result as text, and the
    // expected result and chain.
    struct Case {
        const char* what;
        std::initializer_list<std::string> chain;
        std::function<std::string(Head&)> op;
        std::string result;
        std::string after;
    };
    // Writes a node the same way as the chain strings, and null as "null", so every result
    // compares as text.
    auto str = [](const TZelXmlNode* n) {
        return n ? n->Id + (n->Name.empty() ? "" : ":" + n->Name) : "null";
    };
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    // InsertSorted goes before the first node with a larger number and returns the head;
    // non-numbers count as 0. Example: "c" into a,1,b passes a (0), stops before 1, giving
    // a,c,1,b. RemoveById matches exactly and removes only the first match. FindById ignores case.
    // A "*" in a list item matches any id, while the searched id is not trimmed. FirstListItem
    // trims and cuts at the first comma, but a trimmed text that starts with a comma comes back
    // whole.
    const Case cases[] = {
        {"append to empty",
         {},
         [&](Head& h) { return str(TZelXmlNode::Append(h, Item("1"))); },
         "1",
         "1"},
        {"append after last",
         {"1", "2"},
         [&](Head& h) { return str(TZelXmlNode::Append(*h, Item("x"))); },
         "x",
         "1,2,x"},
        {"insert after equal ids",
         {"1", "5:old", "9"},
         [&](Head& h) { return str(TZelXmlNode::InsertSorted(h, Item("5", "new"))); },
         "1",
         "1,5:old,5:new,9"},
        {"insert new head",
         {"3", "4"},
         [&](Head& h) { return str(TZelXmlNode::InsertSorted(h, Item("2"))); },
         "2",
         "2,3,4"},
        {"insert into empty",
         {},
         [&](Head& h) { return str(TZelXmlNode::InsertSorted(h, Item("7"))); },
         "7",
         "7"},
        {"non-numbers sort as 0",
         {"a", "1", "b"},
         [&](Head& h) { return str(TZelXmlNode::InsertSorted(h, Item("c"))); },
         "a",
         "a,c,1,b"},
        {"insert at end",
         {"1", "2"},
         [&](Head& h) { return str(TZelXmlNode::InsertSorted(h, Item("10"))); },
         "1",
         "1,2,10"},
        {"remove head",
         {"1", "2", "3"},
         [&](Head& h) { return str(TZelXmlNode::RemoveById("1", h)); },
         "2",
         "2,3"},
        {"remove middle",
         {"1", "2", "3"},
         [&](Head& h) { return str(TZelXmlNode::RemoveById("2", h)); },
         "1",
         "1,3"},
        {"remove last",
         {"1", "2", "3"},
         [&](Head& h) { return str(TZelXmlNode::RemoveById("3", h)); },
         "1",
         "1,2"},
        {"remove first of equal",
         {"1:a", "2", "1:b"},
         [&](Head& h) { return str(TZelXmlNode::RemoveById("1", h)); },
         "2",
         "2,1:b"},
        {"remove none",
         {"1", "2"},
         [&](Head& h) { return str(TZelXmlNode::RemoveById("4", h)); },
         "1",
         "1,2"},
        {"remove is case-sensitive",
         {"Sensor1"},
         [&](Head& h) { return str(TZelXmlNode::RemoveById("SENSOR1", h)); },
         "Sensor1",
         "Sensor1"},
        {"remove from empty",
         {},
         [&](Head& h) { return str(TZelXmlNode::RemoveById("1", h)); },
         "null",
         ""},
        {"max id",
         {"3", "x", "12", "-4"},
         [&](Head& h) { return std::to_string(TZelXmlNode::MaxId(h.get())); },
         "12",
         "3,x,12,-4"},
        {"max id empty",
         {},
         [&](Head& h) { return std::to_string(TZelXmlNode::MaxId(h.get())); },
         "0",
         ""},
        {"find ignores case",
         {"a", "Sensor1:s"},
         [&](Head& h) { return str(TZelXmlNode::FindById(h.get(), "SENSOR1")); },
         "Sensor1:s",
         "a,Sensor1:s"},
        {"find first of equal",
         {"A:1", "a:2"},
         [&](Head& h) { return str(TZelXmlNode::FindById(h.get(), "a")); },
         "A:1",
         "A:1,a:2"},
        {"find none",
         {"1"},
         [&](Head& h) { return str(TZelXmlNode::FindById(h.get(), "2")); },
         "null",
         "1"},
        {"find in empty",
         {},
         [&](Head& h) { return str(TZelXmlNode::FindById(h.get(), "")); },
         "null",
         ""},
        {"find by id list",
         {"a", "b", "c"},
         [&](Head& h) { return str(TZelXmlNode::FindByIdList(h.get(), " x , C ")); },
         "c",
         "a,b,c"},
        {"find by star list",
         {"a", "b"},
         [&](Head& h) { return str(TZelXmlNode::FindByIdList(h.get(), "q,*")); },
         "a",
         "a,b"},
        {"find by list none",
         {"a"},
         [&](Head& h) { return str(TZelXmlNode::FindByIdList(h.get(), "b,c")); },
         "null",
         "a"},
        {"list with blanks and case",
         {},
         [&](Head&) { return flag(TZelXmlNode::IdListContains(" a , b ,c", "B")); },
         "true",
         ""},
        {"list whole trimmed",
         {},
         [&](Head&) { return flag(TZelXmlNode::IdListContains("  COM1 ", "com1")); },
         "true",
         ""},
        {"list star anywhere",
         {},
         [&](Head&) { return flag(TZelXmlNode::IdListContains("a,x*y", "zz")); },
         "true",
         ""},
        {"list id not trimmed",
         {},
         [&](Head&) { return flag(TZelXmlNode::IdListContains("a,b", " b")); },
         "false",
         ""},
        {"list miss",
         {},
         [&](Head&) { return flag(TZelXmlNode::IdListContains("a,b", "ab")); },
         "false",
         ""},
        {"empty list, empty id",
         {},
         [&](Head&) { return flag(TZelXmlNode::IdListContains("", "")); },
         "true",
         ""},
        {"empty list, some id",
         {},
         [&](Head&) { return flag(TZelXmlNode::IdListContains("", "a")); },
         "false",
         ""},
        {"empty item matches empty id",
         {},
         [&](Head&) { return flag(TZelXmlNode::IdListContains("a,,b", "")); },
         "true",
         ""},
        {"first item trimmed",
         {},
         [&](Head&) { return TZelXmlNode::FirstListItem("  a , b"); },
         "a",
         ""},
        {"first item leading comma",
         {},
         [&](Head&) { return TZelXmlNode::FirstListItem(" ,a,b "); },
         ",a,b",
         ""},
        {"first item no comma",
         {},
         [&](Head&) { return TZelXmlNode::FirstListItem(" abc "); },
         "abc",
         ""},
        {"first item empty", {}, [&](Head&) { return TZelXmlNode::FirstListItem(""); }, "", ""},
    };
    // Each case builds a fresh chain, so no case sees another's changes.
    for (const Case& c : cases) {
        Head head = MakeChain(c.chain);
        EXPECT_EQ(c.op(head), c.result) << c.what;
        EXPECT_EQ(Describe(head.get()), c.after) << c.what;
    }
}

// Append and InsertSorted splice in a whole chain. Inserting 1:x,9 into 1,2,3 places it after the
// equal id 1 and before 2, with 9 carried along: 1,1:x,9,2,3.
TEST(ChainHelpers, AppendKeepsWhatFollowsTheNode) {
    Head head = MakeChain({"1"});
    TZelXmlNode::Append(head, MakeChain({"2", "3"}));
    EXPECT_EQ(Describe(head.get()), "1,2,3");
    TZelXmlNode::InsertSorted(head, MakeChain({"1:x", "9"}));
    EXPECT_EQ(Describe(head.get()), "1,1:x,9,2,3");
}

// The constructor's second argument is Value. AssignIdName copies only Id and Name, so Value stays
// empty.
TEST(ChainHelpers, AssignIdName) {
    TestItem a("1", "v");
    a.Name = "n";
    TestItem b;
    b.AssignIdName(a);
    EXPECT_EQ(b.Id, "1");
    EXPECT_EQ(b.Name, "n");
    EXPECT_EQ(b.Value, "");
}

// Output references: the chain holds definitions (driver ids, or output ids of one item).
TEST(MatchesReference, Table) {
    struct Case {
        std::initializer_list<std::string> chain;
        std::string pattern, prefix, id;
        bool match;
    };
    // Patterns hold references of the form kind.item.output, separated by commas or semicolons.
    // The id must occur in the chain, trimmed and compared without case, while the pattern is
    // compared case-sensitively. After the prefix, the id must end at a dot, a blank or the end of
    // the pattern, so "1" does not match "12", "1x", "1_2" or "1-2". Stars match any id present in
    // the chain. An empty chain never matches.
    const Case cases[] = {
        // The documented forms.
        {{"3"}, "sensor.3.1", "sensor.", "3", true},
        {{"3"}, "calculation.*", "sensor.", "3", false},
        {{"3"}, "*.*.*", "sensor.", "3", true},
        {{"3"}, "*.*.*", "sensor.", "4", false},  // id not in the chain
        {{"3"}, "sensor.3.1", "sensor.", "4", false},
        {{"D"}, "sensor.D.*", "sensor.", "D", true},
        {{"D"}, "sensor.D.*", "sensor.", " d ", true},  // id trimmed, case ignored
        {{"D"}, "sensor.d.*", "sensor.", "D", false},   // pattern is case-sensitive
        {{"1", "2"}, "sensor.*", "sensor.", "2", true},
        {{"T"}, "calculation.A.1, sensor.T.2", "sensor.", "T", true},
        {{"T"}, "calculation.A.1;sensor.T.2", "sensor.", "T", true},
        {{"1", "2"}, "sensor.T.2", "sensor.T.", "2", true},
        {{"1", "2"}, "sensor.T.2", "sensor.T.", "1", false},
        {{"A"}, "calculation.A.1", "calculation.", "a", true},
        // Prefix collisions: a longer id must not match a shorter one.
        {{"1"}, "sensor.T.12", "sensor.T.", "1", false},
        {{"1"}, "sensor.12.x", "sensor.", "1", false},
        {{"1"}, "sensor.1x.1", "sensor.", "1", false},
        {{"1"}, "sensor.1_2.1", "sensor.", "1", false},
        {{"1"}, "sensor.1-2.1", "sensor.", "1", false},
        {{"1"}, "sensor.12.x,sensor.1.x", "sensor.", "1", true},  // a later occurrence counts
        {{"1"}, "sensor.T.1", "sensor.T.", "1", true},            // end of the pattern
        {{"1"}, "sensor.T.1 ", "sensor.T.", "1", true},
        {{}, "*.*.*", "sensor.", "1", false},  // empty chain
    };
    for (const Case& c : cases) {
        Head head = MakeChain(c.chain);
        EXPECT_EQ(TZelXmlNode::MatchesReference(head.get(), c.pattern, c.prefix, c.id), c.match)
            << c.pattern << " / " << c.prefix << " / " << c.id;
    }
}

// Items() gives a range typed as TestItem over the chain, so no casts are needed, and a Chain over
// null is empty.
TEST(ChainRange, IteratesTyped) {
    TestItems list;
    list.Add(std::make_unique<TestItem>("1", "a"));
    list.Add(std::make_unique<TestItem>("2", "b"));
    std::string values;
    for (TestItem& item : list.Items()) values += item.Value;
    EXPECT_EQ(values, "ab");
    EXPECT_EQ(list.First()->Value, "a");
    EXPECT_TRUE(zel::Chain<TestItem>(nullptr).empty());
}

// List fields are unique_ptr owners, so a move hands the whole list to b and leaves a's field
// null.
TEST(ChainHelpers, ListFieldsMoveBetweenOwners) {
    TestItem a, b;
    a.Subs = std::make_unique<TestItems>();
    static_cast<TestItems&>(*a.Subs).Add(std::make_unique<TestItem>("1", "x"));
    b.Subs = std::move(a.Subs);
    EXPECT_EQ(a.Subs, nullptr);
    EXPECT_EQ(static_cast<TestItems&>(*b.Subs).First()->Id, "1");
}

}  // namespace
}  // namespace zel::test
