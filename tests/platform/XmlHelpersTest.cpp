/*
 * Tests the free helpers around XmlNode. GetAttribute trims the value and turns absence, a null
 * node or a text node into an empty string. SetAttribute treats an empty value as success without
 * writing anything. GetChildText takes the last direct child whose base name matches, trimmed.
 * AddTextChild appends an element holding text, and the result survives a save and reload.
 */
#include <gtest/gtest.h>

#include "platform/XmlHelpers.h"

namespace zel {
namespace {

// The value "  7 " comes back trimmed as 7; an empty, missing, null-node or text-node case gives
// an empty string.
TEST(XmlHelpers, GetAttribute) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString("<a id='  7 ' e='' name='x y'>t</a>"));
    XmlNode a = doc.DocumentElement();
    struct Case {
        XmlNode node;
        std::string name, value;
    } cases[] = {
        {a, "id", "7"},     {a, "e", ""},          {a, "missing", ""},
        {a, "name", "x y"}, {XmlNode(), "id", ""}, {a.FirstChild(), "id", ""},  // text node
    };
    for (const auto& c : cases) EXPECT_EQ(GetAttribute(c.node, c.name), c.value) << c.name;
}

TEST(XmlHelpers, SetAttribute) {
    XmlDocument doc;
    XmlNode a = doc.DocumentNode().AppendElement("a");
    EXPECT_TRUE(SetAttribute(a, "id", "1"));
    EXPECT_TRUE(SetAttribute(a, "name", ""));        // empty: nothing written, success
    EXPECT_TRUE(SetAttribute(XmlNode(), "id", ""));  // empty wins over a null node
    EXPECT_FALSE(SetAttribute(XmlNode(), "id", "1"));
    EXPECT_FALSE(SetAttribute(a, "bad name", "1"));
    EXPECT_EQ(a.GetAttribute("id"), "1");
    // The empty value earlier wrote nothing, so the attribute is absent rather than empty.
    EXPECT_EQ(a.GetAttribute("name"), std::nullopt);
}

TEST(XmlHelpers, GetChildText) {
    XmlDocument doc;
    ASSERT_TRUE(
        doc.LoadFromString("<s><unit> mV </unit><other>o</other><x:unit>  <b>deg</b> C "
                           "</x:unit><deep><unit>no</unit></deep></s>"));
    XmlNode s = doc.DocumentElement();
    EXPECT_EQ(GetChildText(s, "unit"), "deg C");  // last match wins, prefix ignored, trimmed
    EXPECT_EQ(GetChildText(s, "other"), "o");
    EXPECT_EQ(GetChildText(s, "missing"), "");
    // The unit inside deep is never read, so only direct children are searched; an empty name, a
    // missing name and a null node all give an empty string.
    EXPECT_EQ(GetChildText(s, ""), "");
    EXPECT_EQ(GetChildText(XmlNode(), "unit"), "");
}

TEST(XmlHelpers, AddTextChild) {
    XmlDocument doc;
    XmlNode root = doc.DocumentNode().AppendElement("sensor");
    EXPECT_TRUE(AddTextChild(doc, root, "unit",
                             "\xc2\xb0"
                             "C"));
    EXPECT_TRUE(AddTextChild(doc, root, "empty", ""));
    EXPECT_FALSE(AddTextChild(doc, XmlNode(), "unit", "x"));
    EXPECT_FALSE(AddTextChild(doc, root, "EN G", "x"));
    EXPECT_FALSE(AddTextChild(doc, root.FirstChild().FirstChild(), "unit",
                              "x"));  // a text node holds no children
    EXPECT_EQ(GetChildText(root, "unit"),
              "\xc2\xb0"
              "C");
    XmlDocument again;
    ASSERT_TRUE(again.LoadFromString(doc.SaveToString()));
    EXPECT_EQ(GetChildText(again.DocumentElement(), "unit"),
              "\xc2\xb0"
              "C");
    // An empty text still creates its element, so after reload there are two children, and the
    // second has empty text.
    EXPECT_EQ(again.DocumentElement().ChildNodes().size(), 2u);
    EXPECT_EQ(again.DocumentElement().ChildNodes()[1].Text(), "");
}

}  // namespace
}  // namespace zel
