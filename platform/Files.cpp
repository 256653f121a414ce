#include "platform/Files.h"

#include <sys/stat.h>

#include <charconv>
#include <fstream>

#include "platform/AtomicFileWriter.h"
#include "platform/Text.h"

namespace zel {

bool AtomicWrite(const std::string& path, std::string_view bytes, std::string* why) {
    AtomicFileWriter writer(path);
    if (writer.Write(bytes) && writer.Commit()) return true;
    if (why != nullptr) *why = writer.Error();
    return false;
}

unsigned ProcessUmask() {
    // umask() can only be read by setting it, which would race with other threads creating
    // files; the kernel shows it in the process status.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("Umask:")) continue;
        unsigned mask = 0;
        const std::string digits = Trim(std::string_view(line).substr(6));
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), mask, 8);
        if (error == std::errc() && mask <= 0777) return mask;
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

}  // namespace zel
