#pragma once
// Opens a folder the way a file that must not be redirected needs it: from "/" one name at a
// time, each opened from the descriptor of the one above and never through a symbolic link,
// and each judged from its own descriptor. What is then read or written through the
// descriptor is in the folder that was judged, whatever happens to its path meanwhile.

#include <sys/stat.h>

#include <functional>
#include <string>

#include "platform/UniqueFd.h"

namespace zel {

// Judges one folder on the way, "/" first: its status, its path, whether it is the folder
// asked for, and its descriptor (for what the status does not tell, such as how its file
// system is mounted). A non-empty answer (why it is refused) stops the walk.
using FolderJudge = std::function<std::string(const struct stat& info, const std::string& path,
                                              bool last, int fd)>;

struct FolderOpening {
    UniqueFd Fd;           // the folder asked for; not open when missing or refused
    std::string Path;      // the folder asked for, absolute, without "." and ".."
    bool Missing = false;  // a name on the way does not exist or is no folder
    std::string Error;     // why it was refused ("/opt/zel is a symbolic link"); empty otherwise
};

// `path` may be relative (to the current folder). A folder that cannot be opened is refused
// with the system's reason.
FolderOpening OpenFolderWithoutLinks(const std::string& path, const FolderJudge& judge = {});

// A file path as its folder (absolute, as OpenFolderWithoutLinks takes it) and its name; the
// name is empty when the path names no file ("/", "a/..", "dir/").
struct FilePlace {
    std::string Folder;
    std::string Name;
};
FilePlace SplitFilePath(const std::string& path);

}  // namespace zel
