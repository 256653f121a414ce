#include "link/CommunicationLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/FdIo.h"
#include "platform/Files.h"
#include "platform/TextModeFile.h"

namespace zel {

namespace {

// Keeps what follows the first kKeepFrom bytes. The tail replaces the log through AtomicWrite,
// so a crash half-way leaves the old log whole.
void Trim(const std::string& path) {
    int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return;
    std::string tail;
    std::vector<char> chunk(65536);
    off_t pos = static_cast<off_t>(CommunicationLog::kKeepFrom);
    bool ok = true;
    for (;;) {
        ssize_t n = ::pread(in, chunk.data(), chunk.size(), pos);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        tail.append(chunk.data(), static_cast<std::size_t>(n));
        pos += n;
    }
    ::close(in);
    if (ok) AtomicWrite(path, tail);
}

}  // namespace

CommunicationLog::CommunicationLog(std::string path, Clock& clock)
    : path_(std::move(path)), clock_(&clock) {}

CommunicationLog& CommunicationLog::Default() {
    static CommunicationLog log;
    return log;
}

void CommunicationLog::SetPath(std::string path) {
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
}

std::string CommunicationLog::Path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

void CommunicationLog::SetMask(Mask mask) {
    std::lock_guard lock(mutex_);
    mask_ = std::move(mask);
}

void CommunicationLog::SetClock(Clock& clock) {
    std::lock_guard lock(mutex_);
    clock_ = &clock;
}

std::string CommunicationLog::FormatLine(WallTime when, std::string_view text,
                                         std::string_view data, bool hex) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char stamp[80];
    std::snprintf(stamp, sizeof stamp, "%.2d/%.2d/%.4d %.2d:%.2d:%.2d ", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::string line = stamp;
    line.append(text);
    if (!data.empty()) {
        line.append(" \"");
        if (hex) {
            static constexpr char kDigits[] = "0123456789ABCDEF";
            for (unsigned char b : data) {
                line.push_back(kDigits[b >> 4]);
                line.push_back(kDigits[b & 0x0F]);
            }
        } else {
            line.append(data);
        }
        line.push_back('"');
    }
    line.push_back('\n');
    return line;
}

void CommunicationLog::Write(std::string_view text, std::span<const std::uint8_t> data, bool hex) {
    std::lock_guard lock(mutex_);
    if (path_.empty()) return;
    std::string t(text);
    std::string d(reinterpret_cast<const char*>(data.data()), data.size());
    if (mask_) mask_(t, d);
    // Text mode as the log has always had it: every line feed is CR LF on disk.
    const std::string line = TextModeFile::ToDisk(FormatLine(clock_->WallNow(), t, d, hex));

    int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > kTrimAbove) {
        ::close(fd);
        Trim(path_);
        fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return;
    }
    WriteAll(fd, line);
    ::close(fd);
}

}  // namespace zel
