#pragma once
// The link to a ZEL-6912 device: the command immediately followed by its argument and CR out;
// the device's text back, its lines separated by CR LF, ended by the prompt '>' or, after a
// rate change, by "bps". The configuration codec uses only ExecuteCommand; the device is not
// asked for its identity.

#include <string>
#include <string_view>
#include <vector>

#include "link/TextCommandLink.h"

class TZel6912Interface : public zel::TextCommandLink {
public:
    // An answer ending in "bps" is complete only from this many bytes on.
    static constexpr int kMinBpsAnswer = 20;

    // The pause after a rate change ("#BD") was answered before the next command; the device
    // takes that long to switch.
    zel::Millis RateSwitchPause{100};

    TZel6912Interface(std::string name, const std::atomic<bool>* abortFlag,
                      zel::CommunicationLog& log = zel::CommunicationLog::Default());

    // "ZEL6912", 1, 0 and the empty text, without a word to the device.
    std::string GetDeviceType(std::string& deviceType, int& major, int& minor) override;

    // Complete: '>' last, or "bps" last from kMinBpsAnswer bytes on. The payload is the whole
    // answer (an echo included); it passes when it holds no "Error".
    bool CheckAnswer(bool quiet) override;

    // Cuts `text` into lines at every CR LF; the rest after the last one counts only when it
    // is not empty. Quotes stay as they are.
    static void SplitAnswer(std::string_view text, std::vector<std::string>& list);

    // Sends "COMMANDARGUMENTS" and fills `list` with the answer's lines. True when an answer
    // passed with exactly `expectedLines` lines; the command goes out at most three times and
    // is received at most three times. The list is the caller's whatever happens: after a
    // failure it holds what the last split left.
    bool ExecuteCommand(const std::string& command, const std::string& arguments,
                        std::vector<std::string>& list, int expectedLines);

protected:
    bool SplitPayload(std::vector<std::string>& list) const override;
};
