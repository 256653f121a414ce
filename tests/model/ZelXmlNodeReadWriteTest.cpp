/*
 * Tests how TZelXmlNode::ReadChildren builds sibling chains of TestItem objects from XML elements,
 * and how WriteChain turns such chains back into elements. Each test parses a text, reads it
 * through a TestItems prototype and checks the chain with Describe, whose expected strings give
 * each id, then ':' and the name when there is one. The write tests save the output document and
 * read it again to show the round trip. The last test checks the nesting depth limit and its flag.
 */
#include <gtest/gtest.h>

#include "model/ZelXmlNode.h"
#include "platform/MessageText.h"
#include "platform/XmlDom.h"
#include "tests/model/XmlTestItems.h"

namespace zel::test {
namespace {

// A parse failure is reported with the text, but the test goes on with the document it got, so the
// later checks on the list fail too.
XmlDocument Parse(std::string_view text) {
    XmlDocument doc;
    EXPECT_TRUE(doc.LoadFromString(text)) << text;
    return doc;
}

// The prototype decides which elements match and what is made: with TestItems, each matching
// element under the root becomes one list container.
std::unique_ptr<TZelXmlNode> ReadList(const XmlDocument& doc) {
    return TZelXmlNode::ReadChildren(std::make_unique<TestItems>(), doc.DocumentElement());
}

// Unchecked downcast: only valid for nodes read through a TestItems prototype, as ReadList does.
TestItems& AsList(const std::unique_ptr<TZelXmlNode>& node) {
    return static_cast<TestItems&>(*node);
}

TEST(ReadChildren, ReadsMatchingChildrenInOrderAndSkipsOthers) {
    // Every text key comes back as "T(key)", so nameid='KEY' shows as "T(KEY)" and the name
    // attribute beside it is ignored.
    ScopedTextLookup texts([](std::string_view key) { return "T(" + std::string(key) + ")"; });
    XmlDocument doc = Parse(
        "<root><items>"
        "<other id='x'/><!-- note --><item id=' 1 ' name=' first ' value='a'/>"
        "<p:item xmlns:p='urn:x' id='2' nameid='KEY' name='ignored'/>"
        "<items><item id='nested'/></items>"
        "<item id='3'><items><item id='31'/><item id='32'/></items></item>"
        "</items></root>");
    auto list = ReadList(doc);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Next, nullptr);
    // The blanks around ' 1 ' and ' first ' are trimmed, the prefixed p:item counts as an item,
    // and the <items> placed directly in the list is not read as an item, so 'nested' is absent.
    EXPECT_EQ(Describe(AsList(list).Child.get()), "1:first,2:T(KEY),3");
    EXPECT_EQ(AsList(list).First()->Value, "a");
    // The third item's own <items> child is read into its Subs list, which gives "31,32".
    auto* third = static_cast<TestItem*>(AsList(list).Child->Next->Next.get());
    ASSERT_NE(third->Subs, nullptr);
    EXPECT_EQ(Describe(AsList(third->Subs).Child.get()), "31,32");
}

TEST(ReadChildren, EmptyAndMissingLists) {
    XmlDocument doc = Parse("<root><items><other/></items></root>");
    auto list = ReadList(doc);
    ASSERT_NE(list, nullptr);
    // An <items> element with no matching child still gives a container, with a null Child.
    EXPECT_EQ(AsList(list).Child, nullptr);

    XmlDocument none = Parse("<root><other/></root>");
    // No <items> element, a null element or a null prototype all give null.
    EXPECT_EQ(ReadList(none), nullptr);
    EXPECT_EQ(TZelXmlNode::ReadChildren(std::make_unique<TestItems>(), XmlNode()), nullptr);
    EXPECT_EQ(TZelXmlNode::ReadChildren(nullptr, doc.DocumentElement()), nullptr);
}

TEST(ReadChildren, SeveralListElementsMakeAChainOfContainers) {
    XmlDocument doc = Parse("<root><items><item id='1'/></items><x/><items/></root>");
    auto lists = ReadList(doc);
    ASSERT_NE(lists, nullptr);
    // The <x/> between the two <items> elements does not break the chain of containers; the second
    // container, being empty, has no Child.
    ASSERT_NE(lists->Next, nullptr);
    EXPECT_EQ(lists->Next->Next, nullptr);
    EXPECT_EQ(Describe(AsList(lists).Child.get()), "1");
    EXPECT_EQ(AsList(lists->Next).Child, nullptr);
}

TEST(ReadChildren, TypedListField) {
    XmlDocument doc = Parse("<root><items><item id='1' value='v'/></items></root>");
    // The typed form needs no cast; a null element gives null here as well.
    std::unique_ptr<TestItems> list = ReadChain<TestItems>(doc.DocumentElement());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->First()->Value, "v");
    EXPECT_EQ(ReadChain<TestItems>(XmlNode()), nullptr);
}

TEST(ReadChildren, StartIndexAndClassWithoutCreateNew) {
    XmlDocument doc = Parse("<root><item id='1'/><item id='2'/><item id='3'/></root>");
    // With start index 1 the chain begins at the second item, "2,3".
    auto chain = TZelXmlNode::ReadChildren(std::make_unique<TestItem>(), doc.DocumentElement(), 1);
    EXPECT_EQ(Describe(chain.get()), "2,3");

    // A plain node cannot make another of itself: at most one object.
    auto single =
        TZelXmlNode::ReadChildren(std::make_unique<TZelXmlNode>("item"), doc.DocumentElement());
    EXPECT_EQ(Describe(single.get()), "1");
}

TEST(WriteChain, RoundTripDropsForeignElementsAndEmptyAttributes) {
    XmlDocument doc = Parse(
        "<root><items name=''><other/><item id='1' name='a' value='v'/>"
        "<p:item xmlns:p='urn:x' id='2'/><item name='noid'>"
        "<items><item id='31'/></items></item></items></root>");
    auto list = ReadList(doc);
    ASSERT_NE(list, nullptr);

    XmlDocument out;
    ASSERT_TRUE(out.LoadFromString("<out/>"));
    // The output keeps no <other/>, no 'p:' prefix and no empty name='' attribute.
    ASSERT_TRUE(TZelXmlNode::WriteChain(list.get(), out, out.DocumentElement()));
    const std::string expected =
        "<out><items><item id=\"1\" name=\"a\" value=\"v\"/><item id=\"2\"/>"
        "<item name=\"noid\"><items><item id=\"31\"/></items></item></items></out>";
    // Whatever the indentation: blanks next to markup are dropped before comparing.
    std::string saved = out.SaveToString();
    std::string compact;
    // A blank is dropped when the next character is '<', '/' or '>', or when the last kept one is
    // '>'; so "<out>\n  <items>" becomes "<out><items>", while the blank between two attributes
    // stays.
    for (std::size_t i = 0; i < saved.size(); ++i) {
        bool blank = saved[i] == ' ' || saved[i] == '\n' || saved[i] == '\t' || saved[i] == '\r';
        bool nextToMarkup = (i + 1 < saved.size() && std::string_view("</>").find(saved[i + 1]) !=
                                                         std::string_view::npos) ||
                            (!compact.empty() && compact.back() == '>');
        if (!(blank && nextToMarkup)) compact += saved[i];
    }
    EXPECT_EQ(compact, expected);

    // Reading what was written gives the same objects.
    XmlDocument again = Parse(out.SaveToString());
    auto reread = ReadList(again);
    ASSERT_NE(reread, nullptr);
    // The item written without an id reads back with an empty id, ":noid".
    EXPECT_EQ(Describe(AsList(reread).Child.get()), "1:a,2,:noid");
}

TEST(WriteChain, NullParentFails) {
    XmlDocument out;
    TestItem item("1", "v");
    // A null parent fails for a single item, a chain and a list alike.
    EXPECT_FALSE(item.Write(out, XmlNode()));
    EXPECT_FALSE(TZelXmlNode::WriteChain(&item, out, XmlNode()));
    TestItems list;
    EXPECT_FALSE(list.Write(out, XmlNode()));
}

TEST(WriteChain, StopsAtAnElementThatCannotBeCreated) {
    XmlDocument out;
    ASSERT_TRUE(out.LoadFromString("<out/>"));
    auto chain = MakeChain({"1", "2", "3"});
    // A tag with a space cannot be created, so WriteChain fails at the second node and never
    // reaches "3"; the first element stays in the document.
    chain->Next->Tag = "bad name";
    EXPECT_FALSE(TZelXmlNode::WriteChain(chain.get(), out, out.DocumentElement()));
    // The node before stays written.
    XmlDocument again = Parse(out.SaveToString());
    EXPECT_EQ(
        Describe(
            TZelXmlNode::ReadChildren(std::make_unique<TestItem>(), again.DocumentElement()).get()),
        "1");
}

TEST(ReadChildren, TooDeepNestingIsRefusedNotFollowed) {
    std::string text = "<root>";
    // Each level of this text is one <items><item> pair, 50 more than MaxReadDepth.
    const int depth = TZelXmlNode::MaxReadDepth + 50;
    for (int i = 0; i < depth; ++i) text += "<items><item id='" + std::to_string(i) + "'>";
    for (int i = 0; i < depth; ++i) text += "</item></items>";
    text += "</root>";
    XmlDocument doc = Parse(text);
    // The flag starts clear; reading still returns a list, sets the flag, and taking the flag
    // clears it, so the second call gives false.
    EXPECT_FALSE(TZelXmlNode::TakeReadTooDeep());
    auto list = ReadList(doc);
    EXPECT_NE(list, nullptr);
    EXPECT_TRUE(TZelXmlNode::TakeReadTooDeep());
    EXPECT_FALSE(TZelXmlNode::TakeReadTooDeep());
}

}  // namespace
}  // namespace zel::test
