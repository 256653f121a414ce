#include "platform/LinkWalk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/MessageText.h"
#include "platform/UniqueFd.h"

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

// The target of the link `link` (an O_PATH descriptor of the link itself).
bool ReadLink(int link, off_t size, std::string& target) {
    std::string buffer(static_cast<std::size_t>(size > 0 ? size : 255) + 1, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(link, "", buffer.data(), buffer.size());
        if (n < 0) return false;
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

UniqueFd OpenFolder(int at, const char* name) {
    return UniqueFd(::openat(at, name, O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC));
}

// A link root follows, judged once the walk reaches what it leads to: when only the `rest`
// names that followed the link are left.
struct PendingLink {
    std::size_t rest;
    uid_t owner;
    std::string who;  // "it" or the link's path
};

}  // namespace

WalkedPath WalkToFile(const std::string& path, const OwnerOf& ownerOf, uid_t user) {
    WalkedPath walk;
    const auto owner = [&ownerOf](const struct stat& info) {
        return ownerOf ? ownerOf(info) : info.st_uid;
    };
    // Once a link was followed, the place the walk stopped is no longer the caller's name.
    const auto failAt = [&walk](const std::string& where, int error) {
        walk.error = walk.links > 0 ? where + ": " + SystemReason(error) : SystemReason(error);
    };
    const auto stop = [&walk, &failAt](const std::string& where, int error) {
        failAt(where, error);
        return std::move(walk);
    };
    bool absolute = path.starts_with('/');
    UniqueFd here = OpenFolder(AT_FDCWD, absolute ? "/" : ".");
    if (!here) return stop(absolute ? "/" : ".", errno);
    std::vector<std::string> folder;  // walked so far, never a link
    std::deque<std::string> ahead = Names(path);
    // The caller's own names are the last `fromPath` of `ahead`; a link's go in front of them.
    std::size_t fromPath = ahead.size();
    std::vector<PendingLink> pending;
    // The links whose target ends at `reached` (kind: "to a file" and the like).
    const auto judgeLinks = [&](const struct stat& reached, std::string_view kind) {
        while (!pending.empty() && pending.back().rest == ahead.size()) {
            const PendingLink link = std::move(pending.back());
            pending.pop_back();
            if (const uid_t theirs = owner(reached); theirs != link.owner) {
                walk.error = link.who + " is a symbolic link of user " +
                             std::to_string(link.owner) + " " + std::string(kind) + " of user " +
                             std::to_string(theirs);
                return false;
            }
        }
        return true;
    };
    const auto judgeLinksToHere = [&](std::string_view kind) {
        if (pending.empty() || pending.back().rest != ahead.size()) return true;
        struct stat info {};
        if (::fstat(here.Get(), &info) != 0) {
            failAt(Joined(absolute, folder, ""), errno);
            return false;
        }
        return judgeLinks(info, kind);
    };
    while (!ahead.empty()) {
        if (!judgeLinksToHere("to a folder")) return walk;
        const bool own = ahead.size() <= fromPath;
        if (own) --fromPath;
        std::string name = std::move(ahead.front());
        ahead.pop_front();
        if (name == ".") continue;
        const std::string where = Joined(absolute, folder, name);
        if (name == "..") {
            // The folder's own parent, as the kernel takes it; `folder` never holds a link, so
            // dropping its last name names the same place.
            UniqueFd up = OpenFolder(here.Get(), "..");
            if (!up) return stop(where, errno);
            here = std::move(up);
            if (!folder.empty() && folder.back() != "..")
                folder.pop_back();
            else if (!absolute)
                folder.push_back(name);
            continue;
        }
        const bool last = ahead.empty();
        if (!last) {
            if (UniqueFd next = OpenFolder(here.Get(), name.c_str())) {
                here = std::move(next);
                folder.push_back(std::move(name));
                continue;
            }
            if (errno != ENOTDIR) return stop(where, errno);
        }
        // A link, the file itself, or not a folder where one is needed: opened as it is, so
        // that it is judged and read by the same descriptor.
        UniqueFd entry(::openat(here.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!entry) {
            if (errno != ENOENT || !last) return stop(where, errno);
            struct stat folderInfo {};
            if (::fstat(here.Get(), &folderInfo) != 0)
                return stop(Joined(absolute, folder, ""), errno);
            if (!judgeLinks(folderInfo, "into a folder")) return walk;
            walk.path = where;  // to be made
            walk.folder = std::move(here);
            walk.name = std::move(name);
            return walk;
        }
        struct stat info {};
        if (::fstat(entry.Get(), &info) != 0) return stop(where, errno);
        if (S_ISLNK(info.st_mode)) {
            const bool atName = own && fromPath == 0;
            if (++walk.links > kMaxLinks) return stop(where, ELOOP);
            struct stat folderInfo {};
            if (::fstat(here.Get(), &folderInfo) != 0)
                return stop(Joined(absolute, folder, ""), errno);
            const uid_t linkOwner = owner(info);
            const std::string who = atName ? std::string("it") : where;
            if (SharedFolder(folderInfo) && linkOwner != user && linkOwner != owner(folderInfo)) {
                walk.error = who + " " + std::string(kForeignLink);
                return walk;
            }
            std::string target;
            if (!ReadLink(entry.Get(), info.st_size, target)) return stop(where, errno);
            if (target.empty()) return stop(where, ENOENT);
            walk.nameWasLink = walk.nameWasLink || atName;
            if (user == 0 && linkOwner != 0) pending.push_back({ahead.size(), linkOwner, who});
            // A relative target starts from the link's folder, where the walk stands.
            if (target.starts_with('/')) {
                absolute = true;
                folder.clear();
                here = OpenFolder(AT_FDCWD, "/");
                if (!here) return stop("/", errno);
            }
            std::deque<std::string> names = Names(target);
            ahead.insert(ahead.begin(), names.begin(), names.end());
            continue;
        }
        if (!last) {
            // Became a folder since it was looked at: the descriptor holds that folder.
            if (!S_ISDIR(info.st_mode)) return stop(where, ENOTDIR);
            here = std::move(entry);
            folder.push_back(std::move(name));
            continue;
        }
        if (!judgeLinks(info, S_ISDIR(info.st_mode) ? "to a folder" : "to a file")) return walk;
        walk.path = where;
        walk.exists = true;
        walk.info = info;
        walk.folder = std::move(here);
        walk.name = std::move(name);
        return walk;
    }
    // The path ends at a folder ("/", "a/..", "a/").
    if (!judgeLinksToHere("to a folder")) return walk;
    walk.path = Joined(absolute, folder, "");
    if (::fstat(here.Get(), &walk.info) != 0) return stop(walk.path, errno);
    walk.exists = true;
    walk.folder = std::move(here);
    walk.name = ".";
    return walk;
}

}  // namespace zel
