#include "link/CommunicationLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/AtomicFileWriter.h"
#include "platform/FdIo.h"
#include "platform/LinkWalk.h"
#include "platform/TextModeFile.h"
#include "platform/UniqueFd.h"

namespace zel {

namespace {

// Opens the log's file for one line: never through a link, never waiting on a FIFO or a
// device, and only a regular file.
UniqueFd OpenLogFile(int folder, const std::string& name, int access) {
    UniqueFd fd(::openat(folder, name.c_str(),
                         access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    struct stat st {};
    if (fd && (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))) fd.Reset();
    return fd;
}

// Keeps what follows the first kKeepFrom bytes. The tail replaces the log through the atomic
// writer in the log's folder, so a crash half-way leaves the old log whole.
void Trim(int folder, const std::string& name) {
    const UniqueFd in = OpenLogFile(folder, name, O_RDONLY);
    if (!in) return;
    std::string tail;
    std::vector<char> chunk(65536);
    off_t pos = static_cast<off_t>(CommunicationLog::kKeepFrom);
    bool ok = true;
    for (;;) {
        ssize_t n = ::pread(in.Get(), chunk.data(), chunk.size(), pos);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        tail.append(chunk.data(), static_cast<std::size_t>(n));
        pos += n;
    }
    if (!ok) return;
    AtomicFileWriter writer(name, {.folder = folder});
    if (writer.Write(tail)) writer.Commit();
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
    folder_.Reset();
    name_.clear();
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

    UniqueFd fd = OpenForLine();
    if (!fd) return;
    struct stat st {};
    if (::fstat(fd.Get(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) > kTrimAbove) {
        fd.Reset();
        Trim(folder_.Get(), name_);
        fd = OpenForLine();
        if (!fd) return;
    }
    WriteAll(fd.Get(), line);
}

UniqueFd CommunicationLog::OpenForLine() {
    for (;;) {
        const bool judgedNow = !folder_;
        if (judgedNow) {
            WalkedPath walk = AtomicFileWriter::Walk(path_);
            if (!walk.error.empty() || (walk.exists && !S_ISREG(walk.info.st_mode))) return {};
            folder_ = std::move(walk.folder);
            name_ = std::move(walk.name);
        }
        UniqueFd fd = OpenLogFile(folder_.Get(), name_, O_WRONLY | O_APPEND | O_CREAT);
        if (fd) return fd;
        // What the name holds or the folder changed since the path was judged: judged again.
        folder_.Reset();
        name_.clear();
        if (judgedNow) return {};
    }
}

}  // namespace zel
