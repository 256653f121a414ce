/*
 * Converts between in-memory text with LF line ends and the on-disk form with CR LF, and reads,
 * appends and atomically writes files in that form. Append converts with ToDisk, and Read reads
 * the whole file and then converts with FromDisk. Write hands the unconverted text to
 * AtomicFileWriter with textMode set.
 */
#include "platform/TextModeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/AtomicFileWriter.h"
#include "platform/FdIo.h"

namespace zel {

namespace TextModeFile {

std::string ToDisk(std::string_view text) {
    std::string out;
    // Room for one CR per 16 bytes; a text with more lines only makes the string grow.
    out.reserve(text.size() + text.size() / 16);
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        if (feed == std::string_view::npos) {
            out.append(text);
            break;
        }
        out.append(text.substr(0, feed)).append("\r\n");
        text.remove_prefix(feed + 1);
    }
    return out;
}

std::string FromDisk(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\x1a') break;
        // Only a CR directly before an LF is dropped and a lone CR is kept, so "a\r\rb\r\n"
        // becomes "a\r\rb\n".
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        out += c;
    }
    return out;
}

bool Write(const std::string& path, std::string_view text) {
    AtomicFileWriter writer(path, {.textMode = true});
    return writer.Write(text) && writer.Commit();
}

bool Append(const std::string& path, std::string_view text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, ToDisk(text));
    // The descriptor is closed even when the write failed, and a failed close also counts as a
    // failed append.
    ok = (::close(fd) == 0) && ok;
    return ok;
}

bool Read(const std::string& path, std::string& text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string bytes;
    char buffer[65536];
    bool ok = true;
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // On a read error `text` is left as it was.
    if (!ok) return false;
    text = FromDisk(bytes);
    return true;
}

}  // namespace TextModeFile

}  // namespace zel
