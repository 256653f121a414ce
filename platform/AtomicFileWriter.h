#pragma once
// Writes a file chunk by chunk without ever leaving a half-written file in its place: the
// bytes go to a temporary file in the target's folder, which replaces the target only on
// Commit. Until then the old target stays as it was; a writer destroyed without a successful
// Commit removes its temporary file.
//
// Rules: the writer is never more permissive than open() for writing. A symbolic link at the
// name is followed and the file it points to is replaced (the link stays); every link on the
// way is judged as the kernel judges the links of a path walk (zel::WalkToFile): another
// user's link in a shared sticky folder is refused, whatever the system's setting says, and so
// are more than 40 links; run by root, a link is followed only when it is root's or its owner
// also owns what it leads to. The user's own links, and links in folders that are not shared
// that way, are followed; a link to a file that does not exist yet makes the file at the
// link's target, in a folder that must exist. An existing target the running user may not
// write (as open() judges it: ACLs and immutable files count, root may write) stays as it is,
// and so does one that is not a regular file. A replaced file keeps its permission bits and
// its access ACL, and when root replaces it its owner and group too (a save must not take a
// file away from its owner); saved by another user it becomes theirs, in its old group where
// they belong to it. Else it is in a group of theirs that may do only what the old owning
// group and others, and every group its ACL names, all might (the ACL's group:: entry
// narrowed to that, its mask and named entries kept, so the named users and groups keep
// their access): no group gains what the old group had. Where the ACL cannot be copied, the
// group keeps what the ACL gave it, not the ACL's mask (in another group: nothing), and no
// ACL the folder gave the temporary file stays, so that a save never widens access. No file
// the writer makes is set-user-id or set-group-id, whatever the file it replaces was. A new one
// is created 0600 unless the options say otherwise. The temporary file has a short name of its
// own (".zeltmp-" and six random characters), so that every name the file system takes for the
// target can be saved. It is made, renamed and on failure removed through the descriptor of the
// folder the walk judged, never by path again: a folder renamed or swapped for a link
// meanwhile takes nothing anywhere else.
//
// Without links (Options::folder): for a file no one may redirect, such as the access
// passwords. The target is a name inside a folder the caller holds open and judged; the
// temporary file is made there with O_EXCL|O_NOFOLLOW; a link at the name refuses the writer
// (the link and what it points to stay as they are), and just before the rename the name is
// looked at again (a link, or what Options::checkTarget refuses, refuses the commit).
//
// Every failure keeps its reason (Error()), worded for the message that names the file: the
// system's words ("Read-only file system"), "it is read-only" and the like for the writer's
// own refusals, and the place concerned ahead of the reason when it lies past a link
// ("/data/logs: Permission denied").

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LinkWalk.h"
#include "platform/UniqueFd.h"

namespace zel {

class AtomicFileWriter {
public:
    static constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
    // The most any download from a device may put on disk: a device that streams without end
    // must not fill the disk.
    static constexpr std::uint64_t kDownloadCap = std::uint64_t{2} << 30;

    struct Options {
        // LF is written as CR LF, as zel::TextModeFile does.
        bool textMode = false;
        // Bytes on disk past which a Write fails (and with it the whole file).
        std::uint64_t maxBytes = kNoLimit;
        // Permission bits of a new file; kUserUmask: 0666 less the process's umask.
        unsigned newFileMode = 0600;
        // Gives the file newFileMode even when it replaces one with other bits (and no ACL of
        // the file it replaces).
        bool forceMode = false;
        // Writes without links: the path is a name in this open folder (the caller keeps it
        // open until the writer is done).
        int folder = -1;
        // With `folder`: judges what the name holds just before the rename (nullptr: nothing
        // there); a reason refuses the commit.
        std::function<std::string(const struct stat*)> checkTarget = {};
    };
    // The mode a program creates an ordinary document with: what the user's umask allows.
    static constexpr unsigned kUserUmask = 01000000;
    // The temporary file's name in the target's folder, before the random part.
    static constexpr std::string_view kTempPrefix = ".zeltmp-";

    // Creates the temporary file; IsOpen() tells whether that worked.
    explicit AtomicFileWriter(const std::string& path) : AtomicFileWriter(path, Options{}) {}
    AtomicFileWriter(const std::string& path, Options options);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False when the target cannot be written at all (refused, no folder, no temporary file).
    bool IsOpen() const { return fd_ >= 0; }

    // Appends the bytes. False when they could not all be written or the cap would be passed;
    // the writer has then failed: every later Write and the Commit fail too.
    bool Write(std::span<const std::uint8_t> bytes);
    bool Write(std::string_view bytes);

    // Flushes the file to disk and renames it over the target. False (target untouched,
    // temporary file gone) when anything on the way failed.
    bool Commit();
    // Drops what was written; the target stays as it was.
    void Cancel();

    // Bytes on disk so far (after the text-mode conversion).
    std::uint64_t BytesWritten() const { return written_; }
    bool Failed() const { return failed_; }
    // The system's reason for the first failure ("No space left on device"); empty before one.
    const std::string& Error() const { return error_; }
    // The failure was the byte cap of the options, not the disk.
    bool CapReached() const { return capReached_; }

    // Follows `path` as the writer does (zel::WalkToFile for the running user, with the seams
    // below): for files written by other means that must obey the same rule on links.
    static WalkedPath Walk(const std::string& path);

    // A test seam standing in for a full or read-only disk where a test cannot mount one:
    // while set, for targets in Folder, making the temporary file fails with the errno value
    // OpenError and each write with WriteError (0: no fault); BeforeTemporary, when set, runs
    // between the walk and the making of the temporary file; copying the access ACL of the
    // file replaced fails with AclCopyError. Tests restore the default.
    struct Faults {
        std::string Folder;
        int OpenError = 0;
        int WriteError = 0;
        std::function<void()> BeforeTemporary = {};
        int AclCopyError = 0;
    };
    static void SetFaults(Faults faults);
    // A test seam standing in for a second account: while set, it tells whose a file or folder
    // is (instead of its st_uid) when the links on the way are judged. Tests restore the
    // default (an empty one).
    static void SetOwners(OwnerOf owners);
    // A test seam standing in for root or another user: while set, the writer judges links
    // and keeps owners as if it ran with this effective user id. Tests restore the default
    // (none: the process's own).
    static void SetRunningUser(std::optional<uid_t> user);

private:
    // Resolves the target and makes the temporary file beside it: by path, or (without links)
    // in the open folder of the options. False when the writer failed.
    bool OpenByPath(const std::string& path, struct stat& st, bool& exists);
    bool OpenInFolder(const std::string& name, struct stat& st, bool& exists);
    // Makes the temporary file in dir_; 0 or the errno value of the failure.
    int MakeTemporary();
    // Gives the temporary file the access ACL of the file it replaces (or none, as that file
    // has none) and returns the permission bits it is to have. Without `groupKept` the file
    // is in another group than the one it replaces, which may gain nothing.
    mode_t KeepAccessAcl(const struct stat& st, bool groupKept);
    // Puts `acl` on the temporary file; false (errno set) when it could not.
    bool CopyAccessAcl(const std::vector<std::byte>& acl);
    // Just before the rename, in the open folder: why the name must not be replaced.
    std::string TargetProblemInFolder() const;
    bool WriteDisk(std::string_view bytes);
    void Discard();
    // Keeps `reason` when it is the first failure; always returns false.
    bool Fail(std::string reason);

    Options options_;
    std::string target_;  // the regular file that is replaced (a link already followed)
    UniqueFd folder_;     // by path: the folder the walk judged
    int dir_ = -1;        // the folder written in: folder_ or the open folder of the options
    std::string name_;    // the target's name in dir_
    std::string temp_;    // the temporary file's name in dir_
    int fd_ = -1;
    std::uint64_t written_ = 0;
    bool failed_ = false;
    bool capReached_ = false;
    std::string error_;
    Faults faults_;  // the seam's, for this target
};

}  // namespace zel
