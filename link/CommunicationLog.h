#pragma once
// The communication log: one stamped line per link event, command or answer, appended to a
// text file that keeps itself below about 4 MiB by dropping its older part.
//
// The log's path obeys the program's writer (zel::AtomicFileWriter): it is walked by the
// writer's rule on links when the log is first opened, and the folder reached is held, so
// that the lines after are appended through that folder's descriptor without following a
// link. Whatever was swapped in at the name since makes the path judged again. Only a regular
// file is written to: a FIFO, a device or a folder at the name loses the line, and the open
// never waits on it.

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/UniqueFd.h"

namespace zel {

class CommunicationLog {
public:
    // A log larger than this is trimmed before the next line...
    static constexpr std::uint64_t kTrimAbove = 4194304;
    // ...to what follows its first this many bytes.
    static constexpr std::uint64_t kKeepFrom = 2097152;

    // Last line of defence for secrets: sees the text and the data of every line before it is
    // written and may replace either. Callers mask their own commands first.
    using Mask = std::function<void(std::string& text, std::string& data)>;

    // An empty path writes nothing (until the app has decided where the log lives).
    explicit CommunicationLog(std::string path = {}, Clock& clock = DefaultClock());

    // The process-wide log that device interfaces write to unless given another.
    static CommunicationLog& Default();

    void SetPath(std::string path);
    std::string Path() const;
    void SetMask(Mask mask);
    void SetClock(Clock& clock);

    // Appends one line: stamp, text, and when `data` is not empty a blank and the data in
    // double quotes, raw or as two upper-case hex digits per byte. Never fails visibly: a log
    // that cannot be written loses the line.
    void Write(std::string_view text, std::span<const std::uint8_t> data = {}, bool hex = false);

    // The line as written, before line ends become CR LF ("DD/MM/YYYY hh:mm:ss text ...\n").
    static std::string FormatLine(WallTime when, std::string_view text, std::string_view data,
                                  bool hex);

private:
    // The log opened for appending one line (the lock held); an empty descriptor when it
    // cannot or must not be written.
    UniqueFd OpenForLine();

    mutable std::mutex mutex_;
    std::string path_;
    UniqueFd folder_;   // the folder path_ was judged to lead to; empty until judged
    std::string name_;  // the log's name in it
    Clock* clock_;
    Mask mask_;
};

}  // namespace zel
