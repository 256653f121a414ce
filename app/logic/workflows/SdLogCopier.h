#pragma once
// Copying the data log of a substation's SD card that sits in a card reader of the PC. The
// card holds the log as text, either as a file or, read raw from the volume, followed by the
// card's unused (NUL-filled) space and older records further on. The copy keeps the text,
// drops every NUL byte and stops at the end of the source, at a cancel, or once the card shows
// nothing newer for long enough.
//
//     std::ifstream source(path, std::ios::binary);
//     zel::SdLogCopier copier(source, [&](std::string_view bytes) { return out.Write(bytes); });
//     copier.Progress = [&](std::uint64_t chunks) { ... };
//     copier.Cancel = &cancelFlag;
//     switch (copier.Run()) { ... }

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

namespace zel {

// The date of the first record of a stretch of log text, as a day number counted from
// 1899-12-30 (so every date of this century is far above 0); 0 when there is none.
//
// Only lines after a line feed count: a record line is one character of any kind, ';' and a
// date "year/month/day" with the year counted from 2000. A candidate whose date is 0 or less
// is passed over; an impossible date, or a date without its two '/', ends the scan with 0.
double FindFirstRecordDate(std::string_view text);

class SdLogCopier {
public:
    enum class Outcome {
        Done,       // the end of the source, or nothing newer on the card for too long
        Cancelled,  // the cancel flag was seen; what was copied so far stays
        ReadError,  // the source failed: nothing of the copy may be kept
        WriteError  // the target failed: nothing of the copy may be kept
    };

    struct Options {
        // Bytes a chunk holds; a read asks for one less (the rest of the buffer after a NUL).
        std::size_t chunkSize = 65536;
        // Refills after a NUL that may show no newer record before the copy ends.
        int staleLimit = 1024;
    };

    using Sink = std::function<bool(std::string_view bytes)>;

    SdLogCopier(std::istream& source, Sink target) : SdLogCopier(source, std::move(target), {}) {}
    SdLogCopier(std::istream& source, Sink target, Options options);

    // After each chunk: how many chunks have been taken so far.
    std::function<void(std::uint64_t chunks)> Progress;
    // Polled after every chunk; a set flag ends the copy.
    const std::atomic<bool>* Cancel = nullptr;

    Outcome Run();

    // Progress in kilobytes for `chunks` chunks.
    std::uint64_t Kilobytes(std::uint64_t chunks) const {
        return chunks * options_.chunkSize / 1024;
    }
    // Bytes given to the target.
    std::uint64_t BytesWritten() const { return written_; }

private:
    // Reads up to `count` bytes to `at`; false on a read error.
    bool Fill(char* at, std::size_t count, std::size_t& got);
    bool Put(const char* bytes, std::size_t count);
    bool Cancelled() const { return Cancel != nullptr && Cancel->load(); }

    std::istream& source_;
    Sink target_;
    Options options_;
    std::uint64_t written_ = 0;
};

}  // namespace zel

namespace zel {

class AtomicFileWriter;

// Settles the file a copy went into: kept (renamed over the target) after Done or Cancelled,
// dropped after an error so that an existing target stays as it was. A keep that fails turns
// the outcome into WriteError.
SdLogCopier::Outcome SettleCopy(SdLogCopier::Outcome outcome, AtomicFileWriter& target);

}  // namespace zel
