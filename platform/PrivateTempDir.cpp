/*
 * Makes one private directory per process on first use and serves its path, its parent, the reason
 * it failed and fresh names inside it. CurrentOwner prefers the owner a live ScopedPrivateTempDir
 * has installed, else a function-local static made under $TMPDIR or /tmp, whose destruction at
 * exit removes the directory with its content. Each ScopedPrivateTempDir remembers the owner
 * before it and puts it back when it ends, so scopes must end in reverse order of creation. All
 * owners share one name counter, so numbers keep rising across scopes.
 */
#include "platform/PrivateTempDir.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/MessageText.h"
#include "platform/Text.h"

namespace zel {

// The private directory of the process, or why there is none.
struct detail::PrivateTempDirOwner {
    std::string parent;
    std::string path;
    std::string error;
    pid_t owner = 0;

    explicit PrivateTempDirOwner(std::string root) : parent(std::move(root)) {
        // A trailing slash is dropped so "/tmp/" gives "/tmp/zelprogrammer-XXXXXX" rather than a
        // doubled slash; a lone "/" is kept.
        if (parent.size() > 1 && parent.back() == '/') parent.pop_back();
        std::string pattern = parent + "/zelprogrammer-XXXXXX";
        // mkdtemp rewrites the X's in place, so it needs a writable, NUL-terminated copy of the
        // pattern.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) != nullptr) {  // mkdtemp creates it with mode 0700
            path = name.data();
            owner = ::getpid();
        } else {
            // Kept for whoever needs the folder: "no temporary folder" alone would not say
            // what to mend.
            error = SystemReason(errno);
        }
    }

    ~PrivateTempDirOwner() {
        // A forked child that exits must not remove the parent's folder.
        if (path.empty() || ::getpid() != owner) return;
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing at exit; a folder that cannot
        // be removed is left behind without a word.
        std::filesystem::remove_all(path, ec);
    }
    PrivateTempDirOwner(const PrivateTempDirOwner&) = delete;
    PrivateTempDirOwner& operator=(const PrivateTempDirOwner&) = delete;
};

namespace {

using TempDirOwner = detail::PrivateTempDirOwner;

std::string TempRoot() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return (base != nullptr && *base != '\0') ? base : "/tmp";
}

// Returns a reference to the pointer so that ScopedPrivateTempDir can install an owner and later
// restore the one before it.
TempDirOwner*& ScopedOwner() {
    static TempDirOwner* current = nullptr;
    return current;
}

TempDirOwner& CurrentOwner() {
    if (TempDirOwner* scoped = ScopedOwner()) return *scoped;
    // Made only on the first call that finds no scoped owner, so a process whose first call falls
    // inside a scope makes no real directory until later.
    static TempDirOwner owner(TempRoot());
    return owner;
}

std::atomic<unsigned long long> g_counter{0};

}  // namespace

const std::string& PrivateTempDir::Path() { return CurrentOwner().path; }

const std::string& PrivateTempDir::Parent() { return CurrentOwner().parent; }

const std::string& PrivateTempDir::Error() { return CurrentOwner().error; }

std::string PrivateTempDir::UniqueName(std::string_view prefix, std::string_view suffix) {
    const std::string& dir = Path();
    if (dir.empty()) return {};
    std::string out = dir;
    out += '/';
    out += prefix;
    out += '-';
    // Pre-increment makes the first name end in 1; for example, prefix "snap" and suffix ".bin"
    // give "<dir>/snap-1.bin". The atomic counter gives concurrent callers distinct numbers.
    out += std::to_string(++g_counter);
    out += suffix;
    return out;
}

std::string PrivateTempDir::Failure() {
    if (!Path().empty()) return {};
    return WithReason(FormatText(Text("TEMP_FOLDER_FAILED"), {Parent()}), Error());
}

ScopedPrivateTempDir::ScopedPrivateTempDir(const std::string& parent)
    : owner_(std::make_unique<TempDirOwner>(parent)), previous_(ScopedOwner()) {
    ScopedOwner() = owner_.get();
}

ScopedPrivateTempDir::~ScopedPrivateTempDir() { ScopedOwner() = previous_; }

}  // namespace zel
