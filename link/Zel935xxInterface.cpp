#include "link/Zel935xxInterface.h"

#include "link/FramedExchange.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

// The frame layer sizes its checks by these; they must be the interface's buffers.
static_assert(zel::kAnswerBufferSize == TZelInterface::kRxBufferSize);
static_assert(zel::kImageBufferSize == TZelInterface::kDataBufferSize);

using namespace zel;

TZel935XXInterface::TZel935XXInterface(std::string name, const std::atomic<bool>* abortFlag,
                                       zel::CommunicationLog& log)
    : TZelInterface(std::move(name), abortFlag, log) {
    Log("***** Protocol: ZEL-93 II / ZEL-93 III / ZEL-520 *****");
}

// --- Frames ---

bool TZel935XXInterface::SendCommand(std::uint32_t code, bool keepInput) {
    LastCode = code;
    SendLength = 0;
    if (Resets935xxBlockNumber(code)) BlockNumber = 0;
    if (code == code935xx::GimmeConfig || code == code935xx::GimmeSys) {
        // A new image request starts from an empty buffer: nothing of an earlier image or a
        // broken attempt may pass for the device's answer.
        DataBuffer.fill(0);
        ImageBytesReceived = 0;
    }
    CommandContext context;
    context.blockNumber = BlockNumber;
    context.dataBuffer = DataBuffer;
    context.setting1 = PassThroughSetting1;
    context.setting2 = PassThroughSetting2;
    if (code == code935xx::SetTime || code == code935xx::SetDate) {
        context.time = DeviceTimeAt(GetClock().WallNow(), TimeOffset);
    }
    // The close byte ends a pass-through: it goes out after a cancel too.
    const bool closing =
        code == code935xx::CloseComDirectNew || code == code935xx::CloseComDirectOld;
    const bool written =
        WriteCommandFrame(*this, Build935xxCommand(code, context), keepInput, closing);
    const bool redirect = (code >= code935xx::Com1Direct && code <= code935xx::Com7Direct) ||
                          (code >= code935xx::Com8Direct && code <= code935xx::Com11Direct);
    if (written && redirect) InternalComRequested = true;
    return written;
}

bool TZel935XXInterface::ReceiveAnswer() {
    deviceSilent_ = false;
    return ReceiveFramedAnswer([this](bool quiet) {
        // Checked aloud only once the last wait is over.
        if (!quiet) deviceSilent_ = GatheredAnswer(*this).empty();
        return ParseAnswer(quiet);
    });
}

int TZel935XXInterface::ParseAnswer(bool quiet) {
    const auto check =
        Check935xxAnswer(GatheredAnswer(*this), LastCode, BlockNumber, DataBuffer, quiet);
    // Only an unbroken run from byte 0 counts: after a short block the next one lands behind
    // a gap of zeros that the device never sent.
    if (check.storedEnd &&
        std::uint64_t{BlockNumber} * kImageBlockSize == std::uint64_t{ImageBytesReceived}) {
        ImageBytesReceived = *check.storedEnd;
    }
    if (!quiet && !check.logText.empty()) LogFramed(*this, check.logText, check.logData);
    return check.result;
}

bool TZel935XXInterface::Request(std::uint32_t code, int wanted) {
    return RequestFramed(*this, code, wanted);
}

bool TZel935XXInterface::Announce(std::uint32_t code) {
    SendCommand(code);
    CommandRetries = 0;
    for (;;) {
        if (!ReceiveAnswer()) return false;
        if (ParseAnswer(false) == kAnswerAck || CommandRetries >= 3) return true;
        SendCommand(code);
    }
}

// --- Simple commands ---

bool TZel935XXInterface::SendBreak() { return Request(code935xx::Break); }

std::string TZel935XXInterface::StartDevice() {
    return Request(code935xx::Start) ? std::string() : Text("DEVICE_START_FAILED");
}

std::string TZel935XXInterface::ResetDevice() {
    return Request(code935xx::ProcReset) ? std::string() : Text("DEVICE_START_FAILED");
}

std::string TZel935XXInterface::SetDeviceTime() {
    return Request(code935xx::SetTime) ? std::string() : Text("DEVICE_TIME_SET_FAILED");
}

std::string TZel935XXInterface::SetDeviceDate() {
    return Request(code935xx::SetDate) ? std::string() : Text("DEVICE_DATE_SET_FAILED");
}

std::string TZel935XXInterface::GetActualValues() {
    return Request(code935xx::GetActualValues) ? std::string() : Text("ACTUAL_VALUES_GET_FAILED");
}

std::string TZel935XXInterface::GetTagList() {
    return Request(code935xx::GetTagList) ? std::string() : Text("TAG_LIST_GET_FAILED");
}

std::string TZel935XXInterface::DeleteSysConfig() {
    if (!SendBreak() || !Request(code935xx::DeleteConfig)) return Text("SYS_CONFIG_DELETE_FAILED");
    return {};
}

std::string TZel935XXInterface::GetDeviceType(std::string& deviceType, int& major, int& minor) {
    std::string text = GetSysInfo();
    if (!text.empty()) return text;
    // The device code is big-endian at 7..10; read it without turning the buffer round, so
    // the system-information decoder still sees the bytes as the device sent them.
    const std::uint32_t code =
        ReadBigEndian32(std::span<const std::uint8_t>(DataBuffer).subspan<7, 4>());
    if (code == 93559) deviceType = "ZEL93III";
    if (code == 93553) deviceType = "ZEL93II";
    if (code == 93547) deviceType = "ZEL520";
    major = DataBuffer[0];
    minor = DataBuffer[1];
    return {};
}

// --- Pass-through ---

bool TZel935XXInterface::ClosePassThrough() {
    if (PassThroughCloseCode != code935xx::CloseComDirectNew &&
        PassThroughCloseCode != code935xx::CloseComDirectOld) {
        return false;
    }
    if (CancelRaised()) {
        // The byte alone: after a cancel no answer is waited for, and no START follows.
        SendCommand(PassThroughCloseCode);
        Log("Close of the pass-through sent, no answer awaited after the cancel");
        return true;
    }
    if (!Request(PassThroughCloseCode, kAnswerDone)) return false;
    StartDevice();
    return true;
}

std::string TZel935XXInterface::OpenInternalCom(int port, int setting1, int setting2) {
    std::string text = CloseInternalCom();
    if (!text.empty()) return text;
    // Without a close code the pass-through could never be ended again short of a power cycle.
    if (PassThroughCloseCode != code935xx::CloseComDirectNew &&
        PassThroughCloseCode != code935xx::CloseComDirectOld) {
        Log("No pass-through close code: device type not set");
        return Text("OPEN_INTERNAL_COM_FAILED");
    }
    PassThroughSetting1 = setting1;
    PassThroughSetting2 = setting2;
    if (!SendBreak()) return Text("OPEN_INTERNAL_COM_FAILED");
    std::uint32_t code = 0;
    if (port >= 1 && port <= 7) code = code935xx::Com1Direct + static_cast<std::uint32_t>(port - 1);
    if (port >= 8 && port <= 11)
        code = code935xx::Com8Direct + static_cast<std::uint32_t>(port - 8);
    if (code == 0) return FormatText(Text("INTERNAL_PORT_UNKNOWN"), {std::to_string(port)});
    if (!Request(code)) return Text("OPEN_INTERNAL_COM_FAILED");
    InternalComRequested = false;
    InternalComOpen = true;
    return {};
}

std::string TZel935XXInterface::CloseInternalCom() {
    if (!InternalComOpen && !InternalComRequested) return {};
    const bool confirmed = InternalComOpen;
    InternalComOpen = false;
    InternalComRequested = false;
    if (!confirmed && !CancelRaised()) {
        // A device that never took the redirect does not answer the byte: one answer is
        // waited for, and its absence only logged.
        SendCommand(PassThroughCloseCode);
        CommandRetries = 0;
        if (ReceiveAnswer() && ParseAnswer(false) == kAnswerDone)
            StartDevice();
        else
            Log("Close of an unconfirmed pass-through not answered");
        return {};
    }
    return ClosePassThrough() ? std::string() : Text("CLOSE_INTERNAL_COM_FAILED");
}

// --- GSM tests ---

std::string TZel935XXInterface::RunTest(std::uint32_t testCode, std::uint32_t pollCode,
                                        const char* failKey) {
    if (!SendBreak()) return Text(failKey);
    SendCommand(testCode);
    CommandRetries = 0;
    bool running = false;
    while (!running) {
        if (!ReceiveAnswer()) break;
        switch (ParseAnswer(false)) {
            case kAnswerNak:
                StartDevice();
                return Text("NOT_IMPLEMENTED");
            case kAnswerDone:
                StartDevice();
                return Text("GSM_MODEM_BUSY");
            case kAnswerAck:
                running = true;
                break;
            default:
                if (CommandRetries < 3) SendCommand(testCode);
        }
    }
    if (running) {
        // The device paces the polls by the time it takes to answer; a cancel ends them.
        SendCommand(pollCode);
        CommandRetries = 0;
        for (bool polling = true; polling;) {
            if (!ReceiveAnswer()) break;
            switch (ParseAnswer(false)) {
                case kAnswerAck:
                    // A prompt device keeps every byte wait short of the cancel check, and this
                    // loop has no end of its own: the user's cancel is looked at here.
                    if (PumpMessages()) {
                        polling = false;
                        break;
                    }
                    SendCommand(pollCode);
                    CommandRetries = 0;
                    break;
                case kAnswerDone:
                    StartDevice();
                    return {};
                case kAnswerNak:
                    polling = false;
                    break;
                default:
                    if (CommandRetries < 3) SendCommand(pollCode);
            }
        }
    }
    StartDevice();
    return Text(failKey);
}

std::string TZel935XXInterface::TestSms() {
    return RunTest(code935xx::SendTestSms, code935xx::PollTestSms, "TEST_SMS_FAILED");
}

std::string TZel935XXInterface::TestApnLogin() {
    return RunTest(code935xx::TestApnLogin, code935xx::PollApnLogin, "APN_LOGIN_FAILED");
}

std::string TZel935XXInterface::TestEmail() {
    return RunTest(code935xx::SendTestEmail, code935xx::PollTestEmail, "TEST_EMAIL_FAILED");
}

std::string TZel935XXInterface::TestFtp() {
    return RunTest(code935xx::SendTestFtp, code935xx::PollTestFtp, "TEST_FTP_FAILED");
}
