#pragma once
// Follows a path to the file it names one name at a time, as the kernel's path walk does, so
// that every symbolic link on the way is judged before it is followed. A link that lies in a
// folder which is sticky and writable by others (a shared folder such as /tmp) is followed
// only when it belongs to the user running the program or to the folder's owner: the kernel's
// rule for such folders (fs.protected_symlinks), kept whatever the system's setting says,
// since a program that follows a link by reading it is never judged by the kernel. At most 40
// links are followed, as by the kernel.

#include <sys/stat.h>

#include <functional>
#include <string>

namespace zel {

// Whose a file or folder is; by default its st_uid.
using OwnerOf = std::function<uid_t(const struct stat&)>;

struct WalkedPath {
    // Why the walk stopped (empty: it reached the end); the other fields are then meaningless.
    std::string error;
    // The file, every link followed: a path without links, absolute when the walk met an
    // absolute path, else from the current folder.
    std::string path;
    // The file is there (`info` from lstat); else it would be made in a folder that exists.
    bool exists = false;
    struct stat info {};
    // How many links were followed, and whether the last name of the path was one.
    int links = 0;
    bool nameWasLink = false;
};

// `ownerOf` empty: the files' own st_uid.
WalkedPath WalkToFile(const std::string& path, const OwnerOf& ownerOf = {});

}  // namespace zel
