/*
 * Holds the constant tables of device families and device models, and the lookups over them. Each
 * lookup walks its table in order and matches by family number or by exact device-type key. An
 * unknown family yields null, false or a default row, and an unknown model yields null, false or a
 * ModelTraits default. Rows use designated initializers, so every field a row does not name keeps
 * its default from the header.
 */
#include "model/FamilyTraits.h"

#include <algorithm>
#include <array>

namespace zel {

namespace {

// The download's record sources for each family, in list order with the first preselected; each
// pairs the text key with the id sent to the device.
constexpr LoggedDataSource kSources935xx[] = {
    {"D_RECORDS", 1}, {"S_RECORDS", 2}, {"X_RECORDS", 3}, {"D_S_X_RECORDS", 4}};
constexpr LoggedDataSource kSources717[] = {{"DATABUFFER_1", 1}, {"DATABUFFER_2", 2}};
constexpr LoggedDataSource kSources070[] = {{"D_RECORDS", 1}, {"S_RECORDS", 2}, {"D_S_RECORDS", 3}};

// Rows are in family-number order, as AllFamilyTraits promises, and FamilyTraitsOf returns the
// first row of a number. The positional Limits follow the header's field order: system id, system
// name, tag name, code, unit.
constexpr std::array<FamilyTraits, 4> kFamilies = {{
    {.Family = kFamily935xx,
     .Name = "ZEL93II, ZEL93III, ZEL520",
     .Limits = {15, 20, 16, 5, 6},
     .WriteChecksTypeAndVersion = true,
     .SystemInfoBlock = true,
     .LogInOnRemoteLinks = true,
     .ActualValues = true,
     .LoggedData = true,
     .BackupMemory = true,
     .DownloadThroughTempFolder = true,
     .DataSources = kSources935xx,
     .CsvDataFile = true,
     .SdCardFilling = true,
     .GsmInformation = true,
     .GpsInformation = true,
     .GsmTestTransmissions = true,
     .GsmTcpNtpTests = false,
     .InternalComPorts = true,
     .FirmwareUpgrade = true,
     .PortPagePreset = false,  // the port page starts on the first entry, which is this one
     .DataOutputNameOnly = true},
    {.Family = kFamily717,
     .Name = "ZEL717, ZEL8140",
     .Limits = {6, 26, 16, 5, 6},
     .ActualValues = true,
     .LoggedData = true,
     .DownloadReadsConfiguration = false,
     .DataSources = kSources717,
     .DefaultBaudText = "9600",
     .PortPagePreset = true,
     .AlarmsWithoutModem = true,
     .LogsWithoutSdCard = true,
     .TextsRepeatedInAnswers = true,
     .StatusCoding = ValueStatusCoding::WorstFirstBits,
     .NumberedCodes = true,
     .OutputBoundaries = true,
     .SampleIntervalToAMinute = true,
     .RatesInSeconds = true,
     .FixedLogging = true,
     .LevelAlarms = true,
     .WithoutAutoCalibration = true},
    // The tag-name, code and unit sizes stay those of the family set before.
    {.Family = kFamily6912,
     .Name = "ZEL6912",
     .Limits = {.SystemIdSize = 3, .SystemNameSize = 26},
     .OwnConfigurationPage = true,
     .SystemIdNamePrefix = "ZEL-6912 ID-"},
    {.Family = kFamily070,
     .Name = "ZEL70, ZEL62",
     .Limits = {32, 32, 32, 8, 16},
     .WriteChecksTypeAndVersion = true,
     .LogInOnRemoteLinks = true,
     .ActualValues = true,
     .LoggedData = true,
     .DownloadThroughTempFolder = true,
     .DataSources = kSources070,
     .CsvDataFile = true,
     .SdCardFilling = true,
     .GsmInformation = true,
     .GpsInformation = true,
     .GsmTestTransmissions = true,
     .GsmTcpNtpTests = true,
     .InternalComPorts = true,
     .FixedGsmBands = true,
     .GpsOnlyAsSensor = true,
     .FirmwareUpgrade = true,
     .FirmwareWithoutConfiguration = true,
     .DefaultBaudText = "115200",
     .PortPagePreset = true,
     .BuiltInModem = true,
     .SystemIdOptional = true,
     .OptionBoardWithType = true,
     .LogsWithoutSdCard = true,
     .OpenAdvancedPage = true,
     .KeepsAnalogInputs = true,
     .StatusCoding = ValueStatusCoding::Letter,
     .OutputScaling = true,
     .SensorsWithoutNormalRate = true,
     .AlarmRateMayBeNone = true,
     .IndependentLogging = true,
     .SharedTerminalDriver = "6",
     .ListedBusModes = true,
     .ModulePowerAlarms = true,
     .AlarmDelayInSamples = true,
     .OutputIdHidden = true,
     // The Modbus sensor was "3" before the GPS receiver took that number.
     .EarlierSensorNumber = {"3", "10"}},
}};

// The ZEL-070 and the ZEL-062 differ in nothing the program decides.
constexpr ModelTraits Model070(std::string_view deviceType) {
    // Builds the one row that both the ZEL70 and ZEL62 keys use, so their traits differ only in
    // the device type.
    return {.DeviceType = deviceType,
            .Family = kFamily070,
            .GsmModemPort = 2,
            .BndBands = true,
            .ShortFirmwarePath = true,
            .AnyVersionFromMajorTwo = true,
            .PassThroughAsks = PassThroughSettingsAsked::ButPortTwo,
            .PassThroughRates = true,
            .SondeMenuDriver = "31",
            .SondeCommandDrivers = {"45"},
            .Sdi12Mode = "4"};
}

// ModelTraitsOf takes the first exact key match. Only "ZEL93III" sets YmodemFirmware, so
// BinaryFirmwareModel returns that key.
constexpr std::array<ModelTraits, 8> kModels = {{
    {.DeviceType = "ZEL93II",
     .Family = kFamily935xx,
     .ProbeWithoutPortSettings = true,
     .SondeMenuDriver = "11"},
    {.DeviceType = "ZEL93III",
     .Family = kFamily935xx,
     .GsmModemPort = 2,
     .YmodemFirmware = true,
     .ShortFirmwarePath = true,
     .ResetWithAcknowledgement = true,
     .PassThroughAsks = PassThroughSettingsAsked::AbovePortTwo,
     .SondeMenuDriver = "11",
     .SondeCommandDrivers = {"44", "48"}},
    {.DeviceType = "ZEL520", .Family = kFamily935xx, .RewritesAfterFailedWrite = true},
    {.DeviceType = "ZEL717", .Family = kFamily717, .OuterLimitsOnly = true},
    {.DeviceType = "ZEL8140", .Family = kFamily717},
    {.DeviceType = "ZEL6912", .Family = kFamily6912},
    Model070("ZEL70"),
    Model070("ZEL62"),
}};

// An empty entry names no driver even when driverId is empty, so an unused sonde slot never
// matches.
bool NamesDriver(std::string_view listed, std::string_view driverId) {
    return !listed.empty() && listed == driverId;
}

}  // namespace

// A span over the static array, valid for the whole run.
std::span<const FamilyTraits> AllFamilyTraits() { return kFamilies; }

const FamilyTraits* FamilyTraitsOf(std::int32_t family) {
    for (const FamilyTraits& traits : kFamilies)
        if (traits.Family == family) return &traits;
    return nullptr;
}

const FamilyTraits& TraitsOfFamily(std::int32_t family) {
    // A default-built row: family kNoFamily, limits of 0 and an empty renumbering. It still
    // carries the header's defaults, such as DownloadReadsConfiguration true and baud text
    // "19200".
    static constexpr FamilyTraits kNone{};
    const FamilyTraits* traits = FamilyTraitsOf(family);
    return traits != nullptr ? *traits : kNone;
}

// The member pointer picks the flag. An unknown family answers false through the null check, not
// through the default row, so FamilyOffers(0, &FamilyTraits::DownloadReadsConfiguration) is false
// while TraitsOfFamily(0) says true.
bool FamilyOffers(std::int32_t family, bool FamilyTraits::*trait) {
    const FamilyTraits* traits = FamilyTraitsOf(family);
    return traits != nullptr && traits->*trait;
}

// Only family 3 has a prefix: id "7" gives "ZEL-6912 ID-7". For the other families the name is the
// id alone.
std::string NamedAfterSystemId(std::int32_t family, std::string_view systemId) {
    std::string name(TraitsOfFamily(family).SystemIdNamePrefix);
    name += systemId;
    return name;
}

std::span<const ModelTraits> AllModelTraits() { return kModels; }

const ModelTraits* ModelTraitsOf(std::string_view deviceType) {
    for (const ModelTraits& model : kModels)
        if (model.DeviceType == deviceType) return &model;
    return nullptr;
}

bool ModelOffers(std::string_view deviceType, bool ModelTraits::*trait) {
    const ModelTraits* model = ModelTraitsOf(deviceType);
    return model != nullptr && model->*trait;
}

std::int32_t GsmModemPortOf(std::string_view deviceType) {
    const ModelTraits* model = ModelTraitsOf(deviceType);
    // An unknown key falls back to the ModelTraits default of 4; "ZEL70" gives 2, and "ZEL520"
    // gives 4 from its own default.
    return model != nullptr ? model->GsmModemPort : ModelTraits{}.GsmModemPort;
}

// The view points into the static table, so it stays valid.
std::string_view BinaryFirmwareModel() {
    for (const ModelTraits& model : kModels)
        if (model.YmodemFirmware) return model.DeviceType;
    return {};
}

// For example, "ZEL93II" with "11" is true, and "ZEL70" with "11" is false, since its menu driver
// is "31".
bool ReadsSondeByMenu(std::string_view deviceType, std::string_view driverId) {
    const ModelTraits* model = ModelTraitsOf(deviceType);
    return model != nullptr && NamesDriver(model->SondeMenuDriver, driverId);
}

// Both command slots are checked, and empty ones never match: "ZEL93III" with "48" is true, and
// "ZEL70" matches only "45".
bool ReadsSondeByCommands(std::string_view deviceType, std::string_view driverId) {
    const ModelTraits* model = ModelTraitsOf(deviceType);
    return model != nullptr &&
           std::ranges::any_of(model->SondeCommandDrivers, [&](std::string_view listed) {
               return NamesDriver(listed, driverId);
           });
}

}  // namespace zel
