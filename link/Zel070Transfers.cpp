// File operations of the ZEL-070 / ZEL-062 link: the information file, the configuration
// image and logged data from the device, a configuration image and firmware to it, each
// moved by Ymodem between the device's acknowledgements.

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

#include "link/FirmwareFile.h"
#include "link/FramedExchange.h"
#include "link/NoAnswer.h"
#include "link/TempFolder.h"
#include "link/YModemSender.h"
#include "link/Zel070Interface.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Files.h"
#include "platform/MessageText.h"
#include "platform/PrivateTempDir.h"

using namespace zel;

namespace {

// A ".bin" file of its own in the private temporary folder, removed whatever happens. The
// files hold device configurations, passwords included.
class TransferFile {
public:
    TransferFile() : path_(PrivateTempDir::UniqueName("zel", ".bin")) {}
    ~TransferFile() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove(path_, ignored);
    }
    TransferFile(const TransferFile&) = delete;
    TransferFile& operator=(const TransferFile&) = delete;

    // Empty when there is no private temporary folder.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

bool TZel070Interface::DownloadToBuffer(std::uint32_t code) {
    DataBuffer.fill(0);
    FileBytesReceived = 0;
    const TransferFile file;
    if (file.Path().empty()) {
        Log("No temporary folder for the download");
        return false;
    }
    const bool received = TransferAfter(
        code,
        [&] {
            if (!YmodemReceiveToFile(file.Path(), DownloadByteCap)) return false;
            Log("YModem receive OK");
            return true;
        },
        false);
    if (!received) return false;
    std::ifstream in(file.Path(), std::ios::binary);
    if (in) in.read(reinterpret_cast<char*>(DataBuffer.data()), DataBuffer.size());
    const auto got = in ? DataBuffer.size() : static_cast<std::size_t>(in.gcount());
    if (got == 0) {
        LogText("Download file error!", file.Path());
        return false;
    }
    FileBytesReceived = got;
    return true;
}

std::string TZel070Interface::DownloadFile(std::uint32_t code, std::string_view failKey) {
    // Nothing is asked of the device for a file there is nowhere to put.
    if (std::string failure = TempFolderFailure(); !failure.empty()) {
        DataBuffer.fill(0);
        FileBytesReceived = 0;
        LogText("No temporary folder for the transfer", failure);
        return failure;
    }
    deviceSilent_ = false;
    return DownloadToBuffer(code) ? std::string() : RequestFailureText(failKey, DeviceSilent());
}

std::string TZel070Interface::GetSysInfo() {
    return DownloadFile(code070::DownloadInfo, "SYS_INFO_GET_FAILED");
}

std::string TZel070Interface::GetSysConfig() {
    return DownloadFile(code070::DownloadConfig, "SYS_CONFIG_GET_FAILED");
}

std::string TZel070Interface::DownloadData(std::chrono::local_seconds from,
                                           std::chrono::local_seconds to,
                                           const std::string& fileName) {
    const std::string failed = Text("DATA_GET_FAILED");
    const AtomicFileWriter::Options options{.maxBytes = DownloadByteCap};
    // The target is checked before anything is asked of the device; each transfer then
    // starts a fresh file, and the target is replaced only when the device confirmed it.
    std::optional<AtomicFileWriter> writer(std::in_place, fileName, options);
    if (!writer->IsOpen()) return StoreFailure(*writer, fileName);
    DataFrom = from;
    DataTo = to;
    SendCommand(code070::DownloadData);
    CommandRetries = 0;
    bool taken = false;  // the first ACK: the device took the command
    bool received = false;
    int restarts = 0;
    for (;;) {
        if (!ReceiveAnswer()) return failed;
        const int answer = ParseAnswer(false);
        if (answer == kAnswer070Ack && received) {
            if (writer->Commit()) return {};
            return StoreFailure(*writer, fileName);
        }
        if (answer == kAnswer070Ack && !taken) {
            taken = true;
            CommandRetries = 0;
        } else if (answer == kAnswer070Ack) {
            // The second ACK: the file is ready.
            if (!writer) writer.emplace(fileName, options);
            if (YmodemReceiveInto(*writer, fileName)) {
                Log("YModem receive OK");
                received = true;
                CommandRetries = 0;
            } else if (!writer->IsOpen() || writer->Failed()) {
                // Past the cap, or the disk refused the data: no retry can help.
                return StoreFailure(*writer, fileName);
            } else {
                writer.reset();
            }
        } else if (answer == kAnswer070Busy) {
            // Busy while the device selects the records, for as long as it takes.
            CommandRetries = 0;
            if (PumpMessages()) return failed;
        } else if (CommandRetries < kMaxTries) {
            if (++restarts > kMaxRequestRestarts) {
                Log("Request restarted too often");
                return failed;
            }
            taken = false;
            SendCommand(code070::DownloadData);
        }
    }
}

bool TZel070Interface::TransferAfter(std::uint32_t code, const std::function<bool()>& transfer,
                                     bool verdictFollows) {
    SendCommand(code);
    CommandRetries = 0;
    bool moved = false;
    int answersAfter = 0;
    for (;;) {
        if (!ReceiveAnswer()) return false;
        const int answer = ParseAnswer(false);
        if (answer == kAnswer070Ack && moved) return true;
        if (answer == kAnswer070Ack) {
            // A failed transfer: the device's next answer says how it goes on. A good one is a
            // step forward: the ACK that ends the operation gets receives of its own.
            moved = transfer();
            if (moved) CommandRetries = 0;
        } else if (moved && verdictFollows) {
            // The device has the whole file and owes its verdict. The command sent again would
            // be acknowledged as a new transfer and taken for that verdict.
            if (answer == kAnswer070Nak) {
                Log("File refused by the device");
                return false;
            }
            if (++answersAfter >= kMaxTries) return false;
        } else if (CommandRetries < kMaxTries) {
            SendCommand(code);
        }
    }
}

bool TZel070Interface::SendFileAfter(std::uint32_t code, const std::string& fileName) {
    return TransferAfter(
        code,
        [&] {
            if (!YmodemSendFile(fileName)) return false;
            Log("YModem send OK");
            return true;
        },
        true);
}

std::string TZel070Interface::UpdateSysConfig(std::uint32_t imageSize) {
    const std::string failed = Text("SYS_CONFIG_UPDATE_FAILED");
    if (imageSize > DataBuffer.size()) {
        Log("Configuration image larger than the data buffer");
        return failed;
    }
    if (std::string failure = TempFolderFailure(); !failure.empty()) {
        LogText("No temporary folder for the transfer", failure);
        return failure;
    }
    const TransferFile file;
    const std::string_view image(reinterpret_cast<const char*>(DataBuffer.data()), imageSize);
    if (file.Path().empty() || !AtomicWrite(file.Path(), image)) {
        LogText("Data file error!", file.Path());
        return failed;
    }
    SetDeviceTime();  // best effort
    return SendFileAfter(code070::UploadConfig, file.Path()) ? std::string() : failed;
}

std::string TZel070Interface::ReadFirmware(const std::string& fileName,
                                           std::vector<std::uint8_t>& firmware) {
    std::string why;
    if (ReadFirmwareFile(fileName, false, firmware, why))
        why = FirmwareContentProblem(fileName, firmware);
    std::array<std::uint8_t, ymodem::kShortBlock> block0{};
    YModem state(*this);
    if (why.empty() &&
        !YmodemMakeBlock0(state, block0, fileName, static_cast<std::uint32_t>(firmware.size())))
        why = "the name does not fit the transfer";
    if (why.empty()) return {};
    LogText("Firmware file error!", fileName + ": " + why);
    firmware.clear();
    return FirmwareFailed(
        {FirmwareFailureKind::File, FirmwareDeviceState::OldFirmware, fileName, why});
}

std::string TZel070Interface::SendFirmware(const std::string& fileName,
                                           std::span<const std::uint8_t> firmware) {
    const auto cancelled = [&](FirmwareDeviceState state) {
        return FirmwareFailed({FirmwareFailureKind::Cancelled, state, fileName, {}});
    };
    // The clock is the first thing the upgrade changes on the device.
    if (CancelRaised()) return cancelled(FirmwareDeviceState::Untouched);
    SetDeviceTime();  // best effort
    if (CancelRaised()) return cancelled(FirmwareDeviceState::OldFirmware);
    SendCommand(code070::UpgradeFirmware);
    CommandRetries = 0;
    // Once UPGRADE FIRMWARE is acknowledged the device waits for a firmware; once the whole
    // file went through only its verdict is awaited: a command sent again then would be
    // acknowledged as a new upgrade and taken for the verdict.
    bool taken = false;
    bool sent = false;
    bool refused = false;  // the last answer before the device took the command was NAK
    for (;;) {
        if (!ReceiveAnswer()) break;
        const int answer = ParseAnswer(false);
        if (answer == kAnswer070Ack && sent) return {};
        if (answer == kAnswer070Ack) {
            taken = true;
            // A failed transfer: the device's next answer says how it goes on.
            if (YmodemSendBytes(fileName, firmware)) {
                Log("YModem send OK");
                sent = true;
                CommandRetries = 0;
            }
        } else if (sent) {
            if (answer == kAnswer070Nak) {
                Log("Firmware refused by the device");
                return FirmwareFailed(
                    {FirmwareFailureKind::Refused, FirmwareDeviceState::BootLoader, fileName, {}});
            }
        } else {
            refused = !taken && answer == kAnswer070Nak;
            if (CommandRetries < kMaxTries) SendCommand(code070::UpgradeFirmware);
        }
    }
    const FirmwareFailureKind kind =
        CancelRaised() ? FirmwareFailureKind::Cancelled : FirmwareFailureKind::Transfer;
    if (!taken) {
        // A device that refused the command at its last try waits for nothing. Otherwise it may
        // have taken UPGRADE FIRMWARE (its ACK late or lost) and wait for the file.
        if (refused && kind != FirmwareFailureKind::Cancelled) {
            return FirmwareFailed(
                {FirmwareFailureKind::Refused, FirmwareDeviceState::OldFirmware, fileName, {}});
        }
        return FirmwareWaitEnded(kind, fileName);
    }
    return FirmwareFailed({kind,
                           sent ? FirmwareDeviceState::Unknown : FirmwareDeviceState::BootLoader,
                           fileName,
                           {}});
}

std::string TZel070Interface::UpgradeFirmware(const std::string& fileName, bool /*flag*/) {
    std::vector<std::uint8_t> firmware;
    if (std::string failure = ReadFirmware(fileName, firmware); !failure.empty()) return failure;
    return SendFirmware(fileName, firmware);
}
