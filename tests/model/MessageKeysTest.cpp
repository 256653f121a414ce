// Every message key the program's sources hand to the language lookup has an English text in
// the shipped language file, so no user ever sees a bare key such as "RANGE:1...3600". The
// sources are scanned as they stand, so code added later is held to it too.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Text.h"
#include "platform/XmlDom.h"
#include "platform/XmlHelpers.h"
#include "tests/model/ConfigTestUtil.h"
#include "tests/model/MessageKeyScan.h"

namespace zel::test {
namespace {

namespace fs = std::filesystem;

// The source tree: the fixtures folder is tests/fixtures in it.
fs::path SourceRoot() {
    // Three parent steps lead from the fixtures path to the tree that holds data/ and the program
    // sources, which every test below reads.
    return fs::path(FixturePath("")).parent_path().parent_path().parent_path();
}

// The program's own C++ sources: every folder but the tests, benchmarks, build trees and
// hidden ones.
std::vector<KeyScanFile> ProgramSources(const fs::path& root) {
    // Folders whose names start with '.' or "build" are skipped at any depth, and tests and bench
    // only directly under the root. Only .h, .hpp, .cpp and .cc files are read, each named by its
    // path relative to the root for the reports.
    std::vector<KeyScanFile> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()) {
            const bool skipped = name.starts_with(".") || name.starts_with("build") ||
                                 (it.depth() == 0 && (name == "tests" || name == "bench"));
            // Disabling recursion before the iterator advances keeps it from entering the skipped
            // folder at all.
            if (skipped) it.disable_recursion_pending();
            continue;
        }
        const std::string extension = it->path().extension().string();
        if (extension != ".h" && extension != ".hpp" && extension != ".cpp" && extension != ".cc")
            continue;
        files.push_back(
            {fs::relative(it->path(), root).string(), ReadWholeFile(it->path().string())});
    }
    return files;
}

// Key -> English text of the language file.
std::map<std::string, std::string> EnglishTexts(const fs::path& file) {
    std::map<std::string, std::string> texts;
    XmlDocument document;
    // A failed load records a test failure and leaves the map empty, so every key then counts as
    // missing. A repeated id keeps the text of its last element.
    EXPECT_TRUE(document.Load(file.string())) << file;
    for (const XmlNode& text : document.GetElementsByTagName("text"))
        texts[GetAttribute(text, "id")] = Trim(GetChildText(text, "ENG"));
    return texts;
}

TEST(MessageKeys, EveryKeyTheSourcesUseHasAnEnglishText) {
    const fs::path root = SourceRoot();
    const std::vector<KeyScanFile> files = ProgramSources(root);
    // A wrong root would find few or no files and pass without checking anything; the count guards
    // against that.
    ASSERT_GT(files.size(), 50u) << root;
    const KeyScanResult scan = ScanMessageKeys(files);

    std::string unnamed;
    for (const std::string& place : scan.unnamed) unnamed += "\n  " + place;
    // Unnamed hand-overs fail first, each listed on its own line, because the keys they carry
    // cannot be seen by the check below.
    EXPECT_TRUE(scan.unnamed.empty())
        << "these calls hand over a message key that is neither a literal nor named as a key "
           "(name the variable, parameter or field \"key\", \"...Key\" or \"..._key\"):"
        << unnamed;

    // Each way a key reaches the lookup is seen: the lookup itself, a list's label, a
    // validation helper, a local helper, a link's failure text, a result field.
    for (const char* known :
         {"INVALID_XML_FILE", "SENSOR_LBL", "ALREADY_USED", "WRONG_SAMPLE_INTERVAL_RANGE_717",
          "TEST_SMS_FAILED", "MODE", "SYS_CONFIG_UPDATE_FAILED", "UPGRADE_CONFIGURATION"})
        EXPECT_EQ(scan.keys.count(known), 1u) << known;

    const std::map<std::string, std::string> texts =
        EnglishTexts(root / "data" / "zellanguage.xml");
    std::string missing;
    for (const auto& [key, place] : scan.keys) {
        if (key.empty()) continue;  // "no key": the caller shows nothing
        const auto text = texts.find(key);
        // A missing key and an English text that is empty after trimming both count, each reported
        // with the first place the key was found.
        if (text == texts.end() || text->second.empty())
            missing += "\n  " + key + " (" + place + ")";
    }
    EXPECT_TRUE(missing.empty()) << "data/zellanguage.xml has no English text for:" << missing;
}

// The language keys the catalogue names its items by ("nameid", "typeid"), each with where it
// stands.
std::map<std::string, std::string> CatalogueNameKeys(const fs::path& file) {
    // Every element is visited. A key used more than once keeps its first element's tag and id as
    // its place.
    std::map<std::string, std::string> keys;
    XmlDocument document;
    EXPECT_TRUE(document.Load(file.string())) << file;
    for (const XmlNode& element : document.GetElementsByTagName("*")) {
        for (const char* attribute : {"nameid", "typeid"}) {
            const std::string key = GetAttribute(element, attribute);
            if (!key.empty())
                keys.emplace(key, element.NodeName() + " " + GetAttribute(element, "id"));
        }
    }
    return keys;
}

TEST(MessageKeys, EveryCatalogueNameKeyHasAnEnglishText) {
    const fs::path root = SourceRoot();
    const std::map<std::string, std::string> keys =
        CatalogueNameKeys(root / "data" / "zelprogrammer.xml");
    // An empty map would mean the catalogue could not be read or names nothing, and the check
    // would then pass without checking anything.
    ASSERT_FALSE(keys.empty());
    const std::map<std::string, std::string> texts =
        EnglishTexts(root / "data" / "zellanguage.xml");
    std::string missing;
    for (const auto& [key, place] : keys) {
        const auto text = texts.find(key);
        if (text == texts.end() || text->second.empty())
            missing += "\n  " + key + " (" + place + ")";
    }
    EXPECT_TRUE(missing.empty()) << "data/zellanguage.xml has no English text for:" << missing;
}

// Where a text would go wrong as a format text: a '%' that does not begin "%s" (the only
// conversion the program substitutes); empty when there is none.
std::string FormatFault(std::string_view text) {
    // After each '%' the search resumes two characters on, past the "%s" just accepted. A fault is
    // up to two characters from the '%': "100 %" gives "%", and "50%% done" gives "%%" since the
    // second '%' is not 's'. "%S" fails because the check is case-sensitive.
    for (std::size_t at = text.find('%'); at != std::string_view::npos;
         at = text.find('%', at + 2)) {
        if (at + 1 >= text.size() || text[at + 1] != 's') return std::string(text.substr(at, 2));
    }
    return {};
}

TEST(MessageKeys, LanguageFileHasEachKeyOnceAndFormatsOnlyTexts) {
    XmlDocument document;
    const fs::path file = SourceRoot() / "data" / "zellanguage.xml";
    ASSERT_TRUE(document.Load(file.string())) << file;
    // A key is listed as doubled when its count reaches 2, so a key present three times is listed
    // once.
    std::map<std::string, int> seen;
    std::string twice;
    std::string faults;
    for (const XmlNode& text : document.GetElementsByTagName("text")) {
        const std::string key = GetAttribute(text, "id");
        if (++seen[key] == 2) twice += "\n  " + key;
        for (const XmlNode& language : text.ChildNodes()) {
            // Comments and whitespace between language elements are skipped, and each language
            // element's text is checked on its own.
            if (!language.IsElement()) continue;
            const std::string fault = FormatFault(language.Text());
            if (!fault.empty())
                faults += "\n  " + key + " " + language.NodeName() + ": \"" + fault + "\"";
        }
    }
    // The count guards against a file that loaded but holds few texts.
    EXPECT_GT(seen.size(), 100u);
    EXPECT_TRUE(twice.empty()) << "keys defined more than once:" << twice;
    EXPECT_TRUE(faults.empty()) << "texts with a conversion other than %s:" << faults;
}

TEST(MessageKeys, FormatFaultFindsEveryConversionButText) {
    for (const char* good : {"", "plain", "File %s is not a valid %s file!", "%s"})
        EXPECT_EQ(FormatFault(good), "") << good;
    const std::pair<const char*, const char*> bad[] = {
        {"%d items", "%d"}, {"100 %", "%"}, {"%s of %i", "%i"}, {"50%% done", "%%"}, {"%S", "%S"}};
    for (const auto& [text, fault] : bad) EXPECT_EQ(FormatFault(text), fault) << text;
}

// --- The scan itself, on small sources. ---

KeyScanResult Scan(std::vector<KeyScanFile> files) { return ScanMessageKeys(files); }

// result.keys is a std::map, so the list is in sorted byte order. That is why "lower case" comes
// after the upper-case keys in the expected lists.
std::vector<std::string> Keys(const KeyScanResult& result) {
    std::vector<std::string> keys;
    for (const auto& [key, place] : result.keys) keys.push_back(key);
    return keys;
}

// a.h teaches the slots: Text takes a key as its only argument, Fail as its second of two or
// three, and the std::function alias adds nothing. In b.cpp each NOT_A_KEY is left out because it
// sits in a comment, after std::string, in an unknown call or in a field not named as a key.
// in.Text(4, 5) has too many arguments for the key slot.
TEST(MessageKeyScan, LearnsWhereKeysGoFromParameterNames) {
    const KeyScanResult result = Scan({
        {"a.h",
         "std::string Text(std::string_view key);\n"
         "std::string Text(std::size_t offset, std::size_t width);  // \"NOT_A_KEY\"\n"
         "bool Fail(bool& Ok, const char* failKey, int code = 0);\n"
         "using Lookup = std::function<std::string(std::string_view key)>;\n"},
        {"b.cpp",
         "void F() {\n"
         "  auto s = zel::Text(\"FIRST_KEY\") + in.Text(4, 5) + Text(\"lower case\");\n"
         "  Fail(ok, ready ? \"SECOND\" : \"THIRD_KEY\");\n"
         "  Fail(ok, \"FOURTH\", 3);\n"
         "  auto fail = [&](int value, std::string_view key) { return Text(key); };\n"
         "  fail(1, \"FIFTH\");\n"
         "  result.ErrorKey = \"SIXTH\";\n"
         "  Entry e{.labelKey = \"SEVENTH\", .id = \"NOT_A_KEY\"};\n"
         "  /* Text(\"NOT_A_KEY\") */ Text(R\"x(RAW_KEY)x\");\n"
         "  std::string(\"NOT_A_KEY\"); other(\"NOT_A_KEY\");\n"
         "}\n"},
    });
    EXPECT_EQ(Keys(result),
              (std::vector<std::string>{"FIFTH", "FIRST_KEY", "FOURTH", "RAW_KEY", "SECOND",
                                        "SEVENTH", "SIXTH", "THIRD_KEY", "lower case"}));
    // Lines count from 1, so FIRST_KEY is placed on the second line of b.cpp.
    EXPECT_EQ(result.keys.at("FIRST_KEY"), "b.cpp:2");
    EXPECT_TRUE(result.unnamed.empty());
}

// caption is not named as a key, and fail's lambda is known in b.cpp, so those two calls are
// reported. entry.captionKey is accepted, PREFIX_ is collected from the expression, and c.cpp's
// fail(reason) matches no slot at all.
TEST(MessageKeyScan, ReportsKeysItCannotFollow) {
    const KeyScanResult result = Scan({
        {"a.cpp",
         "std::string Bracketed(std::string_view key) { return Text(key); }\n"
         "std::string Text(std::string_view key);\n"
         "void G(const std::string& caption, const Entry& entry) {\n"
         "  Bracketed(caption);\n"
         "  Text(entry.captionKey);\n"
         "  Text(std::string(\"PREFIX_\") + name);\n"
         "}\n"},
        {"b.cpp", "void H() { auto fail = [&](std::string_view key) {}; fail(reason); }\n"},
        {"c.cpp", "void I() { fail(reason); }\n"},  // another file's lambda
    });
    EXPECT_EQ(result.unnamed, (std::vector<std::string>{"a.cpp:4: Bracketed(...) argument 1",
                                                        "b.cpp:1: fail(...) argument 1"}));
    EXPECT_EQ(Keys(result), (std::vector<std::string>{"PREFIX_"}));
}

// "_key2" fails because the ending must be exactly "_key", and "monkey" fails because endings are
// case-sensitive. "A" is too short for a key shape.
TEST(MessageKeyScan, KeyNamesAndShapes) {
    for (const char* name : {"key", "Key", "failKey", "LabelKey", "message_key"})
        EXPECT_TRUE(IsKeyName(name)) << name;
    for (const char* name : {"monkey", "keys", "keyboard", "_key2"})
        EXPECT_FALSE(IsKeyName(name)) << name;
    for (const char* literal : {"OR", "RANGE", "WRONG_SAMPLE_INTERVAL_RANGE_717", "DEP_MIN"})
        EXPECT_TRUE(HasKeyShape(literal)) << literal;
    for (const char* literal : {"", "A", "Range", "2ND", "A-B", "A B", "_A"})
        EXPECT_FALSE(HasKeyShape(literal)) << literal;
}

}  // namespace
}  // namespace zel::test
