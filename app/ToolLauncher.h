#pragma once
// Finding and starting the external configurator tools (app/logic/rules/ToolPaths has the rules).

#include <string>
#include <string_view>

namespace zel {

class ToolLauncher {
public:
    virtual ~ToolLauncher() = default;
    // The tool's absolute path, or empty when it is not found.
    virtual std::string Locate(std::string_view programName, std::string_view configuredPath) = 0;
    // Starts the tool detached, with no arguments and no shell; false when it could not be
    // started (gone or no longer executable since it was found, or the start failed).
    virtual bool Start(const std::string& path) = 0;
};

class ProcessToolLauncher final : public ToolLauncher {
public:
    // Searches `searchPath` (':'-separated folders); by default the process's PATH.
    ProcessToolLauncher();
    explicit ProcessToolLauncher(std::string searchPath);

    std::string Locate(std::string_view programName, std::string_view configuredPath) override;
    bool Start(const std::string& path) override;

private:
    std::string searchPath_;
};

}  // namespace zel
