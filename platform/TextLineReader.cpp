/*
 * Splits a file or an in-memory text into lines through one window of unread bytes. For a file,
 * Fill refills the window from a 64 KiB buffer; in memory mode the window is the whole text from
 * the start and Fill only ends it. Next copies bytes up to and including each line feed, drops a
 * CR just before that feed, and stops for good at 0x1A. The flags ended_ and failed_ and the
 * counter skipped_ carry the state between calls.
 */
#include "platform/TextLineReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace zel {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}  // namespace

TextLineReader::TextLineReader(const std::string& path, std::size_t maxLine) : maxLine_(maxLine) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Only an open file gets a buffer; a failed open leaves fd_ at -1, so the first Fill ends the
    // text.
    if (fd_ >= 0) buffer_.resize(kChunk);
}

TextLineReader::TextLineReader(std::string_view text, std::size_t maxLine)
    : memory_(true), maxLine_(maxLine), window_(text) {}

TextLineReader TextLineReader::FromText(std::string_view text, std::size_t maxLine) {
    return TextLineReader(text, maxLine);
}

TextLineReader::TextLineReader(TextLineReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      memory_(other.memory_),
      maxLine_(other.maxLine_),
      buffer_(std::move(other.buffer_)),
      window_(std::exchange(other.window_, {})),
      ended_(other.ended_),
      failed_(other.failed_),
      skipped_(other.skipped_) {}

TextLineReader::~TextLineReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool TextLineReader::Fill() {
    // Once ended, later calls stay false without reading again; memory mode has no fd and ends
    // here as soon as its window is used up.
    if (ended_ || fd_ < 0) {
        ended_ = true;
        return false;
    }
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero is the end of the file, not a failure.
            failed_ = n < 0;
            ended_ = true;
            return false;
        }
        window_ = std::string_view(buffer_.data(), static_cast<std::size_t>(n));
        return true;
    }
}

bool TextLineReader::Next(std::string& line) {
    line.clear();
    bool overlong = false;
    for (;;) {
        if (window_.empty() && !Fill()) {
            if (overlong) {
                ++skipped_;
                line.clear();
                return false;
            }
            // A last line without a feed is returned once; the next call finds nothing left and
            // returns false.
            return !line.empty();
        }
        const char* data = window_.data();
        const auto* feed = static_cast<const char*>(std::memchr(data, '\n', window_.size()));
        std::size_t take =
            feed != nullptr ? static_cast<std::size_t>(feed - data) + 1 : window_.size();
        // The first 0x1A ends the text, wherever it stands.
        if (const auto* stop = static_cast<const char*>(std::memchr(data, 0x1A, take))) {
            take = static_cast<std::size_t>(stop - data);
            feed = nullptr;
            ended_ = true;
            window_ = {};
        } else {
            window_.remove_prefix(take);
        }
        if (!overlong) {
            // Example with maxLine_ 10: a 12-byte line arriving as 8 bytes and then 4 holds the
            // first 8; then 8 + 4 > 10 drops them, and everything up to the feed is discarded and
            // counted once.
            if (line.size() + take > maxLine_) {
                // Dropped as it comes: a line without end must not fill the memory.
                overlong = true;
                line.clear();
                line.shrink_to_fit();
            } else {
                line.append(data, take);
            }
        }
        if (feed == nullptr) continue;
        if (overlong) {
            ++skipped_;
            overlong = false;
            continue;
        }
        // Only a CR right before the final LF goes: "a\r\n" becomes "a\n", while a CR elsewhere in
        // the line stays.
        if (line.size() >= 2 && line[line.size() - 2] == '\r') line.erase(line.size() - 2, 1);
        return true;
    }
}

}  // namespace zel
