#pragma once
// Writes a file chunk by chunk without ever leaving a half-written file in its place: the
// bytes go to a temporary file in the target's folder, which replaces the target only on
// Commit. Until then the old target stays as it was; a writer destroyed without a successful
// Commit removes its temporary file.
//
// Rules: a symbolic link is followed and the file it points to is replaced (the link stays);
// a target that exists and is not a regular file is refused; a replaced file keeps its
// permission bits; a new one is created 0600.

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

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
    };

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

private:
    bool WriteDisk(std::string_view bytes);
    void Discard();

    Options options_;
    std::string target_;  // the regular file that is replaced (a link already followed)
    std::string temp_;
    int fd_ = -1;
    std::uint64_t written_ = 0;
    bool failed_ = false;
};

}  // namespace zel
