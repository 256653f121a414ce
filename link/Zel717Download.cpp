// The logged-data download of a ZEL-717 / ZEL-8140 device: the bank's size ("BUSI"), its
// header ("PRHE") and the records of an address range ("PRDA"), streamed into the user's
// file.

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <span>

#include "link/Zel717Interface.h"
#include "platform/AtomicFileWriter.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

namespace {

// The line ends around the records of a "PRDA" answer (after the echo, before the prompt).
constexpr std::uint64_t kAnswerLineEnds = 4;
// Bytes gathered before each write to the file.
constexpr std::size_t kChunk = 64 * 1024;
// Longest first answer line kept for the error text.
constexpr std::size_t kMaxErrorLine = 256;
// The most that the look before "PRDA" reads of what is pending: a device that keeps sending
// line ends must not hold the download there.
constexpr std::size_t kMaxPendingLook = 64 * 1024;

// The leading hexadecimal digits of `text`; 0 when there are none or too many.
std::uint64_t HexAddress(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc() ? value : 0;
}

// The data file's lines end CR LF on disk: a line feed the device sent alone gets its CR, one
// that already follows a CR is kept as it is.
class LineEndWriter {
public:
    explicit LineEndWriter(zel::AtomicFileWriter& file) : file_(file) { chunk_.reserve(kChunk); }

    bool Put(char c) {
        if (c == '\n' && !afterCr_) chunk_ += '\r';
        chunk_ += c;
        afterCr_ = c == '\r';
        return chunk_.size() < kChunk || Flush();
    }
    bool Put(std::string_view text) {
        for (const char c : text) {
            if (!Put(c)) return false;
        }
        return true;
    }
    bool Flush() {
        const bool ok = file_.Write(chunk_);
        chunk_.clear();
        return ok;
    }

private:
    zel::AtomicFileWriter& file_;
    std::string chunk_;
    bool afterCr_ = false;
};

}  // namespace

bool TZel717Interface::OnlyAnswerEnds(std::span<const std::uint8_t> bytes) {
    if (std::ranges::all_of(bytes, SkippedAheadOfAnswer)) return true;
    LogText("Header answer goes on after its prompt", std::string(bytes.begin(), bytes.end()));
    return false;
}

bool TZel717Interface::NothingButAnswerEndsPending(std::span<std::uint8_t> buffer) {
    std::size_t total = 0;
    while (total < kMaxPendingLook) {
        const std::size_t room = std::min(buffer.size(), kMaxPendingLook - total);
        const int got = Read(buffer.data(), static_cast<int>(room));
        if (got <= 0) return true;
        if (!OnlyAnswerEnds(buffer.first(static_cast<std::size_t>(got)))) return false;
        total += static_cast<std::size_t>(got);
    }
    LogText("Header answer goes on after its prompt", std::to_string(total) + " bytes pending");
    return false;
}

std::string TZel717Interface::DownloadData(const std::string& firstAddress,
                                           const std::string& lastAddress, int bank,
                                           const std::string& fileName) {
    const std::string failed = zel::Text("DATA_GET_FAILED");
    std::vector<std::string> sizes;
    if (!ExecuteCommand("BUSI", {}, sizes, 2)) return failed;
    std::uint64_t bankSize = 0;
    if (bank == 1 || bank == 2)
        bankSize = static_cast<std::uint64_t>(
                       std::max(zel::ReadInt(sizes[static_cast<std::size_t>(bank - 1)]), 0)) *
                   1024;
    if (bankSize == 0) {
        LogText("No data in bank", std::to_string(bank));
        return failed;
    }

    const std::uint64_t first = HexAddress(firstAddress);
    const std::uint64_t last = HexAddress(lastAddress);
    // A range whose first address is above its last runs past the end of the bank.
    std::uint64_t total = 0;
    if (first <= last)
        total = last - first;
    else if (first - last < bankSize)
        total = bankSize - (first - last);
    TotalBytes = zel::SaturatedInt(total);
    BytesTransferred = 0;
    RxCount = 0;
    DataBuffer[0] = 0;

    // A '>' in the header is taken for the device's prompt: a header cut there fails the
    // download, and the user's file is neither made nor replaced.
    const std::string headerCut = failed + "\n" + zel::Text("DATA_HEADER_NOT_WHOLE");
    std::vector<std::string> headerFields;
    if (!RunCommand("PRHE", std::to_string(bank), headerFields, kAnyCount, false))
        return AnswerCutShort() ? headerCut : failed;
    const std::string header(Payload());
    // A cut that left the header whole as text (at a line end or where it began) shows in the
    // rest of its answer, which follows the prompt taken. Only what the receive skips ahead of
    // an answer may stand there: looked at once now, without waiting, and again just before
    // "PRDA" goes out.
    std::array<std::uint8_t, kRxBufferSize> pending{};
    const auto looked = std::span(pending).first(
        static_cast<std::size_t>(std::max(Read(pending.data(), kRxBufferSize), 0)));
    if (!OnlyAnswerEnds(looked)) return headerCut;

    // The user's own file: created as the user's umask allows, for colleagues to open.
    zel::AtomicFileWriter file(fileName, {.maxBytes = zel::AtomicFileWriter::kDownloadCap,
                                          .newFileMode = zel::AtomicFileWriter::kUserUmask});
    if (!file.IsOpen()) return StoreFailure(file, fileName);
    LineEndWriter out(file);
    if (!out.Put(header)) return StoreFailure(file, fileName);
    // Making the file takes time (a slow folder, a network home), in which more of the
    // header's answer may have come: everything pending is looked at, and "PRDA" goes out
    // without the purge of every other send, so that what arrives from now on stands ahead of
    // its echo and is judged there instead of dropped unseen.
    if (!NothingButAnswerEndsPending(pending)) return headerCut;
    if (!SendCommand("PRDA", std::to_string(bank) + "," + firstAddress + "," + lastAddress,
                     PendingInput::Keep))
        return failed;
    // From here the device sends the records asked for: a download that stops reading before
    // their prompt says the device may go on for a while.
    const std::string stillSending = "\n" + zel::Text("DATA_DEVICE_STILL_SENDING");

    // A device that keeps streaming would otherwise fill the disk, every byte restarting the
    // idle clock.
    const std::uint64_t limit =
        std::min(bankSize + kAnswerLineEnds, zel::AtomicFileWriter::kDownloadCap);
    // The echo of the line, which the answer begins with: ahead of it only what the receive
    // skips ahead of any answer. Another byte there is the rest of the header's answer,
    // arriving late, which must not be taken for the echo nor reach the file.
    const std::string_view echo = SentLine();
    std::size_t echoed = 0;
    std::string ahead;  // the echo's bytes matched so far and the one that did not, for the log
    std::uint64_t received = 0;
    std::string firstLine;
    bool firstLineDone = false;
    zel::SteadyTime lastByte = GetClock().Now();
    for (;;) {
        std::uint8_t byte = 0;
        const WaitResult result = ReadByte(byte, lastByte + kAnswerIdleTimeout);
        if (result != WaitResult::Ready) {
            if (result == WaitResult::TimedOut) Log("Comport receive timeout");
            if (result == WaitResult::LinkLost) Log("Connection lost");
            BytesTransferred = zel::SaturatedInt(received);
            LogText("Data download broken off", std::to_string(received) + " bytes received");
            return failed;
        }
        lastByte = std::max(lastByte, LastArrival());
        if (echoed < echo.size()) {
            if (byte == 0 || (echoed == 0 && SkippedAheadOfAnswer(byte))) continue;
            ahead += static_cast<char>(byte);
            if (byte != static_cast<std::uint8_t>(echo[echoed])) {
                LogText("No command echo in answer", ahead);
                return headerCut + stillSending;
            }
            ++echoed;
            continue;
        }
        if (byte == kPrompt) break;
        if (++received > limit) {
            LogText("More data than the bank holds", std::to_string(received) + " bytes received");
            return failed + stillSending;
        }
        const char c = static_cast<char>(byte);
        if (!firstLineDone) {
            if (c == '\r' || c == '\n')
                firstLineDone = !firstLine.empty();
            else if (firstLine.size() < kMaxErrorLine)
                firstLine += c;
        }
        if (!out.Put(c)) return StoreFailure(file, fileName) + stillSending;
        if (received % 512 == 0) BytesTransferred = zel::SaturatedInt(received);
    }
    BytesTransferred = zel::SaturatedInt(received);

    if (firstLine.starts_with(kErrorAnswer)) {
        LogText("Error answer", firstLine);
        LastErrorText = "\r" + std::string(SentLine()) + "\r" + firstLine;
        return failed;
    }
    if (!out.Flush() || !file.Commit()) return StoreFailure(file, fileName);
    return {};
}
