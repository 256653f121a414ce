#include "link/TextCommandLink.h"

#include <algorithm>

#include "platform/MessageText.h"

namespace zel {

namespace {

constexpr std::string_view kLineBreaks("\r\n\0", 3);

bool IsLineEnd(std::uint8_t byte) { return byte == '\r' || byte == '\n'; }

}  // namespace

TextCommandLink::TextCommandLink(std::string name, const std::atomic<bool>* abortFlag,
                                 CommunicationLog& log, const Dialect& dialect)
    : TZelInterface(std::move(name), abortFlag, log), dialect_(dialect) {
    Log(dialect_.banner);
}

// --- Opening: the link, then the prompt. ---

std::string TextCommandLink::OpenComPort(int baud) {
    std::string text = TZelInterface::OpenComPort(baud);
    return text.empty() ? Login() : text;
}

std::string TextCommandLink::OpenIp(int port) {
    std::string text = TZelInterface::OpenIp(port);
    return text.empty() ? Login() : text;
}

std::string TextCommandLink::OpenModem(const std::string& phoneNumber) {
    std::string text = TZelInterface::OpenModem(phoneNumber);
    return text.empty() ? Login() : text;
}

std::string TextCommandLink::Login() {
    // Nothing has been sent on this link yet: a prompt the device prints by itself carries no
    // echo of an earlier line.
    SendLength = 0;
    SendBuffer[0] = 0;
    maskedLine_.clear();
    if (dialect_.promptAfterCr) SendCommand({}, {});
    CommandRetries = 0;
    AnswerRetries = 0;
    while (ReceiveAnswer()) {
        if (CheckAnswer(false)) return {};
        if (CommandRetries < kMaxTries) SendCommand({}, {});
    }
    return Text("NO_COMMAND_PROMPT_RECEIVED");
}

// --- One command. ---

bool TextCommandLink::SendCommand(const std::string& command, const std::string& arguments,
                                  PendingInput pending) {
    LastErrorText.clear();
    SendLength = 0;
    SendBuffer[0] = 0;
    maskedLine_.clear();
    refused_ = false;

    std::string line = command;
    if (!arguments.empty()) {
        if (dialect_.blankBeforeArguments) line += ' ';
        line += arguments;
    }
    if (command.find_first_of(kLineBreaks) != std::string::npos ||
        arguments.find_first_of(kLineBreaks) != std::string::npos ||
        line.size() > static_cast<std::size_t>(kMaxLineLength)) {
        // The line may hold a password: it stays out of the log.
        refused_ = true;
        Log("Invalid command line");
        return false;
    }
    std::copy(line.begin(), line.end(), SendBuffer.begin());
    SendLength = static_cast<int>(line.size());
    SendBuffer[static_cast<std::size_t>(SendLength)] = '\r';
    SendBuffer[static_cast<std::size_t>(SendLength) + 1] = 0;
    if (dialect_.masksPasswords && (command == "ENSY" || command == "PAMA"))
        maskedLine_ = command + std::string(kMask);

    // Command and answer strictly alternate: whatever is still arriving belongs to an earlier
    // line, on every kind of link.
    if (pending == PendingInput::Drop) PurgeInput();
    if (!Write(SendBuffer.data(), SendLength + 1, true)) return false;
    if (!maskedLine_.empty())
        LogText("COMMAND send", maskedLine_);
    else
        Log("COMMAND send", SendBuffer.data(), SendLength);
    return true;
}

bool TextCommandLink::ReceiveAnswer() {
    deviceSilent_ = false;
    if (!StartReceive()) return false;
    SteadyTime lastByte = GetClock().Now();
    for (;;) {
        std::uint8_t byte = 0;
        const WaitResult result = ReadByte(byte, lastByte + kAnswerIdleTimeout);
        if (result == WaitResult::Ready) {
            lastByte = std::max(lastByte, LastArrival());
            if (!dialect_.keepsEveryByte) {
                // NULs are line noise; line ends and a prompt ahead of the answer end an
                // earlier one.
                if (byte == 0) continue;
                if (RxCount == 0 && SkippedAheadOfAnswer(byte)) continue;
            }
            if (RxCount >= kRxBufferSize) return true;  // full: the check judges it
            RxBuffer[static_cast<std::size_t>(RxCount++)] = byte;
            if (CheckAnswer(true)) {
                AnswerRetries = 0;
                return true;
            }
            continue;
        }
        return EndReceiveWithoutByte(result, [this] {
            deviceSilent_ = Gathered().empty();
            CheckAnswer(false);
        });
    }
}

bool TextCommandLink::RunCommand(const std::string& command, const std::string& arguments,
                                 std::vector<std::string>& list, int expected, bool noRetry) {
    // A refused line never reached the device: there is no answer to wait for.
    answered_ = false;
    cutShort_ = false;
    if (!SendCommand(command, arguments) && refused_) return false;
    CommandRetries = 0;
    AnswerRetries = 0;
    while (ReceiveAnswer()) {
        cutShort_ = false;
        if (CheckAnswer(false)) {
            answered_ = true;
            const bool fieldsWhole = SplitPayload(list);
            const bool whole = expected == kAnyCount ? PayloadWhole() : fieldsWhole;
            cutShort_ = !whole;
            // The value that ended it early stands there at every try; the tries go on all
            // the same, as for any answer that is not the one wanted.
            if (!whole)
                Log("Answer ends inside a value");
            else if (expected == kAnyCount || std::ssize(list) == expected)
                return true;
        } else if (!LastErrorText.empty()) {
            answered_ = true;
        }
        if (noRetry) return false;
        if (CommandRetries < kMaxTries) SendCommand(command, arguments);
    }
    return false;
}

// --- The answer. ---

std::string_view TextCommandLink::Payload() const {
    return {reinterpret_cast<const char*>(DataBuffer.data()),
            static_cast<std::size_t>(std::clamp(RxCount, 0, kDataBufferSize - 1))};
}

std::string_view TextCommandLink::Gathered() const {
    return {reinterpret_cast<const char*>(RxBuffer.data()),
            static_cast<std::size_t>(std::clamp(RxCount, 0, kRxBufferSize))};
}

bool TextCommandLink::SkippedAheadOfAnswer(std::uint8_t byte) {
    return byte == 0 || IsLineEnd(byte) || byte == kPrompt;
}

std::string_view TextCommandLink::SentLine() const {
    return {reinterpret_cast<const char*>(SendBuffer.data()), static_cast<std::size_t>(SendLength)};
}

void TextCommandLink::CutAt(std::string_view text, std::string_view separator,
                            std::vector<std::string>& list) {
    list.clear();
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        if (at == std::string_view::npos) {
            if (from < text.size()) list.emplace_back(text.substr(from));
            return;
        }
        list.emplace_back(text.substr(from, at - from));
        from = at + separator.size();
    }
}

std::string TextCommandLink::Shown(std::string_view bytes) const {
    // The device echoes a password command and may repeat its argument in the answer.
    return maskedLine_.empty() ? std::string(bytes) : maskedLine_;
}

bool TextCommandLink::FinishAnswer(int from) {
    int begin = std::clamp(from, 0, RxCount);
    int end = RxCount;
    while (begin < end && IsLineEnd(RxBuffer[static_cast<std::size_t>(begin)])) ++begin;
    while (end > begin && (IsLineEnd(RxBuffer[static_cast<std::size_t>(end - 1)]) ||
                           RxBuffer[static_cast<std::size_t>(end - 1)] == kPrompt)) {
        --end;
    }
    std::copy(RxBuffer.begin() + begin, RxBuffer.begin() + end, DataBuffer.begin());
    RxCount = end - begin;
    DataBuffer[static_cast<std::size_t>(RxCount)] = 0;

    const std::string_view payload = Payload();
    if (payload.find(kErrorAnswer) != std::string_view::npos) {
        LogText("Error answer", Shown(payload));
        LastErrorText = maskedLine_.empty()
                            ? "\r" + std::string(SentLine()) + "\r" + std::string(payload)
                            : "\r" + maskedLine_;
        return false;
    }
    LogText("Answer received", Shown(payload));
    return true;
}

}  // namespace zel
