/*
 * Checks, splits and reads ZEL-717 answers. CheckAnswer accepts gathered bytes only if they end
 * with the prompt, run past the sent line and begin with its echo; a non-quiet check also records
 * in promptAfterText_ whether the prompt came straight after text, then hands over to
 * FinishAnswer. SplitPayload and PayloadWhole read that flag, so they reflect the last non-quiet
 * CheckAnswer. GetDeviceType drives "SYID" through this check until it gets a whole answer with a
 * readable version.
 */
#include "link/Zel717Interface.h"

#include <algorithm>
#include <charconv>

#include "link/NoAnswer.h"
#include "platform/MessageText.h"

namespace {

constexpr TZel717Interface::Dialect kZel717Dialect{
    .banner = "***** Protocol: ZEL-717 / ZEL-8140 *****",
    .blankBeforeArguments = true,
    .keepsEveryByte = false,
    .masksPasswords = true,
    .promptAfterCr = false,
};

// The leading decimal digits of `text`; 0 when there are none or too many.
int LeadingCount(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a leading '-', so the sign test turns negatives into 0: "15b" gives 15,
    // "-3" gives 0. Empty text fails from_chars first, so front() is never reached on it.
    return error == std::errc() && end != text.data() && text.front() != '-' ? value : 0;
}

// Blanks and line ends: what may stand around a quoted text.
bool OnlyBlanks(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// "Sw.ver. 1.5" -> 1, 5. False when there is no version marker or no '.'.
bool ReadSoftwareVersion(std::string_view field, int& major, int& minor) {
    constexpr std::string_view kMarker = "Sw.ver. ";
    const auto at = field.find(kMarker);
    if (at == std::string_view::npos) return false;
    // "Sw.ver. 1.5b" leaves "1.5b": major reads "1", minor reads "5b" and stops at the 'b', giving
    // 5.
    const std::string_view version = field.substr(at + kMarker.size());
    const auto dot = version.find('.');
    if (dot == std::string_view::npos) return false;
    major = LeadingCount(version.substr(0, dot));
    minor = LeadingCount(version.substr(dot + 1));
    return true;
}

}  // namespace

TZel717Interface::TZel717Interface(std::string name, const std::atomic<bool>* abortFlag,
                                   zel::CommunicationLog& log)
    : TextCommandLink(std::move(name), abortFlag, log, kZel717Dialect) {}

bool TZel717Interface::CheckAnswer(bool quiet) {
    const std::string_view got = Gathered();
    if (got.empty()) {
        if (!quiet) Log("No answer received");
        return false;
    }
    if (got.back() != kPrompt) {
        if (!quiet) LogText("No '>' in answer", Shown(got));
        return false;
    }
    // A passing answer holds at least one byte past the echo, besides the prompt itself.
    if (RxCount <= SendLength) {
        if (!quiet) LogText("Data length of answer to short", Shown(got));
        return false;
    }
    if (got.substr(0, static_cast<std::size_t>(SendLength)) != SentLine()) {
        if (!quiet) LogText("No command echo in answer", Shown(got));
        return false;
    }
    // A quiet check returns before promptAfterText_ is set and before FinishAnswer, so the flag
    // still describes the previous non-quiet check.
    if (quiet) return true;
    // What stands between the echo and the prompt: nothing or only line ends is an empty
    // answer; text must be followed by a line end.
    const auto echo = static_cast<std::size_t>(SendLength);
    // This drops the echo and the final '>'. After echo "SYID\r", "\r\nA,B\r\n>" ends in '\n' and
    // gives false; "\r\nA,B>" gives true. The text test guarantees answer is non-empty before
    // back() is read.
    const std::string_view answer = got.substr(echo, got.size() - 1 - echo);
    promptAfterText_ = answer.find_first_not_of("\r\n") != std::string_view::npos &&
                       answer.back() != '\r' && answer.back() != '\n';
    return FinishAnswer(SendLength);
}

bool TZel717Interface::SplitAnswer(std::string_view text, std::vector<std::string>& list) {
    CutAt(text, ",", list);
    bool whole = true;
    for (std::string& field : list) {
        const std::size_t open = field.find('"');
        if (open == std::string::npos) continue;
        if (!OnlyBlanks(std::string_view(field).substr(0, open))) whole = false;
        // After this erase, close is found in the text past the opening quote. So ` "ab" ` yields
        // ab and stays whole.
        field.erase(0, open + 1);
        const std::size_t close = field.find('"');
        if (close == std::string::npos) {
            whole = false;
            continue;
        }
        // A third quote stands after the second, so it is caught here too.
        if (!OnlyBlanks(std::string_view(field).substr(close + 1))) whole = false;
        field.erase(close);
    }
    return whole;
}

bool TZel717Interface::SplitPayload(std::vector<std::string>& list) const {
    const bool closed = SplitAnswer(Payload(), list);
    return closed && !promptAfterText_;
}

bool TZel717Interface::PayloadWhole() const {
    // An odd number of quotes means one was opened and never closed.
    return !promptAfterText_ && std::ranges::count(Payload(), '"') % 2 == 0;
}

bool TZel717Interface::ExecuteCommand(const std::string& command, const std::string& arguments,
                                      std::vector<std::string>& list, int expectedFields,
                                      bool noRetry) {
    return RunCommand(command, arguments, list, expectedFields, noRetry);
}

std::string TZel717Interface::GetDeviceType(std::string& deviceType, int& major, int& minor) {
    SendCommand("SYID", {});
    // The counters are reset after the first send, so the retries count only this request. The
    // loop resends while CommandRetries is below kMaxTries and ends when ReceiveAnswer fails.
    CommandRetries = 0;
    AnswerRetries = 0;
    std::vector<std::string> fields;
    while (ReceiveAnswer()) {
        if (CheckAnswer(false)) {
            const bool whole = SplitPayload(fields);
            if (whole && fields.size() >= 2) {
                // The type is set before the version is read, so a failing answer can still leave
                // its first field here.
                deviceType = fields[0];
                if (ReadSoftwareVersion(fields[1], major, minor)) return {};
            }
        }
        if (CommandRetries < kMaxTries) SendCommand("SYID", {});
    }
    return zel::RequestFailureText("SYS_INFO_GET_FAILED", DeviceSilent());
}
