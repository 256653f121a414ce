#include "platform/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/FdIo.h"
#include "platform/Files.h"
#include "platform/MessageText.h"

namespace zel {

namespace {

std::mutex g_faultsLock;
AtomicFileWriter::Faults g_faults;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path, Options options) : options_(options) {
    if (path.empty()) {
        Fail(SystemReason(ENOENT));
        return;
    }
    // Replace the file a link points to, not the link.
    target_ = path;
    struct stat st {};
    bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) {
            Fail(SystemReason(errno));
            return;
        }
        target_ = resolved;
        exists = ::stat(target_.c_str(), &st) == 0;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        Fail("not a regular file");
        return;
    }

    // A name of its own rather than the target's with something added: the target's name may
    // already be as long as the file system allows.
    {
        const std::lock_guard lock(g_faultsLock);
        if (!g_faults.Folder.empty() && g_faults.Folder == FolderOf(target_)) faults_ = g_faults;
    }
    if (faults_.OpenError != 0) {
        Fail(SystemReason(faults_.OpenError));
        return;
    }
    const std::string pattern = FolderOf(target_) + "/" + std::string(kTempPrefix) + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(SystemReason(errno));
        return;
    }
    temp_.assign(name.data());
    // A replaced file keeps its own permissions; a new one may hold device passwords.
    mode_t mode = options_.newFileMode == kUserUmask ? (0666 & ~ProcessUmask())
                                                     : static_cast<mode_t>(options_.newFileMode);
    if (exists && !options_.forceMode) mode = st.st_mode & 07777;
    if (::fchmod(fd, mode) != 0) {
        Fail(SystemReason(errno));
        ::close(fd);
        ::unlink(temp_.c_str());
        temp_.clear();
        return;
    }
    fd_ = fd;
}

void AtomicFileWriter::SetFaults(Faults faults) {
    const std::lock_guard lock(g_faultsLock);
    g_faults = std::move(faults);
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
        ::unlink(temp_.c_str());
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
    if (!failed_ && ::rename(temp_.c_str(), target_.c_str()) != 0) Fail(SystemReason(errno));
    if (failed_) {
        Discard();
        return false;
    }
    temp_.clear();
    // Make the rename itself durable; not every file system allows this, so failure is ignored.
    const int dirFd = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace zel
