#pragma once
// The device families by the number DeviceFamily holds, and what each one offers. Code that
// depends on the family asks this table instead of comparing family numbers.

#include <cstdint>
#include <span>

namespace zel {

// The numbers of DeviceFamily (and of a substation's protocol).
inline constexpr std::int32_t kNoFamily = 0;     // no known device type yet
inline constexpr std::int32_t kFamily935xx = 1;  // "ZEL93II", "ZEL93III", "ZEL520": binary frames
inline constexpr std::int32_t kFamily717 = 2;    // "ZEL717", "ZEL8140": text records
inline constexpr std::int32_t kFamily6912 = 3;   // "ZEL6912": text commands
inline constexpr std::int32_t kFamily070 = 4;    // "ZEL70", "ZEL62": files by Ymodem

// What one family offers, as the device side serves it and the pages show it.
struct FamilyTraits {
    std::int32_t Family = kNoFamily;
    const char* Name = "";  // the family's models, for messages and tests
    // The configuration write refuses another device type or an older version and offers to
    // take over a newer one.
    bool WriteChecksTypeAndVersion = false;
    bool SystemInfoBlock = false;     // a system-information block of its own to write
    bool LogInOnRemoteLinks = false;  // TCP and modem links run the device's log-in
    bool ActualValues = false;
    bool LoggedData = false;
    bool BackupMemory = false;  // the download may read the backup memory
    // The download reads the configuration before the records.
    bool DownloadReadsConfiguration = true;
    // The download passes the records through the private temporary folder.
    bool DownloadThroughTempFolder = false;
    bool SdCardFilling = false;
    bool GsmTestTransmissions = false;  // SMS, APN log-in, e-mail and FTP tests
    bool GsmTcpNtpTests = false;        // TCP and NTP tests
    bool InternalComPorts = false;      // internal ports the terminal may open
    bool FixedGsmBands = false;    // the modem's bands are a table of the family, never queried
    bool GpsOnlyAsSensor = false;  // the GPS receiver is reached only as a configured sensor
    bool FirmwareUpgrade = false;  // the program upgrades the device's firmware
    // The firmware goes over alone: no configuration read before and written back after.
    bool FirmwareWithoutConfiguration = false;
    bool BuiltInModem = false;         // every device has a modem, whatever its option board
    bool AlarmsWithoutModem = false;   // alarm handling is offered without a modem
    bool SystemIdOptional = false;     // the station page neither shows nor needs a system id
    bool OptionBoardWithType = false;  // the option board is chosen only with a new device type
    bool LogsWithoutSdCard = false;    // values are logged whether an SD card is fitted or not
    // The advanced page asks no access password, and its system information stays read-only.
    bool OpenAdvancedPage = false;
    // A removed value keeps its analog input: the calibration stays with the terminal.
    bool KeepsAnalogInputs = false;
    bool NumberedCodes = false;  // codes are numbered per letter as values are made, never renamed
};

// Every family, in number order.
std::span<const FamilyTraits> AllFamilyTraits();
// The row of `family`; null for a number that names no family.
const FamilyTraits* FamilyTraitsOf(std::int32_t family);
// Whether `family` offers `trait`; false for a number that names no family.
bool FamilyOffers(std::int32_t family, bool FamilyTraits::*trait);

}  // namespace zel
