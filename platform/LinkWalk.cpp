#include "platform/LinkWalk.h"

#include <unistd.h>

#include <cerrno>
#include <deque>
#include <utility>
#include <vector>

#include "platform/MessageText.h"

namespace zel {

namespace {

// The kernel's MAXSYMLINKS.
constexpr int kMaxLinks = 40;

constexpr std::string_view kForeignLink = "is a symbolic link of another user in a shared folder";

// The names of `path` in order; a trailing '/' adds "." so that the last name must be a folder.
std::deque<std::string> Names(const std::string& path) {
    std::deque<std::string> names;
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (!names.empty() && path.back() == '/') names.push_back(".");
    return names;
}

std::string Joined(bool absolute, const std::vector<std::string>& folder, const std::string& name) {
    std::string path = absolute ? "/" : "";
    for (const std::string& part : folder) path += part + "/";
    if (!name.empty()) return path + name;
    if (path.empty()) return ".";
    if (path.size() > 1) path.pop_back();
    return path;
}

bool ReadLink(const std::string& path, off_t size, std::string& target) {
    std::string buffer(static_cast<std::size_t>(size > 0 ? size : 255) + 1, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0) return false;
        // A link that grew since it was looked at is read again with room to spare.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(n));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool SharedFolder(const struct stat& folder) {
    return (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
}

}  // namespace

WalkedPath WalkToFile(const std::string& path, const OwnerOf& ownerOf) {
    WalkedPath walk;
    const auto owner = [&ownerOf](const struct stat& info) {
        return ownerOf ? ownerOf(info) : info.st_uid;
    };
    // Once a link was followed, the place the walk stopped is no longer the caller's name.
    const auto stop = [&walk](const std::string& where, int error) {
        walk.error = walk.links > 0 ? where + ": " + SystemReason(error) : SystemReason(error);
        return walk;
    };
    bool absolute = path.starts_with('/');
    std::vector<std::string> folder;  // walked so far, never a link
    std::deque<std::string> ahead = Names(path);
    // The caller's own names are the last `fromPath` of `ahead`; a link's go in front of them.
    std::size_t fromPath = ahead.size();
    while (!ahead.empty()) {
        const bool own = ahead.size() <= fromPath;
        if (own) --fromPath;
        std::string name = std::move(ahead.front());
        ahead.pop_front();
        if (name == ".") continue;
        if (name == "..") {
            if (!folder.empty() && folder.back() != "..")
                folder.pop_back();
            else if (!absolute)
                folder.push_back(name);
            continue;
        }
        const std::string here = Joined(absolute, folder, name);
        struct stat info {};
        if (::lstat(here.c_str(), &info) != 0) {
            if (errno != ENOENT || !ahead.empty()) return stop(here, errno);
            walk.path = here;  // to be made
            return walk;
        }
        if (S_ISLNK(info.st_mode)) {
            const bool atName = own && fromPath == 0;
            if (++walk.links > kMaxLinks) return stop(here, ELOOP);
            const std::string parent = Joined(absolute, folder, "");
            struct stat folderInfo {};
            if (::stat(parent.c_str(), &folderInfo) != 0) return stop(parent, errno);
            const uid_t linkOwner = owner(info);
            if (SharedFolder(folderInfo) && linkOwner != ::geteuid() &&
                linkOwner != owner(folderInfo)) {
                walk.error = (atName ? std::string("it") : here) + " " + std::string(kForeignLink);
                return walk;
            }
            std::string target;
            if (!ReadLink(here, info.st_size, target)) return stop(here, errno);
            if (target.empty()) return stop(here, ENOENT);
            walk.nameWasLink = walk.nameWasLink || atName;
            // A relative target starts from the link's folder, where the walk stands.
            if (target.starts_with('/')) {
                absolute = true;
                folder.clear();
            }
            std::deque<std::string> names = Names(target);
            ahead.insert(ahead.begin(), names.begin(), names.end());
            continue;
        }
        if (ahead.empty()) {
            walk.path = here;
            walk.exists = true;
            walk.info = info;
            return walk;
        }
        if (!S_ISDIR(info.st_mode)) return stop(here, ENOTDIR);
        folder.push_back(std::move(name));
    }
    // The path ends at a folder ("/", "a/..", "a/").
    walk.path = Joined(absolute, folder, "");
    if (::lstat(walk.path.c_str(), &walk.info) != 0) return stop(walk.path, errno);
    walk.exists = true;
    return walk;
}

}  // namespace zel
