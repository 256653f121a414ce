/*
 * Opens a folder one path component at a time from "/", each with O_NOFOLLOW, so no component may
 * be a symbolic link. An optional judge sees every opened folder, the root included, and can stop
 * the walk with a reason. The result carries the open descriptor, or Missing when a component does
 * not exist or is not a folder, or an error text naming the failing component.
 */
#include "platform/FolderWalk.h"

#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/MessageText.h"

namespace zel {

namespace {

namespace fs = std::filesystem;

// A relative path is taken against the current folder and an empty one as "."; ".." is removed
// lexically without looking at the disk, and a failure of absolute() is ignored.
fs::path NormalAbsolute(const std::string& path) {
    std::error_code ignored;
    return fs::absolute(path.empty() ? fs::path(".") : fs::path(path), ignored).lexically_normal();
}

// Opens one folder from the one above. Folders on the way are opened for the search only, as
// the kernel's own path walk needs; the last one for reading too, so that it can be synced.
int OpenStep(int above, const char* name, bool last) {
    // Folders on the way are always opened with O_PATH; the last one falls back to O_PATH only
    // when reading it is refused with EACCES.
    const int flags = O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    if (last) {
        const int fd = ::openat(above, name, O_RDONLY | flags);
        if (fd >= 0 || errno != EACCES) return fd;
    }
    return ::openat(above, name, O_PATH | flags);
}

}  // namespace

FolderOpening OpenFolderWithoutLinks(const std::string& path, const FolderJudge& judge) {
    FolderOpening opening;
    const fs::path absolute = NormalAbsolute(path);
    std::vector<std::string> names;
    for (const fs::path& part : absolute.relative_path()) {
        if (!part.empty()) names.push_back(part.string());
    }
    opening.Path = absolute.string();
    if (opening.Path.size() > 1 && opening.Path.back() == '/') opening.Path.pop_back();

    // The root is itself the last folder when the path is "/".
    UniqueFd current(OpenStep(AT_FDCWD, "/", names.empty()));
    std::string shown = "/";
    for (std::size_t i = 0;; ++i) {
        // The loop runs one more time than there are names, so the last folder is judged before
        // the break.
        const bool last = i == names.size();
        if (!current) {
            const int error = errno;
            opening.Error = shown + " cannot be opened: " + SystemReason(error);
            return opening;
        }
        struct stat info {};
        if (::fstat(current.Get(), &info) != 0) {
            opening.Error = shown + " cannot be examined: " + SystemReason(errno);
            return opening;
        }
        if (judge) {
            if (std::string why = judge(info, shown, last, current.Get()); !why.empty()) {
                opening.Error = std::move(why);
                return opening;
            }
        }
        if (last) break;

        const std::string& name = names[i];
        const std::string next = shown == "/" ? "/" + name : shown + "/" + name;
        if (name == "." || name == "..") {
            opening.Error = next + " is not a plain folder name";
            return opening;
        }
        UniqueFd below(OpenStep(current.Get(), name.c_str(), i + 1 == names.size()));
        if (!below) {
            const int error = errno;
            struct stat entry {};
            // Decides why opening failed without following a link: absent or a non-folder entry
            // sets Missing with no error, a link or any other failure sets Error.
            if (::fstatat(current.Get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT || errno == ENOTDIR)
                    opening.Missing = true;
                else
                    opening.Error = next + " cannot be examined: " + SystemReason(errno);
            } else if (S_ISLNK(entry.st_mode)) {
                opening.Error = next + " is a symbolic link";
            } else if (!S_ISDIR(entry.st_mode)) {
                opening.Missing = true;
            } else {
                opening.Error = next + " cannot be opened: " + SystemReason(error);
            }
            return opening;
        }
        current = std::move(below);
        shown = next;
    }
    opening.Fd = std::move(current);
    return opening;
}

// Example: "/a/b/c.txt" gives Folder "/a/b" and Name "c.txt"; a path whose last part is empty, "."
// or ".." gives an empty Name and the whole path as Folder.
FilePlace SplitFilePath(const std::string& path) {
    const fs::path absolute = NormalAbsolute(path);
    FilePlace place;
    std::string name = absolute.filename().string();
    if (name == "." || name == "..") name.clear();
    place.Name = std::move(name);
    place.Folder = place.Name.empty() ? absolute.string() : absolute.parent_path().string();
    return place;
}

}  // namespace zel
