#pragma once
// Where the help of a page or dialog is: "help/<language>/<keyword>.html" next to the program,
// else the English page, else the index of the language, else the English index.

#include <string>
#include <string_view>
#include <vector>

namespace zel {

inline constexpr std::string_view HelpFallbackLanguage = "ENG";

// The help folder of a language under `programDir` (with its trailing '/'); a language code
// that is not a plain name gives the English folder.
std::string HelpFolderOf(std::string_view programDir, std::string_view language);

// The files to try for `keyword`, best first: the keyword's page in `folder` and in the
// English folder next to it, then the index page of each. A keyword that is not a plain name
// (letters, digits, '_' and '-') asks for the index pages only.
std::vector<std::string> HelpPageCandidates(std::string_view folder, std::string_view keyword);

// The first candidate that is a readable regular file; empty when there is none.
std::string FindHelpPage(std::string_view folder, std::string_view keyword);

// What the help shows for a keyword: the file (empty: none at all) and whether it is the
// keyword's own page, in the folder's language or in English, rather than an index page.
struct HelpPageFound {
    std::string File;
    bool OwnPage = false;
};
HelpPageFound FindHelp(std::string_view folder, std::string_view keyword);

// The communication-log line that records a keyword without a page of its own.
std::string MissingHelpPageLogText(std::string_view keyword, const HelpPageFound& shown);

}  // namespace zel
