/*
 * Sets up the shared text-command link for the ZEL-6912 with a constant dialect and reports a
 * fixed identity without asking the device. CheckAnswer decides when a gathered answer is
 * complete, and the answer's lines are cut at CR LF; commands go through RunCommand with its last
 * flag false.
 */
#include "link/Zel6912Interface.h"

namespace {

constexpr TZel6912Interface::Dialect kDialect{
    .banner = "***** Protocol: ZEL-6912 *****",
    .blankBeforeArguments = false,
    .keepsEveryByte = true,
    .masksPasswords = false,
    .promptAfterCr = true,
};

}  // namespace

TZel6912Interface::TZel6912Interface(std::string name, const std::atomic<bool>* abortFlag,
                                     zel::CommunicationLog& log)
    : TextCommandLink(std::move(name), abortFlag, log, kDialect) {}

std::string TZel6912Interface::GetDeviceType(std::string& deviceType, int& major, int& minor) {
    deviceType = "ZEL6912";
    major = 1;
    minor = 0;
    return {};
}

bool TZel6912Interface::CheckAnswer(bool quiet) {
    const std::string_view got = Gathered();
    if (got.empty()) {
        if (!quiet) Log("No answer received");
        return false;
    }
    // After "#BD" the device talks at the new rate and sends no prompt.
    const bool complete = got.back() == kPrompt || (RxCount >= kMinBpsAnswer && got.ends_with("bps"));
    if (!complete) {
        if (!quiet) LogText("No '>' in answer", got);
        return false;
    }
    // A quiet check only reports completeness; FinishAnswer judges the answer only on the loud
    // check.
    if (quiet) return true;
    return FinishAnswer(0);
}

void TZel6912Interface::SplitAnswer(std::string_view text, std::vector<std::string>& list) {
    CutAt(text, "\r\n", list);
}

bool TZel6912Interface::SplitPayload(std::vector<std::string>& list) const {
    // The lines keep their quotes as they stand: nothing in them tells a cut answer.
    SplitAnswer(Payload(), list);
    return true;
}

bool TZel6912Interface::ExecuteCommand(const std::string& command, const std::string& arguments,
                                       std::vector<std::string>& list, int expectedLines) {
    return RunCommand(command, arguments, list, expectedLines, false);
}
