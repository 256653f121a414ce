#pragma once
// Reads a text file line by line as the C runtime's text mode did: CR LF becomes LF and the
// first 0x1A ends the text. The file is read in chunks, so memory stays flat whatever its size;
// a line longer than the reader's maximum is passed over without being held whole.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class TextLineReader {
public:
    // Longest line returned, its line feed included; longer ones are skipped.
    static constexpr std::size_t kMaxLine = 64 * 1024;

    // Opens the file; IsOpen() tells whether that worked.
    explicit TextLineReader(const std::string& path, std::size_t maxLine = kMaxLine);
    // Reads a text held in memory (the caller keeps it alive).
    static TextLineReader FromText(std::string_view text, std::size_t maxLine = kMaxLine);
    ~TextLineReader();
    TextLineReader(TextLineReader&& other) noexcept;
    TextLineReader& operator=(TextLineReader&&) = delete;
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    bool IsOpen() const { return fd_ >= 0 || memory_; }
    // The next line with its line feed (a last line without one comes as it is). False at the
    // end of the text or after a read error (Failed() then tells).
    bool Next(std::string& line);
    bool Failed() const { return failed_; }
    // Lines passed over for their length so far.
    std::size_t SkippedLines() const { return skipped_; }

private:
    TextLineReader(std::string_view text, std::size_t maxLine);
    // More bytes into the window; false at the end of the file or on an error.
    bool Fill();

    int fd_ = -1;
    bool memory_ = false;
    std::size_t maxLine_;
    std::vector<char> buffer_;
    std::string_view window_;  // bytes not yet handed out
    bool ended_ = false;       // 0x1A met or end of the source reached
    bool failed_ = false;
    std::size_t skipped_ = 0;
};

}  // namespace zel
