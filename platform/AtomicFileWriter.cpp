#include "platform/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/FdIo.h"
#include "platform/Files.h"

namespace zel {

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path, Options options) : options_(options) {
    if (path.empty()) return;
    // Replace the file a link points to, not the link.
    target_ = path;
    struct stat st {};
    bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) return;
        target_ = resolved;
        exists = ::stat(target_.c_str(), &st) == 0;
    }
    if (exists && !S_ISREG(st.st_mode)) return;

    const std::size_t slash = target_.rfind('/');
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    std::string pattern =
        (slash == std::string::npos ? std::string() : target_.substr(0, slash + 1)) + "." + base +
        ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return;
    temp_.assign(name.data());
    // A replaced file keeps its own permissions; a new one may hold device passwords.
    const mode_t mode = exists ? (st.st_mode & 07777) : 0600;
    if (::fchmod(fd, mode) != 0) {
        ::close(fd);
        ::unlink(temp_.c_str());
        temp_.clear();
        return;
    }
    fd_ = fd;
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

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
    if (bytes.size() > options_.maxBytes - written_ || !WriteAll(fd_, bytes)) {
        failed_ = true;
        return false;
    }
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
        Discard();
        return false;
    }
    bool ok = ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    if (!ok || ::rename(temp_.c_str(), target_.c_str()) != 0) {
        failed_ = true;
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
