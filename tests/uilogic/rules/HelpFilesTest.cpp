// The help keeps up with the program, as the message-key test holds the language file to the
// sources: every help keyword the sources give a dialog and every page of the window has its
// page in the English help; every link and picture of every help folder leads to a file that
// is there; the overview links every page of its folder and every page leads back to it; and
// the pages speak to the technician (no message key, no help keyword, no class name in the
// text). The folders are read as they stand in the source tree, so pages and dialogs added
// later are held to it too.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/logic/rules/PageId.h"
#include "tests/sim/SourcePaths.h"

namespace {

namespace fs = std::filesystem;

fs::path DataDir() { return fs::path(zel::sim::SourceDataDir()); }
fs::path HelpRoot() { return DataDir() / "help"; }
fs::path EnglishHelp() { return HelpRoot() / "ENG"; }

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- Help keywords of the sources ----

struct KeywordScan {
    std::map<std::string, std::string> Keywords;  // keyword -> first place ("file:line")
    std::vector<std::string> Unresolved;          // places whose keyword is no literal
};

int LineOf(const std::string& text, std::size_t at) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

// The arguments of the call whose '(' is at `open`, split at the commas of its own level.
std::vector<std::string> Arguments(const std::string& text, std::size_t open) {
    std::vector<std::string> arguments(1);
    int depth = 0;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t start = i;
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            arguments.back() += text.substr(start, i - start + 1);
            continue;
        }
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') {
            if (depth == 0) break;
            --depth;
        }
        if (c == ',' && depth == 0) {
            arguments.emplace_back();
            continue;
        }
        arguments.back() += c;
    }
    for (std::string& argument : arguments) {
        const auto first = argument.find_first_not_of(" \t\r\n");
        const auto last = argument.find_last_not_of(" \t\r\n");
        argument = first == std::string::npos ? "" : argument.substr(first, last - first + 1);
    }
    return arguments;
}

// The text of a literal argument, or of the named constant the file defines for it.
std::optional<std::string> LiteralOf(const std::string& argument, const std::string& file) {
    static const std::regex literal(R"re(^"([^"\\]*)"$)re");
    std::smatch match;
    if (std::regex_match(argument, match, literal)) return match[1].str();
    static const std::regex identifier(R"(^[A-Za-z_][A-Za-z0-9_]*$)");
    if (!std::regex_match(argument, identifier)) return std::nullopt;
    const std::regex definition("\\b" + argument + R"re(\s*=\s*"([^"\\]*)")re");
    if (std::regex_search(file, match, definition)) return match[1].str();
    return std::nullopt;
}

// Every dialog hands its help keyword to its base class: the second argument of ZelDialog's
// constructor, the fourth of ItemDialog's (the base-class initialisers of the dialogs). A base
// that passes its own "helpKeyword" parameter on is skipped (its users are scanned), and so are
// the constructors' declarations. Any literal ending in "_SCR" counts too.
KeywordScan ScanHelpKeywords() {
    struct Base {
        std::string Call;
        std::size_t Argument;
    };
    const Base bases[] = {{"ZelDialog(", 1}, {"ItemDialog(", 3}};
    static const std::regex scrLiteral(R"re("([A-Z][A-Z0-9_]*_SCR)")re");
    KeywordScan scan;
    const fs::path root = DataDir().parent_path();
    for (const char* folder : {"app", "dialogs"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            const std::string text = ReadFile(entry.path());
            const std::string name = fs::relative(entry.path(), root).string();
            const auto found = [&](const std::string& keyword, std::size_t at) {
                scan.Keywords.emplace(keyword, name + ":" + std::to_string(LineOf(text, at)));
            };
            for (const Base& base : bases) {
                for (std::size_t at = text.find(base.Call); at != std::string::npos;
                     at = text.find(base.Call, at + 1)) {
                    // Only a base-class initialiser: after ':' or ',' (not "::"), as a word.
                    std::size_t before = at;
                    while (before > 0 && std::isspace(static_cast<unsigned char>(text[before - 1])))
                        --before;
                    if (before == 0 || (text[before - 1] != ':' && text[before - 1] != ','))
                        continue;
                    if (before >= 2 && text[before - 2] == ':') continue;
                    const std::vector<std::string> arguments =
                        Arguments(text, at + base.Call.size() - 1);
                    const std::string argument =
                        arguments.size() > base.Argument ? arguments[base.Argument] : "";
                    static const std::regex forwarded(
                        R"(^(std::move\()?helpKeyword\)?$|^[\w:<>]+\s+[&*]*\w+$)");
                    if (std::regex_match(argument, forwarded)) continue;
                    const std::optional<std::string> keyword = LiteralOf(argument, text);
                    if (keyword)
                        found(*keyword, at);
                    else
                        scan.Unresolved.push_back(name + ":" + std::to_string(LineOf(text, at)));
                }
            }
            for (auto it = std::sregex_iterator(text.begin(), text.end(), scrLiteral);
                 it != std::sregex_iterator(); ++it)
                found((*it)[1].str(), static_cast<std::size_t>(it->position()));
        }
    }
    return scan;
}

TEST(HelpFiles, EveryHelpKeywordOfTheSourcesHasItsPage) {
    const KeywordScan scan = ScanHelpKeywords();
    std::string unresolved;
    for (const std::string& place : scan.Unresolved) unresolved += "\n  " + place;
    EXPECT_TRUE(scan.Unresolved.empty())
        << "these dialogs hand over a help keyword that is neither a literal nor a constant of "
           "their file:"
        << unresolved;
    // Both ways a keyword is handed over are seen.
    for (const char* known : {"ADV_SENSOR_SCR", "PASSWORD_SCR", "LOGIN_717_SCR", "SD_CARD_SCR"})
        EXPECT_EQ(scan.Keywords.count(known), 1u) << known;
    EXPECT_GE(scan.Keywords.size(), 17u);
    for (const auto& [keyword, place] : scan.Keywords)
        EXPECT_TRUE(fs::is_regular_file(EnglishHelp() / (keyword + ".html")))
            << "no help page " << keyword << ".html for the keyword used at " << place;
}

TEST(HelpFiles, EveryPageOfTheWindowHasItsPage) {
    for (const zel::PageInfo& page : zel::AllPages()) {
        const std::string name(page.Name);
        EXPECT_TRUE(fs::is_regular_file(EnglishHelp() / (name + ".html")))
            << "no help page " << name << ".html for the page " << name;
    }
}

// ---- Links, pictures and words of the help folders ----

struct HelpPage {
    fs::path File;
    pugi::xml_document Document;
};

// Every page of every language folder, parsed; a page that is no well-formed document fails.
std::vector<std::unique_ptr<HelpPage>> AllHelpPages() {
    std::vector<std::unique_ptr<HelpPage>> pages;
    for (const auto& entry : fs::recursive_directory_iterator(HelpRoot())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".html") continue;
        auto page = std::make_unique<HelpPage>();
        page->File = entry.path();
        const pugi::xml_parse_result parsed = page->Document.load_file(entry.path().c_str());
        EXPECT_TRUE(parsed) << entry.path() << ": " << parsed.description() << " at byte "
                            << parsed.offset;
        pages.push_back(std::move(page));
    }
    std::sort(pages.begin(), pages.end(),
              [](const auto& a, const auto& b) { return a->File < b->File; });
    return pages;
}

// The elements of a document, depth first.
void ForEachElement(const pugi::xml_node& node, const std::function<void(pugi::xml_node)>& visit) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        visit(child);
        ForEachElement(child, visit);
    }
}

// Whether the page holds an anchor named `anchor` (name or id).
bool HasAnchor(const pugi::xml_document& document, const std::string& anchor) {
    bool found = false;
    ForEachElement(document, [&](pugi::xml_node element) {
        found = found || anchor == element.attribute("name").value() ||
                anchor == element.attribute("id").value();
    });
    return found;
}

struct Reference {
    std::string Target;  // as written
    bool Picture = false;
};

std::vector<Reference> ReferencesOf(const pugi::xml_document& document) {
    std::vector<Reference> references;
    ForEachElement(document, [&](pugi::xml_node element) {
        const std::string name = element.name();
        if (name == "a" && element.attribute("href"))
            references.push_back({element.attribute("href").value(), false});
        if (name == "img") references.push_back({element.attribute("src").value(), true});
    });
    return references;
}

TEST(HelpFiles, EveryLinkAndPictureLeadsToAFileOfTheHelp) {
    const auto pages = AllHelpPages();
    ASSERT_GE(pages.size(), 50u) << HelpRoot();
    std::map<fs::path, const HelpPage*> byFile;
    for (const auto& page : pages) byFile[fs::weakly_canonical(page->File)] = page.get();
    const fs::path root = fs::weakly_canonical(HelpRoot());
    int checked = 0;
    for (const auto& page : pages) {
        SCOPED_TRACE(page->File.string());
        ForEachElement(page->Document, [&](pugi::xml_node element) {
            EXPECT_STRNE(element.name(), "script") << "the help window runs no scripts";
        });
        for (const Reference& reference : ReferencesOf(page->Document)) {
            SCOPED_TRACE(reference.Target);
            // The help window follows links to its own pages only.
            ASSERT_FALSE(reference.Target.empty());
            EXPECT_EQ(reference.Target.find(':'), std::string::npos) << "not a relative link";
            EXPECT_NE(reference.Target.front(), '/') << "not a relative link";
            const std::size_t hash = reference.Target.find('#');
            const std::string path = reference.Target.substr(0, hash);
            const std::string anchor =
                hash == std::string::npos ? std::string() : reference.Target.substr(hash + 1);
            const fs::path target =
                fs::weakly_canonical(path.empty() ? page->File : page->File.parent_path() / path);
            const auto [inside, end] =
                std::mismatch(root.begin(), root.end(), target.begin(), target.end());
            EXPECT_TRUE(inside == root.end()) << "leads out of the help folder";
            EXPECT_TRUE(fs::is_regular_file(target)) << "no such file " << target;
            const std::string extension = target.extension().string();
            if (reference.Picture) {
                EXPECT_EQ(extension, ".png");
            } else {
                EXPECT_EQ(extension, ".html");
            }
            if (!anchor.empty() && byFile.count(target) != 0) {
                EXPECT_TRUE(HasAnchor(byFile.at(target)->Document, anchor)) << "no such anchor";
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

TEST(HelpFiles, TheOverviewLinksEveryPageAndEveryPageLinksBack) {
    const auto pages = AllHelpPages();
    std::map<fs::path, std::set<std::string>> linkedFromIndex;  // folder -> pages
    for (const auto& page : pages) {
        if (page->File.filename() != "index.html") continue;
        for (const Reference& reference : ReferencesOf(page->Document))
            if (!reference.Picture)
                linkedFromIndex[page->File.parent_path()].insert(
                    reference.Target.substr(0, reference.Target.find('#')));
    }
    for (const auto& page : pages) {
        SCOPED_TRACE(page->File.string());
        const std::string name = page->File.filename().string();
        if (name == "index.html") continue;
        const fs::path folder = page->File.parent_path();
        ASSERT_TRUE(fs::is_regular_file(folder / "index.html")) << "a folder without an overview";
        EXPECT_EQ(linkedFromIndex[folder].count(name), 1u) << "the overview does not link it";
        bool back = false;
        for (const Reference& reference : ReferencesOf(page->Document))
            back = back || reference.Target == "index.html";
        EXPECT_TRUE(back) << "no link back to the overview";
    }
}

TEST(HelpFiles, EveryPictureIsShownByAPageOfItsFolder) {
    const auto pages = AllHelpPages();
    std::set<fs::path> shown;
    for (const auto& page : pages)
        for (const Reference& reference : ReferencesOf(page->Document))
            if (reference.Picture)
                shown.insert(fs::weakly_canonical(page->File.parent_path() / reference.Target));
    for (const auto& entry : fs::recursive_directory_iterator(HelpRoot())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        EXPECT_EQ(shown.count(fs::weakly_canonical(entry.path())), 1u)
            << entry.path() << " is shown by no page (scripts/refresh-help-pictures removes it)";
    }
}

// The text of an element and its descendants, without attributes.
void CollectText(const pugi::xml_node& node, std::string& text) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
            text += ' ';
        } else if (child.type() == pugi::node_element) {
            CollectText(child, text);
        }
    }
}

std::set<std::string> LanguageKeys() {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file((DataDir() / "zellanguage.xml").c_str()));
    std::set<std::string> keys;
    for (const pugi::xpath_node& text : document.select_nodes("//text"))
        keys.insert(text.node().attribute("id").value());
    return keys;
}

TEST(HelpFiles, PagesSpeakToTheTechnician) {
    const std::set<std::string> keys = LanguageKeys();
    ASSERT_GT(keys.size(), 300u);
    std::set<std::string> pageNames;
    for (const zel::PageInfo& page : zel::AllPages()) pageNames.insert(std::string(page.Name));
    static const std::regex word(R"([A-Za-z_][A-Za-z0-9_]*)");
    static const std::regex className(R"(^T(Zel|Main)?[A-Z][A-Za-z0-9]*(Form|Xml|Interface)$)");
    for (const auto& page : AllHelpPages()) {
        SCOPED_TRACE(page->File.string());
        std::string text;
        CollectText(page->Document, text);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
             it != std::sregex_iterator(); ++it) {
            const std::string token = it->str();
            EXPECT_EQ(keys.count(token) != 0 && token.find('_') != std::string::npos, false)
                << "the message key " << token << " stands in the text";
            EXPECT_FALSE(token.ends_with("_SCR")) << "the help keyword " << token;
            EXPECT_FALSE(std::regex_match(token, className)) << "the class name " << token;
            EXPECT_EQ(pageNames.count(token), 0u) << "the page name " << token;
        }
    }
}

}  // namespace
