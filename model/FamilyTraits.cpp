#include "model/FamilyTraits.h"

#include <array>

namespace zel {

namespace {

constexpr std::array<FamilyTraits, 4> kFamilies = {{
    {.Family = kFamily935xx,
     .Name = "ZEL93II, ZEL93III, ZEL520",
     .WriteChecksTypeAndVersion = true,
     .SystemInfoBlock = true,
     .LogInOnRemoteLinks = true,
     .ActualValues = true,
     .LoggedData = true,
     .BackupMemory = true,
     .DownloadThroughTempFolder = true,
     .SdCardFilling = true,
     .GsmTestTransmissions = true,
     .GsmTcpNtpTests = false,
     .InternalComPorts = true,
     .FirmwareUpgrade = true},
    {.Family = kFamily717,
     .Name = "ZEL717, ZEL8140",
     .ActualValues = true,
     .LoggedData = true,
     .DownloadReadsConfiguration = false,
     .AlarmsWithoutModem = true,
     .LogsWithoutSdCard = true,
     .NumberedCodes = true},
    {.Family = kFamily6912, .Name = "ZEL6912"},
    {.Family = kFamily070,
     .Name = "ZEL70, ZEL62",
     .WriteChecksTypeAndVersion = true,
     .LogInOnRemoteLinks = true,
     .ActualValues = true,
     .LoggedData = true,
     .DownloadThroughTempFolder = true,
     .SdCardFilling = true,
     .GsmTestTransmissions = true,
     .GsmTcpNtpTests = true,
     .InternalComPorts = true,
     .FixedGsmBands = true,
     .GpsOnlyAsSensor = true,
     .FirmwareUpgrade = true,
     .FirmwareWithoutConfiguration = true,
     .BuiltInModem = true,
     .SystemIdOptional = true,
     .OptionBoardWithType = true,
     .LogsWithoutSdCard = true,
     .OpenAdvancedPage = true,
     .KeepsAnalogInputs = true},
}};

}  // namespace

std::span<const FamilyTraits> AllFamilyTraits() { return kFamilies; }

const FamilyTraits* FamilyTraitsOf(std::int32_t family) {
    for (const FamilyTraits& traits : kFamilies)
        if (traits.Family == family) return &traits;
    return nullptr;
}

bool FamilyOffers(std::int32_t family, bool FamilyTraits::*trait) {
    const FamilyTraits* traits = FamilyTraitsOf(family);
    return traits != nullptr && traits->*trait;
}

}  // namespace zel
