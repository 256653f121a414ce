#pragma once
// The link to a ZEL-070 / ZEL-062 device: small command frames and their answers, the request
// loop with its retries, and the operations built on them. Everything larger than an answer
// (the information file, the configuration image, logged data, firmware) travels as a file by
// Ymodem after the device acknowledged the command.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/Zel070Frames.h"
#include "link/ZelInterface.h"
#include "platform/AtomicFileWriter.h"

class TZel070Interface : public TZelInterface {
public:
    // Whole restarts of one file operation (after a NAK or a wrong answer) before it fails, so
    // that a device spoiling every transfer cannot keep the program busy forever.
    static constexpr int kMaxRequestRestarts = 3;
    // Fewest bytes of an information file that hold the type and both version numbers.
    static constexpr std::size_t kInfoFieldsSize = zel::kInfoMinorOffset070 + 4;

    TZel070Interface(std::string name, const std::atomic<bool>* abortFlag,
                     zel::CommunicationLog& log = zel::CommunicationLog::Default());

    // --- Operations of the base that this family overrides. ---
    // The information file into DataBuffer (GetInfoFile); "ZEL70" for type 107, "ZEL62" for
    // 1062, empty for any other; major and minor from bytes 16 and 20.
    std::string GetDeviceType(std::string& deviceType, int& major, int& minor) override;
    // ReadFirmware, then SendFirmware with the device clock set from TimeOffset as it stands.
    // The flag is not used.
    std::string UpgradeFirmware(const std::string& fileName, bool flag) override;
    // Redirects the link to internal port 1 (PORT1), 2 (MODEM) or 3 (PORT2). A baud rate above
    // 0 sends the setting's low 16 bits and the rate along; 0 sends neither.
    std::string OpenInternalCom(int port, int baud, int setting) override;
    // Sends the raw byte 26 until ACK when a redirect is open. A redirect sent and not
    // confirmed counts as open: the byte goes out, and a missing answer is only logged. After
    // a cancel the byte goes out alone, no answer awaited. Nothing is sent without a redirect.
    std::string CloseInternalCom() override;

    // --- Frames. ---
    // Sends one command; false when the code is not one of the protocol's or the write failed.
    // GET ACTUAL VALUES and GET SDCARD FILLING empty DataBuffer first. After a failure the
    // line is settled first (TZelInterface::SettleLine) unless `keepInput` is set.
    bool SendCommand(std::uint32_t code, bool keepInput = false);
    // Gathers one answer into RxBuffer (the actual values, which a full station makes longer,
    // into a buffer of DataBuffer's size); false after the third time-out in a row, on the
    // fourth receive for one command, on a cancel, or when the link is gone.
    bool ReceiveAnswer();
    // Whether the last receive ended at its third time-out without a byte of an answer.
    bool DeviceSilent() const { return deviceSilent_; }
    // Checks RxBuffer against LastCode: 0 (incomplete or wrong), 6 ACK (or a data answer),
    // 21 NAK, 22 busy.
    int ParseAnswer(bool quiet);

    // --- Operations. Each returns the empty text or the text of its key. ---
    // Sends 161 or 162 and receives the device's file; its first 16384 bytes at most land in
    // DataBuffer, emptied first (GetFileBytesReceived() tells how many).
    bool DownloadToBuffer(std::uint32_t code);
    // Without the private temporary folder both fail with its text and send nothing.
    std::string GetSysInfo();    // "SYS_INFO_GET_FAILED"
    std::string GetSysConfig();  // "SYS_CONFIG_GET_FAILED"
    // GetSysInfo, failing also for a file too short to hold the type and both version numbers
    // ("SYS_INFO_GET_FAILED").
    std::string GetInfoFile();
    // The records of the window from..to (the device's own calendar time) into `fileName`,
    // which is replaced only when the whole file arrived and the device confirmed it.
    std::string DownloadData(std::chrono::local_seconds from, std::chrono::local_seconds to,
                             const std::string& fileName);  // "DATA_GET_FAILED"
    // UTC plus TimeOffset quarter hours.
    std::string SetDeviceTime();  // "DEVICE_TIME_SET_FAILED"
    // The firmware file read once into `firmware` and checked: readable, not empty, what its
    // suffix says (zel::FirmwareContentProblem) and a name that fits the Ymodem header. Empty,
    // or the text of zel::FirmwareFailureText (the reason in the log) when it cannot be sent;
    // nothing goes to the device either way.
    std::string ReadFirmware(const std::string& fileName, std::vector<std::uint8_t>& firmware);
    // Sets the clock (best effort), then UPGRADE FIRMWARE and `firmware` by Ymodem under the
    // file's name, until the device confirms it. A failure's text says what failed and the
    // state it leaves the device in (zel::FirmwareFailureText); so does a cancel, after which
    // nothing more is sent but the pair that ends a running transfer. UPGRADE FIRMWARE never
    // acknowledged (cancelled, or unanswered at its last try) ends with that pair too: the
    // device may have taken it.
    std::string SendFirmware(const std::string& fileName, std::span<const std::uint8_t> firmware);
    // The first `imageSize` bytes of DataBuffer (at most 16384) as the new configuration;
    // without the private temporary folder its text, and nothing sent.
    std::string UpdateSysConfig(std::uint32_t imageSize);  // "SYS_CONFIG_UPDATE_FAILED"
    // The answer text in DataBuffer, NUL-terminated (empty after a bare ACK).
    std::string GetActualValues();  // "ACTUAL_VALUES_GET_FAILED"
    // Percent and size in KiB as two little-endian 32-bit numbers at the start of DataBuffer.
    std::string GetSdCardFilling();  // "SDCARD_FILLING_GET_FAILED"
    // Starts a test and polls its result; true when it passed.
    bool RunTest(std::uint32_t testCode, std::uint32_t pollCode);
    std::string TestSms();       // "TEST_SMS_FAILED"
    std::string TestApnLogin();  // "APN_LOGIN_FAILED"
    std::string TestEmail();     // "TEST_EMAIL_FAILED"
    std::string TestFtp();       // "TEST_FTP_FAILED"
    std::string TestTcp();       // "TEST_TCP_FAILED"
    std::string TestNtp();       // "TEST_NTP_FAILED"

    // Bytes of the file the last download put into DataBuffer (the size the device announced,
    // never the padding of its last packet), so that a codec can refuse a short file.
    std::size_t GetFileBytesReceived() const { return FileBytesReceived; }

    // --- State. ---
    std::array<std::uint8_t, zel::kLongestFrame070> SendBuffer{};
    std::uint32_t SendLength = 0;
    std::uint32_t LastCode = 0;
    // The settings of the last OpenInternalCom.
    std::int32_t RedirectBaud = 0;
    std::uint32_t RedirectSetting = 0;
    // The window of the running data download.
    std::chrono::local_seconds DataFrom{};
    std::chrono::local_seconds DataTo{};
    std::size_t FileBytesReceived = 0;
    // Downloads stop past this many bytes: a device that never stops sending cannot fill the
    // disk.
    std::uint64_t DownloadByteCap = zel::AtomicFileWriter::kDownloadCap;

private:
    // DownloadToBuffer with the text of `failKey` on failure.
    std::string DownloadFile(std::uint32_t code, std::string_view failKey);
    // Sends `code` until ACK; false when a receive fails.
    bool Request(std::uint32_t code);
    // Sends `code` and, once the device acknowledged it, runs `transfer` (true: the file
    // moved); the operation ends with the device's ACK after a good transfer. With
    // `verdictFollows` (a file sent to the device) the answer after a good transfer is the
    // device's verdict: a NAK, or no ACK within a few answers, fails without sending again.
    bool TransferAfter(std::uint32_t code, const std::function<bool()>& transfer,
                       bool verdictFollows);
    // TransferAfter sending the file.
    bool SendFileAfter(std::uint32_t code, const std::string& fileName);
    std::string Test(std::uint32_t testCode, const char* failKey);

    // The bytes of the answer being gathered: in RxBuffer, or for GET ACTUAL VALUES in
    // valuesAnswer_.
    std::span<const std::uint8_t> Gathered() const;

    bool dataAnswer_ = false;  // the last check copied a data answer
    bool deviceSilent_ = false;  // see DeviceSilent
    std::vector<std::uint8_t> valuesAnswer_;
};
