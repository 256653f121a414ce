/*
 * Tests the XmlDocument and XmlNode layer over pugixml. A failed load leaves no root. Lookup by
 * tag name and by base name is checked, along with which text nodes are kept, and attribute
 * reading and writing with name checks. Saved files reload to the same bytes, and legacy encodings
 * are converted to UTF-8. Character references are resolved as pugixml itself would resolve them,
 * and references to no valid character fail the load. Entities from a DOCTYPE are not expanded.
 * AtomicWrite and Save replace a file whole, or else leave the old one with no temporary file
 * beside it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "platform/Files.h"
#include "platform/PrivateTempDir.h"
#include "platform/XmlDom.h"
#include "platform/XmlReferences.h"
#include "tests/sim/TempFolder.h"

namespace zel {
namespace {

// Writes the bytes in binary under a unique name, so Load sees them exactly as given; nothing here
// removes the file afterwards.
std::string WriteTemp(std::string_view bytes) {
    std::string path = PrivateTempDir::UniqueName("xml", ".xml");
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Each bad text is loaded into a document that already holds <old/>, so a failed load must also
// throw away the earlier root, not keep it. The cases include a second root, text outside the
// root, a file with only a comment, and an unquoted attribute value.
TEST(XmlDom, FailedOrPartialParseLeavesNoRoot) {
    const char* bad[] = {
        "",         "<a>",      "<a><b></a>", "not xml",
        "<a/><b/>", "<a/>text", "text<a/>",   "<!-- only a comment -->",
        "<a b=1/>",
    };
    for (const char* text : bad) {
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadFromString("<old/>"));
        EXPECT_FALSE(doc.LoadFromString(text)) << text;
        EXPECT_FALSE(doc.DocumentElement()) << text;
        EXPECT_TRUE(doc.GetElementsByTagName("*").empty()) << text;
    }
    XmlDocument doc;
    // A file with mismatched tags fails in the same way, and so does a path whose folder does not
    // exist.
    EXPECT_FALSE(doc.Load(WriteTemp("<zelconfig><sensors></zelconfig>")));
    EXPECT_FALSE(doc.DocumentElement());
    EXPECT_FALSE(doc.Load("/nonexistent/folder/file.xml"));
}

// The name must match in full, prefix included. Matches come in document order at every depth: 1,
// then 2 nested inside it, then 3. The element x:zelconfig is found only by its full prefixed
// name.
TEST(XmlDom, GetElementsByTagNameSearchesAllDescendantsInOrder) {
    XmlDocument doc;
    ASSERT_TRUE(
        doc.LoadFromString("<a><zelconfig id='1'><b><zelconfig id='2'/></b></zelconfig>"
                           "<zelconfig id='3'/><x:zelconfig id='4'/></a>"));
    auto found = doc.GetElementsByTagName("zelconfig");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].GetAttribute("id"), "1");
    EXPECT_EQ(found[1].GetAttribute("id"), "2");
    EXPECT_EQ(found[2].GetAttribute("id"), "3");
    EXPECT_EQ(doc.GetElementsByTagName("x:zelconfig").size(), 1u);
    EXPECT_EQ(doc.DocumentElement().NodeName(), "a");
}

// BaseName drops the prefix but not the case, so x:sensor matches and Sensor does not, while
// NodeName keeps the prefix.
TEST(XmlDom, PrefixedChildMatchedByBaseName) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString(
        "<sensors><x:sensor id='1'/><sensor id='2'/><Sensor id='3'/></sensors>"));
    std::vector<std::string> ids;
    for (XmlNode c : doc.DocumentElement().ChildNodes())
        if (c.BaseName() == "sensor") ids.push_back(*c.GetAttribute("id"));
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(doc.DocumentElement().FirstChild().NodeName(), "x:sensor");
}

// Text nodes made only of blanks between elements are dropped. A text node with any other
// character is kept whole, leading newline and spaces included, and the text inside b keeps its
// spaces.
TEST(XmlDom, WhitespaceTextDroppedMixedTextKept) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString("<a>\n  <b> x </b>\n  <c/>\n  tail <d>y</d>\n</a>"));
    auto children = doc.DocumentElement().ChildNodes();
    ASSERT_EQ(children.size(), 4u);  // b, c, "tail", d
    EXPECT_EQ(children[0].NodeName(), "b");
    EXPECT_EQ(children[1].NodeName(), "c");
    EXPECT_FALSE(children[2].IsElement());
    EXPECT_EQ(children[2].Text(), "\n  tail ");
    EXPECT_EQ(children[0].Text(), " x ");
}

// Text joins text and CDATA from all descendants in order, leaves out the comment and the
// processing instruction, and resolves entity and character references; this gives 1, 2, <3>, 4, &
// and A.
TEST(XmlDom, TextIsAllDescendantTextAndCdata) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString("<a>1<b>2<![CDATA[<3>]]></b><!--no--><?pi no?>4&amp;&#65;</a>"));
    EXPECT_EQ(doc.DocumentElement().Text(), "12<3>4&A");
}

// An absent attribute gives nullopt and an empty one gives an empty string; values are not
// trimmed, and a null node gives nullopt.
TEST(XmlDom, AttributesAbsentOrEmpty) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString("<a e='' v=' x '/>"));
    XmlNode a = doc.DocumentElement();
    EXPECT_EQ(a.GetAttribute("missing"), std::nullopt);
    EXPECT_EQ(a.GetAttribute("e"), "");
    EXPECT_EQ(a.GetAttribute("v"), " x ");
    EXPECT_EQ(XmlNode().GetAttribute("v"), std::nullopt);
    EXPECT_TRUE(a.SetAttribute("v", "y"));
    EXPECT_EQ(a.GetAttribute("v"), "y");
}

// An attribute given twice is kept twice by the parser: the names say so, the value read is
// the first one's.
TEST(XmlDom, AttributeNamesInDocumentOrderEachAsOftenAsGiven) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString("<a level='1' hash='h' level='2'><b/>text</a>"));
    const XmlNode a = doc.DocumentElement();
    EXPECT_EQ(a.AttributeNames(), (std::vector<std::string>{"level", "hash", "level"}));
    EXPECT_EQ(a.GetAttribute("level"), "1");
    // An element with no attributes, a text node and a null node all give an empty list.
    EXPECT_EQ(a.FirstChild().AttributeNames(), std::vector<std::string>{});
    EXPECT_EQ(a.FirstChild().NextSibling().AttributeNames(), std::vector<std::string>{});
    EXPECT_EQ(XmlNode().AttributeNames(), std::vector<std::string>{});
}

// For each name, IsValidXmlName, AppendElement and SetAttribute must agree. Empty names, names
// with spaces or markup characters, names starting with a digit, hyphen or dot, and bytes that
// form no valid name are refused. Non-ASCII letters are accepted.
TEST(XmlDom, InvalidNamesRefused) {
    struct Case {
        std::string name;
        bool valid;
    } cases[] = {
        {"", false},      {"EN G", false},
        {"1abc", false},  {"-a", false},
        {".a", false},    {"a<b", false},
        {"a&", false},    {"\xff", false},
        {"a\xc3", false}, {"a", true},
        {"_a", true},     {"x:sensor", true},
        {"a-b.c1", true}, {"\xc3\xa9t\xc3\xa9", true},  // été
    };
    XmlDocument doc;
    XmlNode root = doc.DocumentNode().AppendElement("root");
    ASSERT_TRUE(root);
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidXmlName(c.name), c.valid) << c.name;
        EXPECT_EQ(static_cast<bool>(root.AppendElement(c.name)), c.valid) << c.name;
        EXPECT_EQ(root.SetAttribute(c.name, "v"), c.valid) << c.name;
    }
    // The document node already holds root, so it refuses a second element and also refuses text;
    // a null node refuses everything.
    EXPECT_FALSE(doc.DocumentNode().AppendElement("second"));  // one root only
    EXPECT_FALSE(doc.DocumentNode().AppendText("x"));
    EXPECT_FALSE(XmlNode().AppendElement("a"));
}

// The attribute holds a quote, <, & and a tab, which must be escaped to survive. The unit text has
// leading and trailing spaces, and mixed holds text, an element, then text again.
TEST(XmlDom, SaveHasNoDeclarationAndReloadsIdentically) {
    XmlDocument doc;
    XmlNode root = doc.DocumentNode().AppendElement("zelconfig");
    XmlNode sensors = root.AppendElement("sensors");
    XmlNode sensor = sensors.AppendElement("sensor");
    sensor.SetAttribute("id", "1");
    sensor.SetAttribute("name",
                        "a \"q\" <&> \xc2\xb0"
                        "C\t");
    sensor.AppendElement("unit").AppendText(
        "  \xc2\xb0"
        "C  ");
    XmlNode mixed = root.AppendElement("mixed");
    mixed.AppendText("x ");
    mixed.AppendElement("b").AppendText("y");
    mixed.AppendText(" z");
    root.AppendElement("empty");

    std::string path = PrivateTempDir::UniqueName("save", ".xml");
    ASSERT_TRUE(doc.Save(path));
    std::string saved = test::ReadWholeFile(path);
    // rfind with a start of 0 only matches at the very beginning, so the saved file must start at
    // the root element, with no XML declaration.
    EXPECT_EQ(saved.rfind("<zelconfig", 0), 0u) << saved;

    XmlDocument again;
    ASSERT_TRUE(again.Load(path));
    // Saving the reloaded document must give the same bytes, which shows that escaping and blanks
    // round-trip. The three children of mixed show that its text nodes were neither merged nor
    // dropped.
    EXPECT_EQ(again.SaveToString(), saved);
    XmlNode s = again.GetElementsByTagName("sensor").at(0);
    EXPECT_EQ(s.GetAttribute("name"),
              "a \"q\" <&> \xc2\xb0"
              "C\t");
    EXPECT_EQ(s.FirstChild().Text(),
              "  \xc2\xb0"
              "C  ");
    EXPECT_EQ(again.GetElementsByTagName("mixed").at(0).Text(), "x y z");
    EXPECT_EQ(again.GetElementsByTagName("mixed").at(0).ChildNodes().size(), 3u);
}

// The declaration is kept but rewritten with encoding UTF-8 in upper case, and comments and
// processing instructions survive both outside and inside the root.
TEST(XmlDom, CommentsPiAndDeclarationKept) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!--c--><a><?pi data?><!--d--></a>"));
    std::string out = doc.SaveToString();
    EXPECT_EQ(out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << out;
    EXPECT_NE(out.find("<!--c-->"), std::string::npos);
    EXPECT_NE(out.find("<?pi data?>"), std::string::npos);
    EXPECT_NE(out.find("<!--d-->"), std::string::npos);
}

// Each body is stored in the declared encoding. After loading, text and attribute values must be
// UTF-8, and a save declares UTF-8. An encoding name that cannot be resolved fails the load.
TEST(XmlDom, LegacyEncodingsTranscoded) {
    struct Case {
        std::string encoding;
        std::string body;
        std::string text;
    } cases[] = {
        {"windows-1252",
         "\xb0"
         "C \x80",
         "\xc2\xb0"
         "C \xe2\x82\xac"},
        {"Windows-1250", "\xb9\x9a", "\xc4\x85\xc5\xa1"},  // ąš
        {"ISO-8859-1", "\xb0\xe9", "\xc2\xb0\xc3\xa9"},
        {"windows-1251", "\xc0", "\xd0\x90"},  // А, through the C library
    };
    for (const auto& c : cases) {
        XmlDocument doc;
        std::string file = "<?xml version=\"1.0\" encoding=\"" + c.encoding + "\"?>\n<a n=\"" +
                           c.body + "\">" + c.body + "</a>";
        ASSERT_TRUE(doc.Load(WriteTemp(file))) << c.encoding;
        EXPECT_EQ(doc.DocumentElement().Text(), c.text) << c.encoding;
        EXPECT_EQ(doc.DocumentElement().GetAttribute("n"), c.text) << c.encoding;
        EXPECT_EQ(doc.SaveToString().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u)
            << c.encoding;
    }
    XmlDocument doc;
    EXPECT_FALSE(doc.LoadFromString("<?xml version=\"1.0\" encoding=\"no-such-charset\"?><a/>"));
}

// The layer resolves references itself where a character reference may stand, and lets the
// parser resolve them elsewhere; either way every one that stands for a character comes out as
// the parser's own resolution gives it, in attribute values and in text. Each value is read as
// written, and beside a character reference in a comment or in CDATA, which sends it through
// the layer's own resolution.
TEST(XmlDom, ReferencesResolveAsTheParserResolvesThem) {
    // Each value is written both as an attribute value and as the root's text.
    const char* const values[] = {
        "&#65;&#x41;&#x4a;&#x4A;",         // decimal, hex of either case
        "&#x10FFFF;&#x1F600;&#233;",       // past one byte, the last character
        "&#1;&#9;&#10;&#13;x",             // controls, and blanks the parser keeps as written
        "&amp;&lt;&gt;&apos;&quot;",       // the predefined entities
        "&#38;lt; &amp;amp;",              // resolved once, not again
        "&amp;#0; &amp;#x41;",             // no references once resolved
        "&#X41; &#; &#x; &#12a; &#65 &#",  // no references
        "&am&amp; &foo; &ampx; tail&",
        "a\tb\r\nc  d\r&amp;\n&lt;\r\n",  // blanks written as such, beside entities
    };
    const struct {
        const char* what;
        const char* before;  // before the root
        const char* inside;  // after the value's text
    } beside[] = {
        {"as written", "", ""},
        {"beside a reference in a comment", "<!--&#65;-->", ""},
        {"beside a reference in CDATA", "", "<b><![CDATA[&#0;]]></b>"},
    };
    // Each value is tried with each setting, and pugixml's own parse of the same text serves as
    // the expected result for the attribute and for the first text child.
    for (const std::string value : values) {
        for (const auto& b : beside) {
            SCOPED_TRACE(value + " " + b.what);
            const std::string file =
                std::string(b.before) + "<a v=\"" + value + "\">" + value + b.inside + "</a>";
            // For example, the predefined entities row holds no &# as written, so the layer leaves
            // it to the parser. The same row behind <!--&#65;--> holds one in the file, and the
            // layer must resolve it.
            const bool resolvedByTheLayer =
                value.find("&#") != std::string::npos || *b.before || *b.inside;
            EXPECT_EQ(MayHoldCharacterReference(file), resolvedByTheLayer);
            pugi::xml_document expected;
            ASSERT_TRUE(expected.load_string(file.c_str()));
            XmlDocument doc;
            ASSERT_TRUE(doc.LoadFromString(file));
            EXPECT_EQ(doc.DocumentElement().GetAttribute("v"),
                      std::string(expected.document_element().attribute("v").value()));
            EXPECT_EQ(doc.DocumentElement().FirstChild().Text(),
                      std::string(expected.document_element().text().get()));
        }
    }
}

// A character reference to no character a value can hold fails the parse, wherever a value
// holds it and whatever the file's encoding, instead of cutting the value at a NUL or leaving
// bytes that are not UTF-8; the same text where it is no reference loads.
TEST(XmlDom, AReferenceToNoCharacterFailsTheParse) {
    // Each row is loaded from a string and from a file. A row that loads must give a root, and a
    // row that fails must give no root and the NotXml failure kind.
    const struct {
        const char* what;
        std::string file;
        bool loads;
    } cases[] = {
        {"&#0; in an attribute", "<a v=\"Every &#0;TAIL\"/>", false},
        {"&#x0; in text", "<a>Every &#x0;TAIL</a>", false},
        {"&#x00000; in text", "<a><b>x</b>&#x00000;</a>", false},
        {"2^32, a NUL to the parser", "<a v=\"&#4294967296;\"/>", false},
        {"2^32 + 65, an A to the parser", "<a v=\"&#4294967361;\"/>", false},
        {"a high surrogate", "<a v=\"&#xD800;\"/>", false},
        {"a low surrogate", "<a>&#57343;</a>", false},
        {"one past the last character", "<a v=\"&#x110000;\"/>", false},
        {"in the declaration", "<?xml version=\"1.0&#0;\"?><a/>", false},
        {"after a windows-1252 declaration",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a v=\"\xb0&#0;\"/>", false},
        {"in UTF-7", "<?xml version=\"1.0\" encoding=\"UTF-7\"?><a v=\"2+ACYAIw-x0+ADs-1\"/>",
         false},
        {"in UTF-16", std::string("\xff\xfe<\0a\0>\0&\0#\0\x30\0;\0<\0/\0a\0>\0", 24), false},
        {"in a comment", "<a><!-- &#0; --></a>", true},
        {"in CDATA", "<a><![CDATA[&#0;]]></a>", true},
        {"in a processing instruction", "<a><?pi &#0;?></a>", true},
        {"&#65; and the last character", "<a v=\"&#65;&#x10FFFF;\">&#x41;</a>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row holds a '&#' in the text the parser gets: the layer resolves it.
        const std::optional<std::string> parsed = XmlTextToParse(c.file);
        ASSERT_TRUE(parsed);
        EXPECT_TRUE(MayHoldCharacterReference(*parsed));
        XmlDocument doc;
        EXPECT_EQ(doc.LoadFromString(c.file), c.loads);
        EXPECT_EQ(static_cast<bool>(doc.DocumentElement()), c.loads);
        EXPECT_EQ(doc.LastLoadFailure(),
                  c.loads ? XmlDocument::LoadFailure::None : XmlDocument::LoadFailure::NotXml);
        // Loading from a file must reach the same result as loading from a string, including for
        // the rows that declare an encoding.
        EXPECT_EQ(doc.Load(WriteTemp(c.file)), c.loads);
    }
}

// The DOCTYPE defines y as three copies of x. The load must still succeed, but no boom text may
// appear, so defined entities are not expanded.
TEST(XmlDom, NoEntityExpansion) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString(
        "<!DOCTYPE a [<!ENTITY x \"boom\"><!ENTITY y \"&x;&x;&x;\">]><a>&y;&lt;</a>"));
    EXPECT_EQ(doc.DocumentElement().Text().find("boom"), std::string::npos);
}

// Writing the same path twice must leave only the second content.
TEST(AtomicWrite, ReplacesAndFailureLeavesOldFile) {
    std::string dir = PrivateTempDir::UniqueName("aw", "");
    std::filesystem::create_directory(dir);
    std::string path = dir + "/f.xml";
    ASSERT_TRUE(AtomicWrite(path, "old"));
    ASSERT_TRUE(AtomicWrite(path, "new"));
    EXPECT_EQ(test::ReadWholeFile(path), "new");

    // A folder where the file should be: the rename cannot happen.
    std::string blocked = dir + "/blocked";
    std::filesystem::create_directory(blocked);
    // A folder sits at the target path, so the write must fail and leave that folder in place.
    EXPECT_FALSE(AtomicWrite(blocked, "x"));
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    // The parent folder does not exist, so the write must fail.
    EXPECT_FALSE(AtomicWrite(dir + "/missing/f.xml", "x"));

    // A document that cannot be saved there leaves the old file and no temporary behind.
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString("<a/>"));
    EXPECT_FALSE(doc.Save(dir + "/missing/f.xml"));
    std::filesystem::create_directory(dir + "/ro");
    ASSERT_TRUE(AtomicWrite(dir + "/ro/f.xml", "old"));
    // Owner read and execute with no write permission keeps a temporary file from being created in
    // ro, so the save should fail and leave the old file.
    std::filesystem::permissions(
        dir + "/ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    bool refused = !doc.Save(dir + "/ro/f.xml");
    // Write permission is given back right after the save, so the folder does not stay read-only
    // for the rest of the test.
    std::filesystem::permissions(dir + "/ro", std::filesystem::perms::owner_all);
    if (refused) {  // running as root ignores the mode
        EXPECT_EQ(test::ReadWholeFile(dir + "/ro/f.xml"), "old");
    }
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++entries;
    // Exactly three entries means no failed write above left a temporary file in dir.
    EXPECT_EQ(entries, 3);  // f.xml, blocked, ro
    EXPECT_EQ(test::ReadWholeFile(path), "new");

    // An empty document is not saved over a file.
    XmlDocument empty;
    // A document with no root refuses to save and leaves the existing file unchanged.
    EXPECT_FALSE(empty.Save(path));
    EXPECT_EQ(test::ReadWholeFile(path), "new");
}

}  // namespace
}  // namespace zel
