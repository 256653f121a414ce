#pragma once
// The private temporary folder of the process, where snapshots, downloads and transfers keep
// their working files.

#include <memory>
#include <string>
#include <string_view>

namespace zel {

// One private directory (mkdtemp, mode 0700) per process, removed with its content at exit.
class PrivateTempDir {
public:
    // Empty when the directory could not be made.
    static const std::string& Path();
    // The folder the directory is made in ($TMPDIR, else /tmp), and the system's reason when
    // mkdtemp failed there (empty when the directory exists).
    static const std::string& Parent();
    static const std::string& Error();
    // Empty when the directory exists; else the user's text naming the folder it was to be
    // made in, with the system's reason.
    static std::string Failure();
    // A new, unique path inside the directory ("<prefix>-<n><suffix>"); nothing is created.
    // Empty when there is no directory.
    static std::string UniqueName(std::string_view prefix, std::string_view suffix);
};

namespace detail {
struct PrivateTempDirOwner;
}

// For tests: the private directory made afresh inside `parent` for the life of the scope, as a
// process whose $TMPDIR is `parent` makes it (a folder that is missing or not writable fails
// alike); the directory before it is the private one again afterwards.
class ScopedPrivateTempDir {
public:
    explicit ScopedPrivateTempDir(const std::string& parent);
    ~ScopedPrivateTempDir();
    ScopedPrivateTempDir(const ScopedPrivateTempDir&) = delete;
    ScopedPrivateTempDir& operator=(const ScopedPrivateTempDir&) = delete;

private:
    std::unique_ptr<detail::PrivateTempDirOwner> owner_;
    detail::PrivateTempDirOwner* previous_;
};

}  // namespace zel
