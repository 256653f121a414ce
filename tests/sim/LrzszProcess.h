#pragma once
// Runs a tool of lrzsz ("sb", "rb") with one end of a socketpair as its stdin and stdout, in a
// given folder, without a shell; its stderr goes to /dev/null unless asked for. The child is
// killed when the object goes before it has ended.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace zel::sim {

class LrzszProcess {
public:
    // The tool's full path from PATH, or empty when it is not installed.
    static std::string Find(const std::string& name);

    // Starts `program` (a full path) with `args` in `folder`, its stdin and stdout on `fd`,
    // and with `withStderr` its stderr too. The caller keeps `fd` and closes its own copy.
    LrzszProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& folder, int fd, bool withStderr = false);
    ~LrzszProcess();
    LrzszProcess(const LrzszProcess&) = delete;
    LrzszProcess& operator=(const LrzszProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // Sends `signal` to the tool while it runs.
    void Signal(int signal);
    // Waits up to `limit` for the tool to end: its exit status, or -1 when it was killed.
    int Wait(std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
};

}  // namespace zel::sim
