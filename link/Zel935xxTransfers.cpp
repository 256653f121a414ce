// Image transfers of the family 1 interface: the system-information block and the
// configuration image as numbered 512-byte blocks, in both directions.

#include "link/NoAnswer.h"
#include "link/Zel935xxInterface.h"
#include "platform/MessageText.h"

using namespace zel;

// Reads one image block by block until the device sends DONE. Each BLOCK that ParseAnswer accepts
// against LastCode and BlockNumber is ACKed and moves BlockNumber on. A silent device gets the
// text RequestFailureText gives, and any other failure gets the text of `failKey`.
std::string TZel935XXInterface::ReadImage(std::uint32_t requestCode, const char* failKey) {
    // System information is a single block. The configuration uses the ImageSize of the device
    // type, or the whole image buffer while no type is set.
    TotalBytes = static_cast<int>(requestCode == code935xx::GimmeSys ? kImageBlockSize
                                  : ImageSize != 0                   ? ImageSize
                                                                     : kImageBufferSize);
    BytesTransferred = 0;
    int restarts = 0;
    int repeats = 0;
    SendCommand(requestCode);
    CommandRetries = 0;
    for (;;) {
        if (!ReceiveAnswer()) return RequestFailureText(failKey, DeviceSilent());
        switch (ParseAnswer(false)) {
            case kAnswerBlock:
                ++BlockNumber;
                repeats = 0;
                // Progress counts the bytes stored without a gap from byte 0, not the blocks
                // ACKed.
                BytesTransferred = static_cast<int>(ImageBytesReceived);
                SendCommand(code935xx::Ack);
                CommandRetries = 0;
                break;
            case kAnswerPreviousBlock:
                // The device missed our ACK and sent the block again.
                if (++repeats > kMaxBlockRepeats) {
                    Log("Block repeated too often");
                    return Text(failKey);
                }
                SendCommand(code935xx::Ack);
                CommandRetries = 0;
                break;
            case kAnswerDone:
                if (BlockNumber == 0) {
                    Log("DONE before the first block");
                    return Text(failKey);
                }
                return {};
            default:
                // A NAK or a wrong answer starts the whole request over, but only while
                // CommandRetries is below 3. With kMaxRequestRestarts at 3, the fourth restart
                // fails the read.
                if (CommandRetries < 3) {
                    if (++restarts > kMaxRequestRestarts) {
                        Log("Request restarted too often");
                        return Text(failKey);
                    }
                    SendCommand(requestCode);  // starts again at block 0
                }
        }
    }
}

std::string TZel935XXInterface::GetSysInfo() {
    return ReadImage(code935xx::GimmeSys, "SYS_INFO_GET_FAILED");
}

std::string TZel935XXInterface::GetSysConfig() {
    return ReadImage(code935xx::GimmeConfig, "SYS_CONFIG_GET_FAILED");
}

std::string TZel935XXInterface::UpdateSysInfo() {
    // SendBreak ends any pass-through before NEW SYS is announced. The one block 0 is then sent
    // until ACKed, and CommitSysInfo follows.
    if (!SendBreak() || !Announce(code935xx::NewSys)) return Text("SYS_INFO_UPDATE_FAILED");
    BlockNumber = 0;
    if (!Request(code935xx::Block)) return Text("SYS_INFO_UPDATE_FAILED");
    return CommitSysInfo();
}

std::string TZel935XXInterface::CommitSysInfo() {
    // UPDATE SYS must be ACKed before StartDevice runs.
    if (!Request(code935xx::UpdateSys)) return Text("SYS_INFO_UPDATE_FAILED");
    return StartDevice();
}

std::string TZel935XXInterface::UpdateSysConfig(std::uint32_t imageSize, bool resetWithAck) {
    if (imageSize > kImageBufferSize) {
        Log("Configuration image larger than the data buffer");
        return Text("SYS_CONFIG_UPDATE_FAILED");
    }
    if (!SendBreak() || !Announce(code935xx::NewConfig)) return Text("SYS_CONFIG_UPDATE_FAILED");
    // Size 0 still sends block 0, as the device expects at least one.
    const std::uint32_t lastBlock = imageSize == 0 ? 0 : (imageSize - 1) / kImageBlockSize;
    // Progress counts whole blocks: 1025 bytes is shown as 1536.
    TotalBytes = static_cast<int>((lastBlock + 1) * kImageBlockSize);
    BytesTransferred = 0;
    BlockNumber = 0;
    SendCommand(code935xx::Block);
    CommandRetries = 0;
    for (;;) {
        if (!ReceiveAnswer()) return Text("SYS_CONFIG_UPDATE_FAILED");
        // Only an ACK moves on to the next block. Any other answer resends the same block while
        // CommandRetries is below 3, and ReceiveAnswer ends the loop once its own limit is
        // reached.
        if (ParseAnswer(false) == kAnswerAck) {
            BytesTransferred += static_cast<int>(kImageBlockSize);
            // The ACK of the last block ends the loop before BlockNumber moves on.
            if (BlockNumber == lastBlock) break;
            ++BlockNumber;
            CommandRetries = 0;
            SendCommand(code935xx::Block);
        } else if (CommandRetries < 3) {
            SendCommand(code935xx::Block);
        }
    }
    return CommitSysConfig(resetWithAck);
}

std::string TZel935XXInterface::CommitSysConfig(bool resetWithAck) {
    SendCommand(code935xx::UpdateConfig);
    CommandRetries = 0;
    for (;;) {
        if (!ReceiveAnswer()) return Text("SYS_CONFIG_UPDATE_FAILED");
        const int result = ParseAnswer(false);
        if (result == kAnswerAck) break;
        // A NAK gets its own text, so a refused configuration is told apart from a lost answer.
        if (result == kAnswerNak) return Text("SYS_CONFIG_UPDATE_WRONG");
        if (CommandRetries < 3) SendCommand(code935xx::UpdateConfig);
    }
    // The clock is set after the commit, and the results of both calls are not checked.
    SetDeviceTime();
    SetDeviceDate();
    if (resetWithAck) return ResetDevice();
    // This model restarts at once and never answers the reset.
    SendCommand(code935xx::ProcReset, true);
    // The pause gives the device time to restart before the next command reaches it.
    GetClock().Sleep(RestartPause);
    return {};
}
