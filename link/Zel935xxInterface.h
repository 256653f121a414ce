#pragma once
// The link to a ZEL-93 II / ZEL-93 III / ZEL-520 device: command frames and their answers,
// the request loop with its retries, and the operations built on them (identification,
// configuration and system-information images in 512-byte blocks, clock, actual values and
// tag list, GSM tests, pass-through to an internal port).

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "link/FirmwareFile.h"
#include "link/Zel935xxFrames.h"
#include "link/ZelInterface.h"

namespace zel {
// A date-time the logged records are compared with: calendar time without a zone, as the
// device stamps its records.
using RecordTime = std::chrono::sys_seconds;
}  // namespace zel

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
    // Replaces the firmware: with `ymodem` (a ZEL93III) the running application takes the file
    // by Ymodem, else (or when it refuses) the boot loader takes it, by Ymodem or as hex text.
    // The file is read and checked first; a file that fails leaves the device untouched.
    // Empty, or the text of zel::FirmwareFailureText: what failed (the file, the transfer or
    // the reopen of the serial port, the device's refusal, the user's cancel) and the state
    // the device is left in. After a cancel only ESCAPE and RUN PROGRAM still go out, to bring
    // a device out of its boot loader, and the pair of CAN that ends the wait for the file of
    // an application that may have taken UPGRADE FIRMWARE.
    std::string UpgradeFirmware(const std::string& fileName, bool ymodem) override;
    std::string OpenInternalCom(int port, int setting1, int setting2) override;
    // Ends an open pass-through (ClosePassThrough). A redirect sent and not confirmed counts
    // as open: the close byte goes out, and a missing answer is only logged.
    std::string CloseInternalCom() override;

    // --- Frames. ---
    // Sends one command; false when the code is not one of the protocol's or the write failed.
    bool SendCommand(std::uint32_t code, bool keepInput = false);
    // Gathers one answer into RxBuffer; false after the third time-out in a row, on the
    // fourth receive for one command, on a cancel, or when the link is gone.
    bool ReceiveAnswer();
    // Whether the last receive ended at its third time-out without a byte of an answer.
    bool DeviceSilent() const { return deviceSilent_; }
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

    // --- Logged records (512-byte records numbered from 0 in the normal and the backup
    // memory). ---
    // Records first to last into `fileName` (text mode, CR LF line ends), which is replaced
    // only when the last record or the device's DONE arrived; on failure it stays as it was.
    // With an empty name only DataBuffer receives each record: the last one taken stays
    // there, up to its NUL. Empty or "DATA_GET_FAILED".
    std::string DownloadData(std::uint32_t first, std::uint32_t last, bool backup,
                             const std::string& fileName);
    // Searches probing one record at a time, from (low, high) with unsigned halvings; the
    // records must be in time order. Nothing when `error` is not empty on entry, or when a
    // probe fails: `error` then holds the download's text.
    // The record where the window up to `date` ends.
    std::optional<std::uint32_t> FindLastRecordByDate(std::string& error, std::uint32_t low,
                                                      std::uint32_t high, zel::RecordTime date,
                                                      bool backup);
    // The record where the window from `date` starts.
    std::optional<std::uint32_t> FindFirstRecordByDate(std::string& error, std::uint32_t low,
                                                       std::uint32_t high, zel::RecordTime date,
                                                       bool backup);
    // The last record in use in the normal memory.
    std::optional<std::uint32_t> FindLastUsedRecord(std::string& error, std::uint32_t low,
                                                    std::uint32_t high);
    // About the record in DataBuffer: whether its first dated whole line (after its first line
    // feed) is before / after `date`. An empty record counts as after every date.
    bool RecordBeforeDate(zel::RecordTime date) const;
    bool RecordAfterDate(zel::RecordTime date) const;
    // The day of a record line "K;YY/MM/DD...", the numbers read as strtol reads them; nothing
    // when the line has no ';' second, lacks a '/', or names no calendar day.
    static std::optional<std::chrono::sys_days> ParseRecordDate(std::string_view line);

    // --- Firmware upgrade. ---
    // Time-outs of the boot loader's answers, from the last byte (or the command).
    static constexpr zel::Millis kBootLoaderShortTimeout{10000};  // ESC, ERASE
    static constexpr zel::Millis kBootLoaderLongTimeout{60000};   // upload, COPY
    // The hex text goes out in chunks of this size, the boot loader's answer looked at between.
    static constexpr std::size_t kHexChunk = 16384;
    bool ClearCodeLoaderSecurity();
    bool StartFirmwareUpgrade();
    bool GotoBootLoader();
    // ESC, '1' ERASE, '2' HEX FILE UPLOAD, '3' RUN PROGRAM, '4' COPY HEX FILE; sent alone.
    // ESC and RUN PROGRAM bring the device back to its program: they go out after a cancel.
    bool SendBootLoaderCommand(std::uint8_t command);
    // Gathers the answer to LastCode into RxBuffer; true once it checks as accepted or
    // refused. With `noWait` it adds what has arrived to what was gathered and never waits.
    bool ReceiveBootLoaderAnswer(bool noWait);
    // 3 accepted, 4 refused, 0 neither (yet).
    int ParseBootLoaderAnswer(bool quiet);
    // The checked hex text in kHexChunk chunks, then CR LF; false when the boot loader
    // answered during the stream (ESC sent) or a write failed.
    bool UploadHexFile(const std::string& fileName, std::span<const std::uint8_t> text);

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
    // A device restart on the boot loader's path: on a direct serial link the port is closed
    // and reopened at BaudRate after RestartPause, else only the pause. The reopen's text.
    std::string RestartLink();
    // The fail path: RUN PROGRAM, the restart pause, and the failure's text
    // (zel::FirmwareFailureText).
    std::string FailUpgrade(zel::FirmwareFailureKind kind, zel::FirmwareDeviceState state,
                            const std::string& fileName);
    // The date searches' narrowing: probes `high`; a probe below the date sought moves the
    // range up, else down; the final (low, high), or nothing after a failed probe.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> NarrowByDate(
        std::string& error, std::uint32_t low, std::uint32_t high, bool backup,
        const std::function<bool()>& probeIsBelow);
    std::string UpgradeThroughBootLoader(const std::string& fileName,
                                         const std::vector<std::uint8_t>& file, bool ymodem);
    // Sends `code` until the `wanted` answer comes; false when the receive fails.
    bool Request(std::uint32_t code, int wanted = zel::kAnswerAck);
    // NEW CONFIG / NEW SYS: goes on after an ACK or after the third other answer.
    bool Announce(std::uint32_t code);
    std::string ReadImage(std::uint32_t requestCode, const char* failKey);
    std::string RunTest(std::uint32_t testCode, std::uint32_t pollCode, const char* failKey);

    bool uploadRefused_ = false;  // the boot loader refused the hex text while it streamed
    bool deviceSilent_ = false;   // see DeviceSilent
};
