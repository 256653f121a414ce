#pragma once
// Follows a path to the file it names one name at a time, as the kernel's path walk does, so
// that every symbolic link on the way is judged before it is followed. Each folder is opened
// without following a link (openat with O_PATH | O_NOFOLLOW | O_DIRECTORY) from the one before
// it, and the walk hands back the descriptor of the last folder: what is judged is what the
// caller then writes in, whoever renames folders or swaps a link in meanwhile.
//
// The rules: a link that lies in a folder which is sticky and writable by others (a shared
// folder such as /tmp) is followed only when it belongs to the user running the program or to
// the folder's owner: the kernel's rule for such folders (fs.protected_symlinks), kept
// whatever the system's setting says, since a program that follows a link by reading it is
// never judged by the kernel. Run by root, a link anywhere is followed only when it is root's
// or its owner also owns what it leads to (a file, a folder, or for a file not there yet the
// folder it would be made in): root must not write where the link's owner could not. At most
// 40 links are followed, as by the kernel.

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/UniqueFd.h"

namespace zel {

// Whose a file or folder is; by default its st_uid.
using OwnerOf = std::function<uid_t(const struct stat&)>;

struct WalkedPath {
    // Why the walk stopped (empty: it reached the end); the other fields are then meaningless.
    std::string error;
    // The file, every link followed: a path without links, absolute when the walk met an
    // absolute path, else from the current folder. For messages: the file is reached through
    // `folder` and `name`.
    std::string path;
    // The file is there (`info` as lstat gives it); else it would be made in a folder that
    // exists.
    bool exists = false;
    struct stat info {};
    // How many links were followed, and whether the last name of the path was one.
    int links = 0;
    bool nameWasLink = false;
    // The folder that holds the file (an O_PATH descriptor, good for the *at calls but not for
    // reading or fsync) and the file's name in it ("." when the path ends at a folder).
    UniqueFd folder;
    std::string name;
};

// `ownerOf` empty: the files' own st_uid. `user`: whom the links are judged for.
WalkedPath WalkToFile(const std::string& path, const OwnerOf& ownerOf = {},
                      uid_t user = ::geteuid());

}  // namespace zel
