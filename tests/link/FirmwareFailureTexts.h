#pragma once
// The text a failed firmware upgrade ends with, as it reads with no language loaded (each text
// its key): the failure, what failed, the detail line when there is one, the device's state.

#include <string>
#include <string_view>

namespace zel::test {

inline constexpr std::string_view kFileFailed = "FIRMWARE_FAILED_FILE";
inline constexpr std::string_view kTransferFailed = "FIRMWARE_FAILED_TRANSFER";
inline constexpr std::string_view kRefused = "FIRMWARE_FAILED_REFUSED";
inline constexpr std::string_view kOldFirmware = "FIRMWARE_STATE_OLD_FIRMWARE";
inline constexpr std::string_view kInBootLoader = "FIRMWARE_STATE_BOOT_LOADER";
inline constexpr std::string_view kUnconfirmed = "FIRMWARE_STATE_UNKNOWN";
inline constexpr std::string_view kWaitEnded = "FIRMWARE_STATE_WAIT_ENDED";

inline std::string UpgradeFailed(std::string_view what, std::string_view state,
                                 std::string_view detail = {}) {
    std::string text = "FIRMWARE_UPGRADE_FAILED\n" + std::string(what) + "\n";
    if (!detail.empty()) text += std::string(detail) + "\n";
    return text + std::string(state);
}

}  // namespace zel::test
