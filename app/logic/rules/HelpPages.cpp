/*
 * Builds help folder and page paths from the program folder, language and keyword, and picks the
 * first existing page. HelpPageCandidates orders the keyword's page in the given folder and in the
 * sibling English folder before the two index pages; FindHelp checks them in that order and tells
 * whether a keyword page was found, and MissingHelpPageLogText words the outcome.
 */
#include "app/logic/rules/HelpPages.h"

#include <filesystem>
#include <system_error>

namespace zel {

namespace {

// Letters, digits, '_' and '-': nothing that could leave the help folder.
bool PlainName(std::string_view name) {
    // Empty names and names starting with '-' are refused too, so either makes HelpFolderOf use
    // the English folder and HelpPageCandidates offer index pages only.
    if (name.empty() || name.front() == '-') return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// The folder that holds the language folders: `folder` without its last part.
std::string HelpRoot(std::string_view folder) {
    std::filesystem::path path(folder);
    // A folder with a trailing '/' has no filename, so it is stripped first: "a/help/DEU/" and
    // "a/help/DEU" both give "a/help/".
    if (!path.has_filename()) path = path.parent_path();
    return path.parent_path().string() + "/";
}

}  // namespace

std::string HelpFolderOf(std::string_view programDir, std::string_view language) {
    std::string root(programDir);
    if (root.empty() || root.back() != '/') root += '/';
    const std::string_view code = PlainName(language) ? language : HelpFallbackLanguage;
    return root + "help/" + std::string(code) + "/";
}

std::vector<std::string> HelpPageCandidates(std::string_view folder, std::string_view keyword) {
    std::string own(folder);
    if (own.empty() || own.back() != '/') own += '/';
    const std::string english = HelpRoot(own) + std::string(HelpFallbackLanguage) + "/";
    std::vector<std::string> candidates;
    // Skips duplicates, so when `folder` is already the English folder each page is tried once.
    const auto add = [&](const std::string& path) {
        for (const std::string& known : candidates) {
            if (known == path) return;
        }
        candidates.push_back(path);
    };
    if (PlainName(keyword)) {
        add(own + std::string(keyword) + ".html");
        add(english + std::string(keyword) + ".html");
    }
    add(own + "index.html");
    add(english + "index.html");
    return candidates;
}

std::string FindHelpPage(std::string_view folder, std::string_view keyword) {
    return FindHelp(folder, keyword).File;
}

HelpPageFound FindHelp(std::string_view folder, std::string_view keyword) {
    const std::vector<std::string> candidates = HelpPageCandidates(folder, keyword);
    // The candidates before the first index page are the keyword's own.
    const std::string index = "/index.html";
    for (const std::string& candidate : candidates) {
        // The error_code overload makes a missing or unreadable path count as absent instead of
        // throwing.
        std::error_code error;
        if (!std::filesystem::is_regular_file(candidate, error)) continue;
        // Keyword "index" finds an index page that is also its own page.
        const bool own = !candidate.ends_with(index) || keyword == "index";
        return {candidate, own};
    }
    return {};
}

std::string MissingHelpPageLogText(std::string_view keyword, const HelpPageFound& shown) {
    std::string text = "Help: no page for the keyword \"" + std::string(keyword) + "\"; ";
    text += shown.File.empty() ? "no help page found at all" : "shown instead: " + shown.File;
    return text;
}

}  // namespace zel
