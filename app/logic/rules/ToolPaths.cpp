/*
 * Finds the external configurator tools. FindTool either checks the one configured path or walks
 * the PATH folders in order, and every candidate must pass IsAcceptableTool, which needs an
 * absolute path to an executable regular file.
 */
#include "app/logic/rules/ToolPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/Text.h"

namespace zel {

std::string_view ToolProgramName(ExternalTool tool) {
    return tool == ExternalTool::Zel093 ? "zel-093" : "zeleditor";
}

bool IsAcceptableTool(const std::string& path) {
    // A relative path is refused before any file-system call, so the current directory never
    // decides.
    if (path.empty() || path.front() != '/') return false;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // access() checks with the real user and group ids.
    return access(path.c_str(), X_OK) == 0;
}

std::string FindTool(std::string_view configuredPath, std::string_view programName,
                     std::string_view searchPath) {
    const std::string configured = Trim(configuredPath);
    if (!configured.empty()) return IsAcceptableTool(configured) ? configured : std::string();
    // A program name containing '/' could point outside the searched folder, so it is refused.
    if (programName.empty() || programName.find('/') != std::string_view::npos) return {};
    while (!searchPath.empty()) {
        const std::size_t colon = searchPath.find(':');
        const std::string_view folder = searchPath.substr(0, colon);
        // With no colon left, the folder just taken was the last entry, so the loop ends.
        searchPath =
            colon == std::string_view::npos ? std::string_view() : searchPath.substr(colon + 1);
        if (folder.empty() || folder.front() != '/') continue;
        std::string candidate(folder);
        // A trailing '/' is added only when missing, so "/usr/bin" and "/usr/bin/" give the same
        // candidate.
        if (candidate.back() != '/') candidate += '/';
        candidate += programName;
        if (IsAcceptableTool(candidate)) return candidate;
    }
    return {};
}

}  // namespace zel
