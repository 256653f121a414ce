#include "link/Zel070Interface.h"

#include <algorithm>

#include "link/FramedExchange.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

using namespace zel;

namespace {

std::uint32_t Le32At(const std::array<std::uint8_t, TZelInterface::kDataBufferSize>& buffer,
                     std::size_t at) {
    return std::uint32_t{buffer[at]} | std::uint32_t{buffer[at + 1]} << 8 |
           std::uint32_t{buffer[at + 2]} << 16 | std::uint32_t{buffer[at + 3]} << 24;
}

}  // namespace

TZel070Interface::TZel070Interface(std::string name, const std::atomic<bool>* abortFlag,
                                   zel::CommunicationLog& log)
    : TZelInterface(std::move(name), abortFlag, log) {
    Log("***** Protocol: ZEL-070 *****");
}

// --- Frames ---

bool TZel070Interface::SendCommand(std::uint32_t code, bool keepInput) {
    // Each frame must be answered by its own answer, not by a late one to an earlier frame.
    if (!keepInput) SettleLine();
    LastCode = code;
    SendLength = 0;
    if (code == code070::GetActualValues || code == code070::GetSdCardFilling) {
        // A bare ACK brings no data: it must not show the previous answer's.
        DataBuffer.fill(0);
    }
    Command070Context context;
    context.redirectBaud = RedirectBaud;
    context.redirectSetting = RedirectSetting;
    if (code == code070::SetDateTime) {
        context.time = DeviceClockAt(GetClock().WallNow(), std::chrono::minutes(15LL * TimeOffset));
    } else if (code == code070::DownloadData) {
        context.from = DeviceTimeOf(DataFrom);
        context.to = DeviceTimeOf(DataTo);
    }
    // The close byte ends a pass-through: it goes out after a cancel too.
    const bool written = WriteCommandFrame(*this, Build070Command(code, context), keepInput,
                                           code == code070::CloseComDirect);
    if (written && IsRedirect070(code)) InternalComRequested = true;
    return written;
}

bool TZel070Interface::ReceiveAnswer() {
    deviceSilent_ = false;
    const auto check = [this](bool quiet) {
        // Checked aloud only once the last wait is over.
        if (!quiet) deviceSilent_ = Gathered().empty();
        return ParseAnswer(quiet);
    };
    if (LastCode != code070::GetActualValues) return ReceiveFramedAnswer(check);
    // A value and its code for every output of a full station pass the other answers' limit;
    // the answer may fill the data buffer it is copied to.
    valuesAnswer_.resize(kDataBufferSize);
    return ReceiveFramedAnswer(check, valuesAnswer_);
}

std::span<const std::uint8_t> TZel070Interface::Gathered() const {
    if (LastCode != code070::GetActualValues) return GatheredAnswer(*this);
    return std::span<const std::uint8_t>(valuesAnswer_)
        .first(std::min(valuesAnswer_.size(), static_cast<std::size_t>(std::max(RxCount, 0))));
}

int TZel070Interface::ParseAnswer(bool quiet) {
    const auto check = Check070Answer(Gathered(), LastCode, DataBuffer, quiet);
    dataAnswer_ = check.data;
    if (!quiet && !check.logText.empty()) LogFramed(*this, check.logText, check.logData);
    return check.result;
}

bool TZel070Interface::Request(std::uint32_t code) {
    return RequestFramed(*this, code, kAnswer070Ack);
}

// --- Identification, clock, values ---

std::string TZel070Interface::GetInfoFile() {
    std::string text = GetSysInfo();
    if (!text.empty()) return text;
    // Versions read from past the end of a short file would be made-up zeros.
    if (FileBytesReceived < kInfoFieldsSize) {
        Log("Information file too short");
        return Text("SYS_INFO_GET_FAILED");
    }
    return {};
}

std::string TZel070Interface::GetDeviceType(std::string& deviceType, int& major, int& minor) {
    std::string text = GetInfoFile();
    if (!text.empty()) return text;
    deviceType = DeviceTypeOfTag070(Le32At(DataBuffer, kInfoTypeTagOffset070));
    major = static_cast<int>(Le32At(DataBuffer, kInfoMajorOffset070));
    minor = static_cast<int>(Le32At(DataBuffer, kInfoMinorOffset070));
    return {};
}

std::string TZel070Interface::SetDeviceTime() {
    return Request(code070::SetDateTime) ? std::string() : Text("DEVICE_TIME_SET_FAILED");
}

std::string TZel070Interface::GetActualValues() {
    return Request(code070::GetActualValues) ? std::string() : Text("ACTUAL_VALUES_GET_FAILED");
}

std::string TZel070Interface::GetSdCardFilling() {
    SendCommand(code070::GetSdCardFilling);
    CommandRetries = 0;
    for (;;) {
        if (!ReceiveAnswer()) return Text("SDCARD_FILLING_GET_FAILED");
        if (ParseAnswer(false) == kAnswer070Ack) {
            if (dataAnswer_) return {};
            // An ACK alone carries no filling to show.
            Log("No data in answer");
            return Text("SDCARD_FILLING_GET_FAILED");
        }
        if (CommandRetries < kMaxTries) SendCommand(code070::GetSdCardFilling);
    }
}

// --- Tests ---

bool TZel070Interface::RunTest(std::uint32_t testCode, std::uint32_t pollCode) {
    SendCommand(testCode);
    CommandRetries = 0;
    for (;;) {
        if (!ReceiveAnswer()) return false;
        const int answer = ParseAnswer(false);
        if (answer == kAnswer070Ack) {
            if (LastCode == pollCode) return true;
            SendCommand(pollCode);
        } else if (answer == kAnswer070Busy) {
            // The device sends busy while the test runs; busy frames that keep arriving must
            // not keep the user's cancel from being seen.
            CommandRetries = 0;
            if (PumpMessages()) return false;
        } else if (LastCode == testCode && CommandRetries < kMaxTries) {
            SendCommand(testCode);
        } else {
            return false;  // the test failed (NAK to the poll) or the device never took it
        }
    }
}

std::string TZel070Interface::Test(std::uint32_t testCode, const char* failKey) {
    return RunTest(testCode, testCode + 1) ? std::string() : Text(failKey);
}

std::string TZel070Interface::TestSms() { return Test(code070::SendTestSms, "TEST_SMS_FAILED"); }

std::string TZel070Interface::TestApnLogin() {
    return Test(code070::TestApnLogin, "APN_LOGIN_FAILED");
}

std::string TZel070Interface::TestEmail() {
    return Test(code070::SendTestEmail, "TEST_EMAIL_FAILED");
}

std::string TZel070Interface::TestFtp() { return Test(code070::SendTestFtp, "TEST_FTP_FAILED"); }

std::string TZel070Interface::TestTcp() { return Test(code070::SendTestTcp, "TEST_TCP_FAILED"); }

std::string TZel070Interface::TestNtp() { return Test(code070::SendTestNtp, "TEST_NTP_FAILED"); }

// --- Pass-through ---

std::string TZel070Interface::OpenInternalCom(int port, int baud, int setting) {
    std::string text = CloseInternalCom();
    if (!text.empty()) return text;
    RedirectBaud = baud;
    RedirectSetting = static_cast<std::uint32_t>(setting);
    std::uint32_t code = 0;
    if (port == 1) code = code070::Port1Redirect;
    if (port == 2) code = code070::ModemRedirect;
    if (port == 3) code = code070::Port2Redirect;
    if (code == 0) return FormatText(Text("INTERNAL_PORT_UNKNOWN"), {std::to_string(port)});
    if (!Request(code)) return Text("OPEN_INTERNAL_COM_FAILED");
    InternalComRequested = false;
    InternalComOpen = true;
    return {};
}

std::string TZel070Interface::CloseInternalCom() {
    if (!InternalComOpen && !InternalComRequested) return {};
    const bool confirmed = InternalComOpen;
    InternalComOpen = false;
    InternalComRequested = false;
    if (CancelRaised()) {
        // The byte alone: after a cancel no answer is waited for.
        SendCommand(code070::CloseComDirect);
        Log("Close of the pass-through sent, no answer awaited after the cancel");
        return {};
    }
    if (!confirmed) {
        // A device that never took the redirect does not answer the byte: one answer is
        // waited for, and its absence only logged.
        SendCommand(code070::CloseComDirect);
        CommandRetries = 0;
        if (!ReceiveAnswer() || ParseAnswer(false) != kAnswer070Ack)
            Log("Close of an unconfirmed pass-through not answered");
        return {};
    }
    return Request(code070::CloseComDirect) ? std::string() : Text("CLOSE_INTERNAL_COM_FAILED");
}
