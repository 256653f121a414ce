#include "platform/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/AccessAcl.h"
#include "platform/FdIo.h"
#include "platform/Files.h"
#include "platform/LinkWalk.h"
#include "platform/MessageText.h"
#include "platform/TextModeFile.h"
#include "platform/UniqueFd.h"

namespace zel {

namespace {

std::mutex g_faultsLock;
AtomicFileWriter::Faults g_faults;
OwnerOf g_owners;
std::optional<uid_t> g_user;

uid_t RunningUser() {
    const std::lock_guard lock(g_faultsLock);
    return g_user.value_or(::geteuid());
}

constexpr std::string_view kLinkReason = "it is a symbolic link";

// `length` letters and digits the system's random source chose.
std::string RandomName(std::size_t length) {
    static constexpr std::string_view kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name(length, 'x');
    std::vector<unsigned char> bytes(length);
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::getrandom(bytes.data() + got, length - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // O_EXCL still keeps the name unique; only guessing gets easier
        got += static_cast<std::size_t>(n);
    }
    for (std::size_t i = 0; i < length; ++i) name[i] = kLetters[bytes[i] % kLetters.size()];
    return name;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Why open() would refuse to write the existing file: its permission bits and ACLs, an
// immutable flag, a read-only mount, but not for root, whom the kernel lets write.
std::string WriteRefusal(int folder, const std::string& name) {
    if (::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) == 0) return {};
    if (errno == EACCES || errno == EPERM) return "it is read-only";
    return SystemReason(errno);
}

// Makes a rename in `folder` durable. A descriptor the walk opened only for looking names up
// cannot be synced: the folder is then opened for reading through it. Not every file system
// allows this, so failure is ignored.
void SyncFolder(int folder) {
    if (::fsync(folder) == 0) return;
    const UniqueFd readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable) ::fsync(readable.Get());
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path, Options options)
    : options_(std::move(options)) {
    if (path.empty()) {
        Fail(SystemReason(ENOENT));
        return;
    }
    struct stat st {};
    bool exists = false;
    if (!(options_.folder >= 0 ? OpenInFolder(path, st, exists) : OpenByPath(path, st, exists)))
        return;
    // Root's temporary file is root's: it takes the owner and group of the file it replaces
    // first. Anyone else's took their primary group unless the folder or the file system gave
    // it the old one: it takes the old group where its saver belongs to it.
    struct stat made {};
    const bool known = exists && ::fstat(fd_, &made) == 0;
    bool groupKept = true;
    if (exists && RunningUser() == 0) {
        if (known && (made.st_uid != st.st_uid || made.st_gid != st.st_gid) &&
            ::fchown(fd_, st.st_uid, st.st_gid) != 0) {
            Fail(SystemReason(errno));
            Discard();
            return;
        }
    } else if (exists && !(known && made.st_gid == st.st_gid)) {
        groupKept = ::fchown(fd_, static_cast<uid_t>(-1), st.st_gid) == 0;
    }
    // A replaced file keeps its own permissions and access ACL; a new one may hold device
    // passwords.
    mode_t mode = options_.newFileMode == kUserUmask ? (0666 & ~ProcessUmask())
                                                     : static_cast<mode_t>(options_.newFileMode);
    if (exists && !options_.forceMode) mode = KeepAccessAcl(st, groupKept);
    // Never set-id bits: the bytes saved are no program anyone vouched for, and a name root
    // saves to may be a user's hard link to a set-user-id program of root's.
    mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    if (::fchmod(fd_, mode) != 0) {
        Fail(SystemReason(errno));
        Discard();
    }
}

mode_t AtomicFileWriter::KeepAccessAcl(const struct stat& st, bool groupKept) {
    mode_t mode = st.st_mode & 07777;
    const auto others = static_cast<unsigned>(st.st_mode & S_IRWXO);
    AccessAcl acl = ReadAccessAcl(dir_, name_, st);
    if (acl.state == AccessAcl::State::Present) {
        // In another group than its own, the file's group may do only what the old group,
        // others and every group the ACL names all might: nobody gains, and the mask stays,
        // so the named users and groups keep their access.
        std::optional<NarrowedGroup> narrowed;
        if (!groupKept) narrowed = NarrowOwningGroup(acl.bytes, others);
        if ((groupKept || narrowed) && CopyAccessAcl(acl.bytes)) {
            // Without a mask the group bits are the group:: entry the chmod sets.
            if (narrowed && !narrowed->masked)
                mode = (mode & ~static_cast<mode_t>(S_IRWXG)) |
                       static_cast<mode_t>(narrowed->bits << 3);
            return mode;
        }
    }
    // One the folder's default ACL gave the temporary file is not the file's: the group bits
    // would become its mask and open the file to whom it names. Where it cannot be removed,
    // the group may do nothing.
    if (::fremovexattr(fd_, kAccessAclAttribute) != 0 && errno != ENODATA && errno != ENOTSUP &&
        errno != ENOSYS)
        mode &= ~static_cast<mode_t>(S_IRWXG);
    if (acl.state == AccessAcl::State::None) {
        // In another group, what both the old group and others might: never more than the
        // bits kept so far, so a group cleared above stays cleared.
        if (!groupKept) {
            const auto shared = static_cast<mode_t>(((st.st_mode >> 3) & others) << 3);
            mode &= ~static_cast<mode_t>(S_IRWXG) | shared;
        }
        return mode;
    }
    // The ACL could not be read, copied or narrowed. In another group, that group may do
    // nothing, as nothing tells what would be no gain for anyone.
    if (!groupKept) return mode & ~static_cast<mode_t>(S_IRWXG);
    // Without the ACL the group bits of the mode, which are its mask, would become what the
    // owning group may do: it keeps what its own entry allowed, nothing when that is not
    // known. The named users and groups lose their access rather than anyone gaining any.
    const unsigned group =
        acl.state == AccessAcl::State::Present ? OwningGroupBits(acl.bytes).value_or(0) : 0;
    return (mode & ~static_cast<mode_t>(S_IRWXG)) | (mode & static_cast<mode_t>(group << 3));
}

bool AtomicFileWriter::CopyAccessAcl(const std::vector<std::byte>& acl) {
    if (faults_.AclCopyError != 0) {
        errno = faults_.AclCopyError;
        return false;
    }
    return ::fsetxattr(fd_, kAccessAclAttribute, acl.data(), acl.size(), 0) == 0;
}

WalkedPath AtomicFileWriter::Walk(const std::string& path) {
    OwnerOf owners;
    std::optional<uid_t> user;
    {
        const std::lock_guard lock(g_faultsLock);
        owners = g_owners;
        user = g_user;
    }
    return WalkToFile(path, owners, user.value_or(::geteuid()));
}

bool AtomicFileWriter::OpenByPath(const std::string& path, struct stat& st, bool& exists) {
    WalkedPath walk = Walk(path);
    if (!walk.error.empty()) return Fail(walk.error);
    // Replace the file a link at the name points to, not the link.
    target_ = walk.nameWasLink ? walk.path : path;
    exists = walk.exists;
    st = walk.info;
    if (exists && !S_ISREG(st.st_mode)) return Fail("not a regular file");
    folder_ = std::move(walk.folder);
    dir_ = folder_.Get();
    name_ = std::move(walk.name);
    if (exists) {
        if (std::string why = WriteRefusal(dir_, name_); !why.empty()) return Fail(std::move(why));
    }

    // Behind a link the folder is not the one the caller's message names: name it.
    const std::string folder = FolderOf(target_);
    const auto refusedByFolder = [&](int error) {
        return Fail(walk.nameWasLink ? folder + ": " + SystemReason(error) : SystemReason(error));
    };
    {
        const std::lock_guard lock(g_faultsLock);
        if (!g_faults.Folder.empty() && g_faults.Folder == folder) faults_ = g_faults;
    }
    if (faults_.BeforeTemporary) faults_.BeforeTemporary();
    if (faults_.OpenError != 0) return refusedByFolder(faults_.OpenError);
    if (const int error = MakeTemporary(); error != 0) return refusedByFolder(error);
    return true;
}

bool AtomicFileWriter::OpenInFolder(const std::string& name, struct stat& st, bool& exists) {
    if (name.find('/') != std::string::npos || name == "." || name == "..")
        return Fail("not a file name");
    target_ = name;
    dir_ = options_.folder;
    name_ = name;
    exists = ::fstatat(dir_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) return Fail(SystemReason(errno));
    if (exists && S_ISLNK(st.st_mode)) return Fail(std::string(kLinkReason));
    if (exists && !S_ISREG(st.st_mode)) return Fail("not a regular file");
    if (const int error = MakeTemporary(); error != 0) return Fail(SystemReason(error));
    return true;
}

int AtomicFileWriter::MakeTemporary() {
    // A name no one can have put a link at: the file must be made by this call. A name of its
    // own rather than the target's with something added: the target's name may already be as
    // long as the file system allows.
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::string candidate = std::string(kTempPrefix) + RandomName(6);
        const int fd = ::openat(dir_, candidate.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            temp_ = std::move(candidate);
            fd_ = fd;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

std::string AtomicFileWriter::TargetProblemInFolder() const {
    struct stat st {};
    if (::fstatat(dir_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) return SystemReason(errno);
        return options_.checkTarget ? options_.checkTarget(nullptr) : std::string();
    }
    if (S_ISLNK(st.st_mode)) return std::string(kLinkReason);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    return options_.checkTarget ? options_.checkTarget(&st) : std::string();
}

void AtomicFileWriter::SetFaults(Faults faults) {
    const std::lock_guard lock(g_faultsLock);
    g_faults = std::move(faults);
}

void AtomicFileWriter::SetOwners(OwnerOf owners) {
    const std::lock_guard lock(g_faultsLock);
    g_owners = std::move(owners);
}

void AtomicFileWriter::SetRunningUser(std::optional<uid_t> user) {
    const std::lock_guard lock(g_faultsLock);
    g_user = user;
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Fail(std::string reason) {
    failed_ = true;
    if (error_.empty()) error_ = std::move(reason);
    return false;
}

void AtomicFileWriter::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlinkat(dir_, temp_.c_str(), 0);
        temp_.clear();
    }
}

bool AtomicFileWriter::WriteDisk(std::string_view bytes) {
    if (fd_ < 0 || failed_) return false;
    if (bytes.size() > options_.maxBytes - written_) {
        capReached_ = true;
        return Fail(SystemReason(EFBIG));
    }
    if (faults_.WriteError != 0) return Fail(SystemReason(faults_.WriteError));
    if (!WriteAll(fd_, bytes)) return Fail(SystemReason(errno));
    written_ += bytes.size();
    return true;
}

bool AtomicFileWriter::Write(std::string_view bytes) {
    if (!options_.textMode) return WriteDisk(bytes);
    return WriteDisk(TextModeFile::ToDisk(bytes));
}

bool AtomicFileWriter::Write(std::span<const std::uint8_t> bytes) {
    return Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void AtomicFileWriter::Cancel() { Discard(); }

bool AtomicFileWriter::Commit() {
    if (fd_ < 0 || failed_) {
        if (error_.empty()) Fail(SystemReason(ECANCELED));
        Discard();
        return false;
    }
    // A full disk may show only now, when the data leaves the cache.
    if (::fsync(fd_) != 0) Fail(SystemReason(errno));
    if (::close(fd_) != 0) Fail(SystemReason(errno));
    fd_ = -1;
    if (!failed_ && options_.folder >= 0) {
        if (std::string why = TargetProblemInFolder(); !why.empty()) Fail(std::move(why));
    }
    if (!failed_ && ::renameat(dir_, temp_.c_str(), dir_, name_.c_str()) != 0)
        Fail(SystemReason(errno));
    if (failed_) {
        Discard();
        return false;
    }
    temp_.clear();
    SyncFolder(dir_);
    return true;
}

}  // namespace zel
