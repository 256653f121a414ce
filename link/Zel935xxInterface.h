#pragma once
// The link to a ZEL-93 II / ZEL-93 III / ZEL-520 device: command frames and their answers,
// the request loop with its retries, and the operations built on them (identification,
// configuration and system-information images in 512-byte blocks, clock, actual values and
// tag list, GSM tests, pass-through to an internal port).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/Zel935xxFrames.h"
#include "link/ZelInterface.h"

class TZel935XXInterface : public TZelInterface {
public:
    // Whole restarts of one image request (after NAKs or wrong answers) before it fails: a
    // device that always spoils one block must not keep the program busy forever.
    static constexpr int kMaxRequestRestarts = 3;
    // Times in a row one image block may come again after its ACK before the read fails.
    static constexpr int kMaxBlockRepeats = 3;

    TZel935XXInterface(std::string name, const std::atomic<bool>* abortFlag,
                       zel::CommunicationLog& log = zel::CommunicationLog::Default());

    // --- Operations of the base that this family overrides. ---
    std::string GetDeviceType(std::string& deviceType, int& major, int& minor) override;
    std::string DeleteSysConfig() override;
    std::string OpenInternalCom(int port, int setting1, int setting2) override;
    std::string CloseInternalCom() override;

    // --- Frames. ---
    // Sends one command; false when the code is not one of the protocol's or the write failed.
    bool SendCommand(std::uint32_t code, bool keepInput = false);
    // Gathers one answer into RxBuffer; false after the third time-out in a row, on the
    // fourth receive for one command, on a cancel, or when the link is gone.
    bool ReceiveAnswer();
    // Checks RxBuffer against LastCode and BlockNumber (kAnswer... results).
    int ParseAnswer(bool quiet);

    // --- Operations. ---
    std::string GetSysInfo();
    std::string UpdateSysInfo();
    std::string CommitSysInfo();
    std::string GetSysConfig();
    // `imageSize` bytes from the start of DataBuffer (at most 16384; 0 sends block 0 only).
    std::string UpdateSysConfig(std::uint32_t imageSize, bool resetWithAck);
    std::string CommitSysConfig(bool resetWithAck);
    std::string SetDeviceTime();
    std::string SetDeviceDate();
    std::string StartDevice();
    std::string ResetDevice();
    bool SendBreak();
    bool ClosePassThrough();
    std::string GetActualValues();
    std::string GetTagList();
    std::string TestSms();
    std::string TestApnLogin();
    std::string TestEmail();
    std::string TestFtp();

    // Bytes of the image the last read stored without a gap from byte 0, so that a codec can
    // refuse an image shorter than its layout.
    std::size_t GetImageBytesReceived() const { return ImageBytesReceived; }

    // --- State. ---
    std::array<std::uint8_t, kRxBufferSize> SendBuffer{};
    std::uint32_t SendLength = 0;
    std::uint32_t LastCode = 0;
    std::uint32_t BlockNumber = 0;
    // Filled by the image layout when the device type is set: the image size in bytes and
    // the byte that ends a pass-through (26 or 27; 0 while no device type is set).
    std::uint32_t ImageSize = 0;
    std::uint32_t PassThroughCloseCode = 0;
    std::int32_t PassThroughSetting1 = 0;
    std::int32_t PassThroughSetting2 = 0;
    std::size_t ImageBytesReceived = 0;

private:
    // Sends `code` until the `wanted` answer comes; false when the receive fails.
    bool Request(std::uint32_t code, int wanted = zel::kAnswerAck);
    // NEW CONFIG / NEW SYS: goes on after an ACK or after the third other answer.
    bool Announce(std::uint32_t code);
    std::string ReadImage(std::uint32_t requestCode, const char* failKey);
    std::string RunTest(std::uint32_t testCode, std::uint32_t pollCode, const char* failKey);
};
