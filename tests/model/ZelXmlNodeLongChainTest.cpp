#include <gtest/gtest.h>

#include "model/ZelXmlNode.h"
#include "platform/XmlDom.h"
#include "tests/model/XmlTestItems.h"
#include "tests/sim/GlobalsGuard.h"

namespace zel::test {
namespace {

// A hand-made file can hold any number of siblings; nothing along a chain may recurse.
TEST(LongChain, HundredThousandSiblingsLoadSaveValidateAndDestroy) {
    constexpr int count = 100000;
    std::string text = "<root><items>";
    text.reserve(count * 32);
    for (int i = 1; i <= count; ++i) text += "<item id=\"" + std::to_string(i) + "\" value=\"v\"/>";
    text += "</items></root>";

    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString(text));
    auto lists = TZelXmlNode::ReadChildren(std::make_unique<TestItems>(), doc.DocumentElement());
    ASSERT_NE(lists, nullptr);
    auto& list = static_cast<TestItems&>(*lists);
    int seen = 0;
    for (TestItem& item : list.Items()) {
        (void)item;
        ++seen;
    }
    EXPECT_EQ(seen, count);
    EXPECT_EQ(TZelXmlNode::MaxId(list.Child.get()), count);
    EXPECT_EQ(TZelXmlNode::FindById(list.Child.get(), "99999")->Id, "99999");

    XmlDocument out;
    ASSERT_TRUE(out.LoadFromString("<root/>"));
    ASSERT_TRUE(TZelXmlNode::WriteChain(lists.get(), out, out.DocumentElement()));
    XmlDocument again;
    ASSERT_TRUE(again.LoadFromString(out.SaveToString()));
    auto reread = TZelXmlNode::ReadChildren(std::make_unique<TestItems>(), again.DocumentElement());
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(TZelXmlNode::MaxId(static_cast<TestItems&>(*reread).Child.get()), count);

    // Validation walks the whole chain (one short definition list keeps the searches cheap;
    // with TrackUse its marks are cleared before each of the 100 000 items).
    zel::sim::GlobalsGuard globals;
    globals.FakeCatalogue();
    for (TestItem& item : list.Items()) item.Id = "1";
    auto definitions = std::make_unique<TestItems>();
    definitions->Child = MakeChain({"1"});
    bool ok = false;
    std::string result;
    list.ValidateTree(ok, result, nullptr, definitions.get(), true);
    EXPECT_TRUE(ok) << result;
    EXPECT_EQ(result, "ITEM_LBL: 1=v");
    EXPECT_EQ(static_cast<TestItem&>(*definitions->Child).ClearChildrenCount, count);

    // A long definition chain is cleared in one walk.
    auto& longDefinitions = static_cast<TestItems&>(*reread);
    for (TestItem& item : longDefinitions.Items()) item.Used = true;
    reread->ClearUsed();
    for (TestItem& item : longDefinitions.Items()) ASSERT_FALSE(item.Used);

    // Removing the last node walks the chain without recursion as well.
    TZelXmlNode::RemoveById(std::to_string(count), longDefinitions.Child);
    EXPECT_EQ(TZelXmlNode::MaxId(longDefinitions.Child.get()), count - 1);
    // Destruction of both chains happens at the end of the scope.
}

}  // namespace
}  // namespace zel::test
