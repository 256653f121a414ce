#pragma once
// The link to a ZEL-717 / ZEL-8140 device: "CMD ARGS" and CR out; the echo of the line, line
// ends, the payload (comma-separated fields, text fields in double quotes), line ends and the
// prompt '>' back. The configuration codec reads and writes every record through
// ExecuteCommand; identification asks "SYID"; the logged data of a bank come as text.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/TextCommandLink.h"

class TZel717Interface : public zel::TextCommandLink {
public:
    TZel717Interface(std::string name, const std::atomic<bool>* abortFlag,
                     zel::CommunicationLog& log = zel::CommunicationLog::Default());

    // Asks "SYID": the device-type key is its first field, the version the "MAJOR.MINOR"
    // after "Sw.ver. " in its second. Empty text, or the text of "SYS_INFO_GET_FAILED" (the
    // key may then hold the first field of a refused answer).
    std::string GetDeviceType(std::string& deviceType, int& major, int& minor) override;

    // Complete: at least one byte past the echo, the echo equal to the line sent, and '>'
    // last. Passes when the payload holds no "Error".
    bool CheckAnswer(bool quiet) override;

    // Cuts `text` at every comma ("a,,b" gives three fields, "a,b," two); a field holding a
    // double quote keeps only what stands between its first and second quote. False when a
    // field holding a quote is not one quoted text (blanks and line ends around it aside):
    // a quote it never closes shows the text cut short (the link took a '>' in it as the
    // answer's end, or a comma in it as a field's), and text before the first quote, after
    // the second or a third quote shows a value holding a quote, which no field can carry.
    static bool SplitAnswer(std::string_view text, std::vector<std::string>& list);

    // Sends "COMMAND ARGUMENTS" and fills `list` with the answer's fields. True when an answer
    // passed with exactly `expectedFields` fields; the command goes out at most three times
    // and is received at most three times. With `noRetry` the first answer that does not
    // pass fails. The list is the caller's whatever happens: after a failure it holds what the
    // last split left ("ENSY" and "PAMA", the password commands, never reach the log or
    // LastErrorText in clear).
    bool ExecuteCommand(const std::string& command, const std::string& arguments,
                        std::vector<std::string>& list, int expectedFields, bool noRetry = false);

    // Downloads bank 1 or 2 from `firstAddress` up to `lastAddress` (hexadecimal, passed on to
    // the device as given; a first address above the last wraps past the end of the bank)
    // into `fileName`: the "PRHE" header, then everything "PRDA" sends after its echo up to
    // the prompt, each line ending CR LF on disk. The file replaces an earlier one only when
    // the whole answer came; at most the bank's size is taken. A header that could not be
    // taken whole (a '>' in it taken for the prompt: the answer cut short, or more of it
    // after that prompt, pending right after it or just before "PRDA" goes out, or ahead of
    // PRDA's echo) fails before anything reaches the file; "PRDA" alone goes out without
    // dropping pending input, so that nothing of that rest goes unseen. Progress in
    // TotalBytes and BytesTransferred. Empty text, or the text of "DATA_GET_FAILED", for a
    // header not taken whole followed by a line feed and the text of "DATA_HEADER_NOT_WHOLE";
    // where reading stopped while the device was still sending PRDA's answer (a byte ahead
    // of its echo that is not the echo's, more data than the bank holds, a file that failed
    // before its prompt) followed by a line feed and the text of "DATA_DEVICE_STILL_SENDING".
    std::string DownloadData(const std::string& firstAddress, const std::string& lastAddress,
                             int bank, const std::string& fileName);

protected:
    // The payload's fields; false when a field holding a quote is not one quoted text or the
    // prompt stood right behind the payload's text (see promptAfterText_).
    bool SplitPayload(std::vector<std::string>& list) const override;
    // The payload as one text (the logged-data header, the device's own text): cut short when
    // the prompt stood right behind its text or a quote it opened is not closed. Commas and
    // quotes inside it are its own.
    bool PayloadWhole() const override;

private:
    // Whether `bytes`, which followed the header's prompt, are only what the receive skips
    // ahead of an answer; if not, they go to the log.
    bool OnlyAnswerEnds(std::span<const std::uint8_t> bytes);
    // Reads what is pending, without waiting, `buffer` at a time until a read brings nothing:
    // true when all of it is what the receive skips ahead of an answer, false at another byte
    // or once 64 KiB came (logged either way).
    bool NothingButAnswerEndsPending(std::span<std::uint8_t> buffer);

    // The last checked answer's prompt followed its text, not a line end. The device closes
    // every answer with a line end and its prompt, so such a '>' was one that a value held,
    // taken as the prompt: the answer was cut there, however its fields count. This tells a
    // cut value that stands unquoted in the last field (the system id), where no open quote
    // shows it.
    bool promptAfterText_ = false;
};
