// Files moved by Ymodem as operations of the link: the transfer reads through the link's
// receive buffer and reports on the link's log and progress counters.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>

#include "link/YModemReceiver.h"
#include "link/YModemSender.h"
#include "link/ZelInterface.h"
#include "platform/AtomicFileWriter.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// One batch of `size` bytes from `source`, counted in the link's progress.
bool SendByYmodem(TZelInterface& link, const std::string& fileName, const zel::YModemSource& source,
                  std::uint64_t size) {
    zel::YModem state(link);
    state.SetTotal(static_cast<std::int64_t>(size));
    link.BytesTransferred = 0;
    link.PumpMessages();
    const bool sent =
        zel::YmodemSendFile(state, fileName, source, static_cast<std::uint32_t>(size));
    if (!sent) link.MarkLineUnsettled();
    return sent;
}

}  // namespace

bool TZelInterface::YmodemSendFile(const std::string& fileName) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
    std::error_code ec;
    const auto size = file ? std::filesystem::file_size(fileName, ec) : 0;
    // Block 0 carries the size in 32 bits.
    if (!file || ec || size > std::numeric_limits<std::uint32_t>::max()) {
        LogText("Data file error!", fileName);
        MarkLineUnsettled();  // the device waits for a file that does not come
        return false;
    }
    return SendByYmodem(
        *this, fileName,
        [&file](std::span<std::uint8_t> buffer) -> std::ptrdiff_t {
            const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
            if (got == 0 && std::ferror(file.get())) return -1;
            return static_cast<std::ptrdiff_t>(got);
        },
        size);
}

bool TZelInterface::YmodemSendBytes(const std::string& fileName,
                                    std::span<const std::uint8_t> data) {
    if (data.size() > std::numeric_limits<std::uint32_t>::max()) {
        LogText("Data file error!", fileName);
        MarkLineUnsettled();
        return false;
    }
    return SendByYmodem(
        *this, fileName,
        [&data](std::span<std::uint8_t> buffer) -> std::ptrdiff_t {
            const std::size_t n = std::min(buffer.size(), data.size());
            std::copy_n(data.begin(), n, buffer.begin());
            data = data.subspan(n);
            return static_cast<std::ptrdiff_t>(n);
        },
        data.size());
}

bool TZelInterface::YmodemReceiveToFile(const std::string& fileName, std::uint64_t maxBytes) {
    zel::AtomicFileWriter writer(fileName, {.maxBytes = maxBytes});
    if (!YmodemReceiveInto(writer, fileName)) return false;  // the writer drops its file
    if (!writer.Commit()) {
        LogText("Data file error!", fileName);
        return false;
    }
    return true;
}

bool TZelInterface::YmodemReceiveInto(zel::AtomicFileWriter& writer, const std::string& fileName) {
    if (!writer.IsOpen()) {
        LogText("Data file error!", fileName);
        MarkLineUnsettled();  // the device has a file to send that nobody asks for
        return false;
    }
    BytesTransferred = 0;
    PumpMessages();
    zel::YModem state(*this);
    const zel::YModemSink sink = [&writer](std::span<const std::uint8_t> data) {
        return writer.Write(data);
    };
    const bool received = zel::YmodemReceiveFile(state, sink);
    if (!received) MarkLineUnsettled();
    return received;
}
