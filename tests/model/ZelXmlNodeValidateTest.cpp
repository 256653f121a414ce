/*
 * Tests how nodes validate against a definition chain, where each node looks up its definition by
 * id regardless of case and reports an ok flag and a text. ValidateChain walks the siblings and
 * stops at the first failure, returning that node's text. TestItems containers find their
 * definition list by id, prefix their label and recurse into nested Subs. With TrackUse the
 * definitions' Used marks are cleared before each node. The Validation fixture fakes the catalogue
 * through GlobalsGuard, and the last test checks that the guard restores the globals.
 */
#include <gtest/gtest.h>

#include "model/Globals.h"
#include "model/ValidationPass.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelProgramXml.h"
#include "model/ZelXmlNode.h"
#include "platform/MessageText.h"
#include "tests/model/XmlTestItems.h"
#include "tests/sim/GlobalsGuard.h"

namespace zel::test {
namespace {

// Follows Next `index` times without a bounds check, so `index` must be less than the chain's
// length.
TestItem& At(const std::unique_ptr<TZelXmlNode>& head, int index) {
    TZelXmlNode* node = head.get();
    while (index-- > 0) node = node->Next.get();
    return static_cast<TestItem&>(*node);
}

// Append keeps the given order; an empty list gives a null head.
std::unique_ptr<TZelXmlNode> Items(std::initializer_list<std::pair<std::string, std::string>> l) {
    std::unique_ptr<TZelXmlNode> head;
    for (const auto& [id, value] : l)
        TZelXmlNode::Append(head, std::make_unique<TestItem>(id, value));
    return head;
}

class Validation : public ::testing::Test {
protected:
    zel::sim::GlobalsGuard globals;
    // Each test starts from a faked catalogue; the guard puts the globals back when the fixture
    // ends.
    void SetUp() override { globals.FakeCatalogue(); }
};

TEST_F(Validation, BaseFailsWithReadableTextWhenSomethingIsMissing) {
    TZelXmlNode node("item");
    node.Id = "1";
    auto defs = MakeChain({"1"});
    bool ok = true;
    std::string text;
    // With no definition chain the base node fails, and with no text lookup installed the message
    // key shows as it is.
    EXPECT_EQ(node.Validate(ok, text, nullptr, nullptr, false), nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "<DOESNT_EXIST>");

    // With the catalogue faked this way, validation fails although defs holds a matching "1", and
    // the text names "devicetypes" before the '='.
    globals.FakeCatalogue("devicetypes");
    text.clear();
    EXPECT_EQ(node.Validate(ok, text, nullptr, defs.get(), false), nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "devicetypes=<DOESNT_EXIST>");
}

TEST_F(Validation, BuiltInCatalogueCheckNeedsCatalogueAndMask) {
    SetCatalogueCheck({});
    ProgramXml = nullptr;
    CurrentDeviceType = nullptr;
    // MissingCatalogueList names the first missing piece in a fixed order: the program XML, then
    // the device mask, then the device types; CatalogueReady stays false while one is missing.
    EXPECT_EQ(MissingCatalogueList(), "zelprogrammer");
    TZelProgramXml empty;
    ProgramXml = &empty;
    EXPECT_EQ(MissingCatalogueList(), "devicemask");
    EXPECT_FALSE(CatalogueReady());
    TZelDeviceMask mask;
    CurrentDeviceType = &mask;
    EXPECT_EQ(MissingCatalogueList(), "devicetypes");
}

TEST_F(Validation, BaseFindsDefinitionIgnoringCaseAndPassesWithoutOne) {
    TZelXmlNode node("item");
    node.Id = "abc";
    auto defs = MakeChain({"x", "ABC:def"});
    bool ok = false;
    std::string text = "untouched";
    // "abc" finds the second definition "ABC" regardless of case; a pass returns that definition
    // and leaves the text alone.
    EXPECT_EQ(node.ValidateTree(ok, text, nullptr, defs.get(), false), defs->Next.get());
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "untouched");
    // An id that no definition has still passes for a base node when the chain exists, unlike the
    // null chain above.
    node.Id = "zzz";
    EXPECT_EQ(node.Validate(ok, text, nullptr, defs.get(), false), nullptr);
    EXPECT_TRUE(ok);
}

TEST_F(Validation, ChainStopsAtFirstFailure) {
    auto items = Items({{"1", "a"}, {"2", "bad"}, {"3", "c"}});
    auto defs = MakeChain({"1", "2", "3"});
    bool ok = true;
    // The value "bad" makes an item fail with "<INVALID>"; the returned text is the failing
    // item's.
    EXPECT_EQ(TZelXmlNode::ValidateChain(items.get(), ok, nullptr, defs.get(), false),
              "2=bad<INVALID>");
    EXPECT_FALSE(ok);
    EXPECT_EQ(At(items, 0).ValidateCount, 1);
    EXPECT_EQ(At(items, 1).ValidateCount, 1);
    // ValidateCount shows the third item is never validated.
    EXPECT_EQ(At(items, 2).ValidateCount, 0);
}

TEST_F(Validation, ChainPassingReturnsLastTextAndSetsOk) {
    auto items = Items({{"1", "a"}, {"2", "b"}});
    auto defs = MakeChain({"1", "2"});
    bool ok = false;
    // A passing chain returns the last node's text, "2=b"; a null chain returns "" and still sets
    // ok.
    EXPECT_EQ(TZelXmlNode::ValidateChain(items.get(), ok, nullptr, defs.get(), false), "2=b");
    EXPECT_TRUE(ok);
    EXPECT_EQ(TZelXmlNode::ValidateChain(nullptr, ok, nullptr, defs.get(), false), "");
    EXPECT_TRUE(ok);
}

TEST_F(Validation, ChainClearsDefinitionMarksBeforeEachNodeOnlyWithTrackUse) {
    auto defs = MakeChain({"1", "2"});
    auto& def1 = At(defs, 0);

    // Two items consuming the same definition: marks are cleared before each one.
    auto items = Items({{"1", "a"}, {"1", "b"}, {"2", "c"}});
    bool ok = false;
    EXPECT_EQ(TZelXmlNode::ValidateChain(items.get(), ok, nullptr, defs.get(), true), "2=c");
    EXPECT_TRUE(ok);
    // One clear before each of the three items: the first "1" marks def1, which is cleared before
    // the second "1" can pass and marks it again, then cleared before "2" marks the second
    // definition.
    EXPECT_EQ(def1.ClearChildrenCount, 3);
    EXPECT_FALSE(def1.Used);  // cleared before the third item
    EXPECT_TRUE(At(defs, 1).Used);

    // Without TrackUse nothing is cleared, marked or tested.
    def1.Used = true;
    def1.ClearChildrenCount = 0;
    auto again = Items({{"1", "a"}, {"1", "b"}});
    EXPECT_EQ(TZelXmlNode::ValidateChain(again.get(), ok, nullptr, defs.get(), false), "1=b");
    EXPECT_TRUE(ok);
    EXPECT_EQ(def1.ClearChildrenCount, 0);
    EXPECT_TRUE(def1.Used);
}

TEST_F(Validation, TrackUseReachesNestedLists) {
    // The parent consumes its definition; its sub-list clears the sub-definitions' marks
    // before each of its own items, so one sub-definition serves both.
    auto defs = MakeChain({"1"});
    auto& def = At(defs, 0);
    def.Subs = std::make_unique<TestItems>();
    static_cast<TestItems&>(*def.Subs).Add(std::make_unique<TestItem>("s", ""));

    TestItem parent("1", "p");
    parent.Subs = std::make_unique<TestItems>();
    auto& subs = static_cast<TestItems&>(*parent.Subs);
    subs.Add(std::make_unique<TestItem>("s", "x"));
    // "S" finds the sub-definition "s" regardless of case.
    subs.Add(std::make_unique<TestItem>("S", "y"));
    bool ok = false;
    std::string text;
    parent.ValidateTree(ok, text, nullptr, defs.get(), true);
    EXPECT_TRUE(ok);  // ValidateChain clears before each sub-item
    // The parent's text, then "; ", then the sub-list's label key (no lookup installed) and its
    // last item's text.
    EXPECT_EQ(text, "1; ITEM_LBL: S=y");
}

TEST_F(Validation, ContainerPrefixesLabelWhetherItemsPassOrFail) {
    ScopedTextLookup texts([](std::string_view key) {
        // ITEM_LBL becomes "Items" and every other key is shown with a leading '~'.
        return key == "ITEM_LBL" ? std::string("Items") : "~" + std::string(key);
    });
    auto definitionList = std::make_unique<TestItems>();
    static_cast<TestItems&>(*definitionList).Child = MakeChain({"1", "2"});

    TestItems list;
    list.Child = Items({{"1", "a"}, {"2", "b"}});
    bool ok = false;
    std::string text;
    EXPECT_EQ(list.ValidateTree(ok, text, nullptr, definitionList.get(), false),
              definitionList.get());
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "Items: 2=b");

    // A "9" has no definition in a non-empty list, so the item fails with "<~DOESNT_EXIST>", under
    // the same prefix.
    list.Child = Items({{"1", "a"}, {"9", "b"}});
    list.ValidateTree(ok, text, nullptr, definitionList.get(), false);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "Items: 9=b<~DOESNT_EXIST>");

    // Nested lists nest the prefixes.
    auto& def1 = At(static_cast<TestItems&>(*definitionList).Child, 0);
    def1.Subs = std::make_unique<TestItems>();
    static_cast<TestItems&>(*def1.Subs).Child = MakeChain({"7"});
    list.Child = Items({{"1", "a"}});
    auto& item = At(list.Child, 0);
    item.Subs = std::make_unique<TestItems>();
    static_cast<TestItems&>(*item.Subs).Child = Items({{"7", "bad"}});
    list.ValidateTree(ok, text, nullptr, definitionList.get(), false);
    EXPECT_FALSE(ok);
    // Each nested list adds its own "Items: " after the parent item's text and "; ".
    EXPECT_EQ(text, "Items: 1; Items: 7=bad<~INVALID>");
}

TEST_F(Validation, ContainerWithoutItemsOrDefinitionList) {
    TestItems definitionList;
    TestItems list;
    bool ok = false;
    std::string text = "before";
    list.ValidateTree(ok, text, nullptr, &definitionList, false);
    EXPECT_TRUE(ok);  // no items: nothing to say
    EXPECT_EQ(text, "before");

    // Items but an empty definition list: a failure with a text, never a silent one.
    list.Child = Items({{"1", "a"}});
    list.ValidateTree(ok, text, nullptr, &definitionList, false);
    EXPECT_FALSE(ok);
    // "items" is the list's own id, for which the empty definition list has no entry.
    EXPECT_EQ(text, "ITEM_LBL: items=<DOESNT_EXIST>");

    // A list id that no definition list has.
    definitionList.Child = MakeChain({"1"});
    // The definition list is looked up by the list's Id, and "custom" matches none.
    list.Id = "custom";
    list.ValidateTree(ok, text, nullptr, &definitionList, false);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "ITEM_LBL: custom=<DOESNT_EXIST>");
}

TEST_F(Validation, FixedIsOnlyEverCleared) {
    auto items = Items({{"1", "a"}, {"2", "edit"}});
    auto defs = MakeChain({"1", "2"});
    bool fixed = true;
    bool ok = false;
    // The value "edit" clears *fixed while the chain still passes; nothing here sets it back to
    // true.
    TZelXmlNode::ValidateChain(items.get(), ok, &fixed, defs.get(), false);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(fixed);
}

TEST(ClearUsed, ClearsEverySiblingAndRunsEachSiblingsOverride) {
    auto lists = std::make_unique<TestItems>();
    static_cast<TestItems&>(*lists).Child = MakeChain({"1", "2"});
    lists->Next = std::make_unique<TestItems>();
    static_cast<TestItems&>(*lists->Next).Child = MakeChain({"3"});
    for (TZelXmlNode* list = lists.get(); list; list = list->Next.get()) {
        list->Used = true;
        for (TZelXmlNode* n = static_cast<TestItems*>(list)->Child.get(); n; n = n->Next.get())
            n->Used = true;
    }
    // Clearing the first container reaches every container along Next and each container's Child
    // items.
    lists->ClearUsed();
    for (TZelXmlNode* list = lists.get(); list; list = list->Next.get()) {
        EXPECT_FALSE(list->Used);
        for (TZelXmlNode* n = static_cast<TestItems*>(list)->Child.get(); n; n = n->Next.get())
            EXPECT_FALSE(n->Used) << n->Id;
    }
}

TEST(GlobalsGuard, RestoresGlobals) {
    int stand_in = 0;
    {
        zel::sim::GlobalsGuard guard;
        BaudRate = 9600;
        ConfigXml = reinterpret_cast<TZelConfigXml*>(&stand_in);
        guard.FakeCatalogue();
        EXPECT_TRUE(CatalogueReady());
    }
    // Whatever the guarded scope changed, BaudRate is back to 19200, ConfigXml to null and the
    // catalogue to not ready.
    EXPECT_EQ(BaudRate, 19200);
    EXPECT_EQ(ConfigXml, nullptr);
    EXPECT_FALSE(CatalogueReady());
}

}  // namespace
}  // namespace zel::test
