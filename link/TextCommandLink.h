#pragma once
// What the two text-command families (ZEL-717 / ZEL-8140 and ZEL-6912) share: one command
// line ended by CR goes out, the answer is gathered byte by byte until the family's check
// finds it complete, and a command is sent at most three times and waited for at most three
// times. The families differ in how a line is built, which bytes of an answer are kept, what
// makes an answer complete and well-formed (CheckAnswer) and how it splits (SplitAnswer).

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/ZelInterface.h"

namespace zel {

class TextCommandLink : public TZelInterface {
public:
    // Silence after the last byte received before a receive counts as a time-out.
    static constexpr Millis kAnswerIdleTimeout{5000};
    // The longest command line: with its CR and a NUL it fills the send buffer.
    static constexpr int kMaxLineLength = kRxBufferSize - 2;
    // Shown in place of a password command's argument, and of every text that may repeat it.
    static constexpr std::string_view kMask = " **********";
    // The device's prompt: it closes every answer, so the link takes the first one after the
    // echo as the answer's end.
    static constexpr char kPrompt = '>';
    // An answer whose payload holds this (case and all) is the device's error answer.
    static constexpr std::string_view kErrorAnswer = "Error";

    // The base's open, then the wait for the device's command prompt (Login).
    std::string OpenComPort(int baud) override;
    std::string OpenIp(int port) override;
    std::string OpenModem(const std::string& phoneNumber) override;

    // Waits for the device's prompt: empty text, or the text of "NO_COMMAND_PROMPT_RECEIVED".
    std::string Login();

    // What a send does with input that has arrived and not been read.
    enum class PendingInput {
        Drop,  // it belongs to an earlier line: every send but one
        Keep,  // it stays for the receive, which judges it ahead of the answer's echo (the
               // logged data, whose caller looked at what was pending just before)
    };
    // Writes the command line and its CR, after dropping pending input unless told to keep it.
    // Refused, with nothing written and "Invalid command line" logged, when the command or the
    // arguments hold CR, LF or NUL (the device would take the rest as a further command) or the
    // line is longer than kMaxLineLength. False when refused or when the write failed.
    bool SendCommand(const std::string& command, const std::string& arguments,
                     PendingInput pending = PendingInput::Drop);
    // Gathers one answer into RxBuffer. True when the answer is complete, when the buffer is
    // full, and after the first and second time-out in a row (the caller's check judges
    // what came); false on the fourth receive of one command, the third time-out, a cancel or
    // a lost link.
    bool ReceiveAnswer();
    // Judges RxBuffer. Quiet: only whether the answer is complete, nothing logged. Otherwise
    // the payload goes to the start of DataBuffer (RxCount bytes, a NUL behind them) and the
    // answer passes when it is well-formed and holds no "Error".
    virtual bool CheckAnswer(bool quiet) = 0;

    // The payload the last CheckAnswer extracted.
    std::string_view Payload() const;
    // Whether the last command got a complete answer, well-formed, cut short or the device's
    // error answer, even when none was the one wanted (a failure that is not the device's
    // silence).
    bool Answered() const { return answered_; }
    // Whether the last receive ended at its third time-out without a byte of an answer.
    bool DeviceSilent() const { return deviceSilent_; }
    // Whether the last answer RunCommand took in passed its check but could not be taken
    // whole (see SplitPayload and PayloadWhole).
    bool AnswerCutShort() const { return cutShort_; }

    // How a family's lines and answers differ.
    struct Dialect {
        const char* banner;
        bool blankBeforeArguments;  // "CMD ARGS" rather than "CMDARGS"
        bool keepsEveryByte;        // else NULs, and line ends and '>' ahead of an answer, go
        bool masksPasswords;        // "ENSY" and "PAMA" carry the device password
        bool promptAfterCr;         // the log-in starts with a bare CR rather than listening
    };

    // --- State. ---
    // The last command line, CR and NUL included.
    std::array<std::uint8_t, kRxBufferSize> SendBuffer{};
    // Its length without the CR.
    int SendLength = 0;
    // After an answer holding "Error": a CR, the command line with its CR, then the payload
    // (a password command's line and answer masked). Cleared by every send.
    std::string LastErrorText;

protected:
    TextCommandLink(std::string name, const std::atomic<bool>* abortFlag, CommunicationLog& log,
                    const Dialect& dialect);

    // Cuts `text` at every `separator` into `list` (emptied first); the rest after the last
    // separator counts only when it is not empty.
    static void CutAt(std::string_view text, std::string_view separator,
                      std::vector<std::string>& list);
    // The family's split of the payload into `list`. False when the answer cannot be taken
    // whole: its end was taken too early (at a '>' inside a value), or a value holds what the
    // line cannot carry; its parts are not the record's.
    virtual bool SplitPayload(std::vector<std::string>& list) const = 0;
    // Whether the payload, taken as one text rather than as fields, was not cut short.
    virtual bool PayloadWhole() const { return true; }

    // For RunCommand: an answer passes with any number of parts when its payload is whole as
    // one text (PayloadWhole); the caller takes the payload as text.
    static constexpr int kAnyCount = -1;

    // Sends the command and receives until an answer passes with `expected` parts. An answer
    // that cannot be taken whole passes with no count: it is received again while the tries
    // last, and then fails as an answer that came but could not be taken (Answered). With
    // `noRetry` the first answer that does not pass fails. The list belongs to the caller:
    // after a failure it holds what the last split left.
    bool RunCommand(const std::string& command, const std::string& arguments,
                    std::vector<std::string>& list, int expected, bool noRetry);

    // The gathered bytes, or the masked line when the last command carries a password.
    std::string Shown(std::string_view bytes) const;
    // The rest of a check once the answer is complete: moves RxBuffer from `from` on to
    // DataBuffer, trims line ends around it and the prompt behind it, and judges it.
    bool FinishAnswer(int from);
    // The last command line as sent, without its CR.
    std::string_view SentLine() const;
    // What the receive of a family that does not keep every byte skips ahead of an answer: a
    // NUL, a line end or a prompt (the end of an earlier answer).
    static bool SkippedAheadOfAnswer(std::uint8_t byte);
    std::string_view Gathered() const;

private:
    Dialect dialect_;
    // What the log shows of a password command's line ("ENSY **********"); empty otherwise.
    std::string maskedLine_;
    bool refused_ = false;
    bool answered_ = false;
    bool deviceSilent_ = false;  // see DeviceSilent
    bool cutShort_ = false;      // see AnswerCutShort
};

}  // namespace zel
