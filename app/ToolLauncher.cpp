/*
 * Captures the search path once, when the launcher is built. Locate passes it to FindTool together
 * with the configured path and the program name. Start checks the path again with IsAcceptableTool
 * and then starts it detached through QProcess.
 */
#include "app/ToolLauncher.h"

#include <QProcess>
#include <cstdlib>
#include <utility>

#include "app/logic/rules/ToolPaths.h"
#include "ui/QtText.h"

namespace zel {

namespace {
std::string ProcessPath() {
    const char* path = std::getenv("PATH");
    // An unset PATH becomes an empty search path, not a null pointer.
    return path ? path : "";
}
}  // namespace

ProcessToolLauncher::ProcessToolLauncher() : searchPath_(ProcessPath()) {}

ProcessToolLauncher::ProcessToolLauncher(std::string searchPath)
    : searchPath_(std::move(searchPath)) {}

std::string ProcessToolLauncher::Locate(std::string_view programName,
                                        std::string_view configuredPath) {
    return FindTool(configuredPath, programName, searchPath_);
}

bool ProcessToolLauncher::Start(const std::string& path) {
    if (!IsAcceptableTool(path)) return false;
    return QProcess::startDetached(Q(path), {});
}

}  // namespace zel
