/*
 * Decides the program, config and state folders once per process from the executable's folder,
 * whether that folder is writable, the XDG variables and the home folder. A test override, kept
 * under a mutex, is checked first on every Folders() call and wins over the decided folders.
 * ReadPath prefers a copy in the config folder over the shipped file, while WritePath and LogFile
 * create their folder before returning a path in it.
 */
#include "platform/DataPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace zel {

namespace {

// Appended below both the config base and the state base.
constexpr std::string_view AppFolder = "zelprogrammer";

// Adds a trailing '/' when missing; an empty string becomes "/".
std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// XDG base folders must be absolute; anything else is ignored as if unset.
std::string Absolute(std::string dir) { return (!dir.empty() && dir.front() == '/') ? dir : ""; }

// HOME counts only when absolute; otherwise the password database entry for the real user is used,
// with a 16384-byte buffer when the system gives no size. Empty when neither gives an absolute
// folder.
std::string HomeDir() {
    std::string home = Absolute(Env("HOME"));
    if (!home.empty()) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return Absolute(found->pw_dir);
    return "";
}

// Falls back to "./" when /proc/self/exe cannot be read.
std::string ExecutableDir() {
    // Without /proc the current folder is the best guess left.
    return DataPaths::RunningExecutableDir().value_or("./");
}

// Needs an existing folder that access() reports as writable.
bool IsWritableDir(const std::string& dir) {
    struct stat st {};
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(dir.c_str(), W_OK) == 0;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// mkdir -p, new folders private to the user.
void MakeDirs(const std::string& dir) {
    // Creates every prefix that ends before a '/' and then the whole path: "/a/b" makes "/a", then
    // "/a/b". Stops quietly at the first failure other than EEXIST, so the caller's later open is
    // what reports it.
    for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos != dir.size() && dir[pos] != '/') continue;
        std::string part = dir.substr(0, pos);
        if (part.empty() || part == "/") continue;
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
}

// Function-local statics, so the mutex and the override exist before any static initializer of
// another file can call Folders().
std::mutex& OverrideMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<DataFolders>& Override() {
    static std::optional<DataFolders> folders;
    return folders;
}

}  // namespace

// Example: program "/opt/zp", not writable, Home "/home/u", no XDG variables: Config
// "/home/u/.config/zelprogrammer/", State "/home/u/.local/state/zelprogrammer/", Program
// "/opt/zp/". When writable, all three are "/opt/zp/".
DataFolders DataPaths::Resolve(const DataEnvironment& env) {
    DataFolders folders;
    folders.Program = WithSlash(env.ProgramDir.empty() ? std::string("./") : env.ProgramDir);
    if (env.ProgramDirWritable) {
        folders.Config = folders.Program;
        folders.State = folders.Program;
        return folders;
    }
    std::string home = Absolute(env.Home);
    std::string config = Absolute(env.XdgConfigHome);
    if (config.empty() && !home.empty()) config = WithSlash(home) + ".config";
    std::string state = Absolute(env.XdgStateHome);
    if (state.empty() && !home.empty()) state = WithSlash(home) + ".local/state";
    // No home at all: nowhere better to go than the program folder.
    folders.Config =
        config.empty() ? folders.Program : WithSlash(WithSlash(config) + std::string(AppFolder));
    folders.State =
        state.empty() ? folders.Program : WithSlash(WithSlash(state) + std::string(AppFolder));
    return folders;
}

DataFolders DataPaths::Folders() {
    {
        // The lock is released before the static below is built, so the one-time resolution never
        // runs under it.
        std::lock_guard<std::mutex> lock(OverrideMutex());
        if (Override()) return *Override();
    }
    // Built once on first use; later changes to the environment or to folder permissions are not
    // seen.
    static const DataFolders real = [] {
        DataEnvironment env;
        env.ProgramDir = ExecutableDir();
        env.ProgramDirWritable = IsWritableDir(env.ProgramDir);
        env.XdgConfigHome = Env("XDG_CONFIG_HOME");
        env.XdgStateHome = Env("XDG_STATE_HOME");
        env.Home = HomeDir();
        return Resolve(env);
    }();
    return real;
}

std::string DataPaths::ProgramDir() { return Folders().Program; }

// readlink does not terminate the text and truncates silently, so a result that fills the buffer
// may be cut; the buffer doubles and the call is repeated.
std::optional<std::string> DataPaths::RunningExecutableDir() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return std::nullopt;
        if (static_cast<std::size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<std::size_t>(n));
            const std::size_t slash = path.rfind('/');
            if (slash == std::string::npos) return std::nullopt;
            // Keeps the trailing '/'; a path without any '/' gives nullopt.
            return path.substr(0, slash + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string DataPaths::ReadPath(std::string_view fileName) {
    DataFolders folders = Folders();
    std::string written = folders.Config + std::string(fileName);
    // When Config and Program are the same folder there is only one candidate, so the existence
    // check is skipped.
    if (folders.Config != folders.Program && FileExists(written)) return written;
    return folders.Program + std::string(fileName);
}

std::string DataPaths::WritePath(std::string_view fileName) {
    DataFolders folders = Folders();
    // A failure to create the folder is not reported here; writing to the returned path then
    // fails.
    MakeDirs(folders.Config);
    return folders.Config + std::string(fileName);
}

std::string DataPaths::CatalogueFile() { return ProgramDir() + std::string(CatalogueName); }
std::string DataPaths::LanguageReadFile() { return ReadPath(LanguageName); }
std::string DataPaths::LanguageWriteFile() { return WritePath(LanguageName); }
std::string DataPaths::SettingsReadFile() { return ReadPath(SettingsName); }
std::string DataPaths::SettingsWriteFile() { return WritePath(SettingsName); }

std::string DataPaths::LogFile() {
    DataFolders folders = Folders();
    MakeDirs(folders.State);
    return folders.State + std::string(LogName);
}

// Trailing slashes are added before storing, so later paths are built by plain concatenation.
void DataPaths::SetOverride(std::optional<DataFolders> folders) {
    if (folders) {
        folders->Program = WithSlash(folders->Program);
        folders->Config = WithSlash(folders->Config);
        folders->State = WithSlash(folders->State);
    }
    std::lock_guard<std::mutex> lock(OverrideMutex());
    Override() = std::move(folders);
}

ScopedDataPaths::ScopedDataPaths(const std::string& folder)
    : ScopedDataPaths(DataFolders{folder, folder, folder}) {}

// The previous override is saved first, so nested scopes restore in reverse order; the destructor
// reinstalls it, nullopt included.
ScopedDataPaths::ScopedDataPaths(DataFolders folders) {
    {
        std::lock_guard<std::mutex> lock(OverrideMutex());
        previous_ = Override();
    }
    DataPaths::SetOverride(std::move(folders));
}

ScopedDataPaths::~ScopedDataPaths() { DataPaths::SetOverride(std::move(previous_)); }

}  // namespace zel
