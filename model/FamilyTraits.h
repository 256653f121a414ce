#pragma once
// The device families by the number DeviceFamily holds, and what each one offers; beside them
// the device models by their device-type key, each with its family and what differs between
// models of one family. Code that depends on the family or the model asks these tables instead
// of comparing family numbers or device-type keys.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zel {

// The numbers of DeviceFamily (and of a substation's protocol).
inline constexpr std::int32_t kNoFamily = 0;     // no known device type yet
inline constexpr std::int32_t kFamily935xx = 1;  // "ZEL93II", "ZEL93III", "ZEL520": binary frames
inline constexpr std::int32_t kFamily717 = 2;    // "ZEL717", "ZEL8140": text records
inline constexpr std::int32_t kFamily6912 = 3;   // "ZEL6912": text commands
inline constexpr std::int32_t kFamily070 = 4;    // "ZEL70", "ZEL62": files by Ymodem

// The sizes of the document's text fields on a device of the family (the system id's
// terminating zero included). 0 keeps the size the family set before had given.
struct TextSizeLimits {
    std::int32_t SystemIdSize = 0;
    std::int32_t SystemNameSize = 0;
    std::int32_t TagNameSize = 0;
    std::int32_t CodeSize = 0;
    std::int32_t UnitSize = 0;
    bool operator==(const TextSizeLimits&) const = default;
};

// How an actual value's status number reads.
enum class ValueStatusCoding : std::uint8_t {
    FlagBits,        // bit 0x01 says "no data" alone; else the first of the flag bits set
    WorstFirstBits,  // the first set of the bits, the worst condition first
    Letter,          // one letter naming the condition
};

// One source of logged data the download may read: its text key and the id the device takes.
struct LoggedDataSource {
    std::string_view Key;
    int Id;
};

// A sensor driver that an earlier version's catalogue numbered `From` and the catalogue now
// numbers `To`, while `From` names another driver now.
struct SensorRenumbering {
    std::string_view From{};
    std::string_view To{};
};

// What one family offers, as the device side serves it and the pages show it.
struct FamilyTraits {
    std::int32_t Family = kNoFamily;
    const char* Name = "";  // the family's models, for messages and tests
    TextSizeLimits Limits;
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
    // The sources of the logged data, the first preselected; none: no choice is offered.
    std::span<const LoggedDataSource> DataSources{};
    bool CsvDataFile = false;  // the download may also write a CSV table of the first source
    bool SdCardFilling = false;
    bool GsmInformation = false;        // the modem's signal, operator and bands
    bool GpsInformation = false;        // the GPS receiver's position
    bool GsmTestTransmissions = false;  // SMS, APN log-in, e-mail and FTP tests
    bool GsmTcpNtpTests = false;        // TCP and NTP tests
    bool InternalComPorts = false;      // internal ports the terminal may open
    bool FixedGsmBands = false;    // the modem's bands are a table of the family, never queried
    bool GpsOnlyAsSensor = false;  // the GPS receiver is reached only as a configured sensor
    bool FirmwareUpgrade = false;  // the program upgrades the device's firmware
    // The firmware goes over alone: no configuration read before and written back after.
    bool FirmwareWithoutConfiguration = false;
    // The port page: the baud rate the family starts with, and whether the family last used
    // is preselected (else the first entry is).
    std::string_view DefaultBaudText = "19200";
    bool PortPagePreset = false;
    bool BuiltInModem = false;         // every device has a modem, whatever its option board
    bool AlarmsWithoutModem = false;   // alarm handling is offered without a modem
    bool SystemIdOptional = false;     // the station page neither shows nor needs a system id
    bool OptionBoardWithType = false;  // the option board is chosen only with a new device type
    bool LogsWithoutSdCard = false;    // values are logged whether an SD card is fitted or not
    // The device repeats a text it is given in its answer, which its link takes as ended at a
    // '>' and as the device's error answer when it holds "Error", and takes a ',' in its
    // command line as a value's end and a '"' as its quote: its texts hold none of them.
    bool TextsRepeatedInAnswers = false;
    // The configuration is one flat parameter list on a page of its own, which also names the
    // station after its system id; the station page shows neither name nor id.
    bool OwnConfigurationPage = false;
    // With a configuration page of its own: what the station's name is, its system id following.
    std::string_view SystemIdNamePrefix{};
    // The advanced page asks no access password, and its system information stays read-only.
    bool OpenAdvancedPage = false;
    // A removed value keeps its analog input: the calibration stays with the terminal.
    bool KeepsAnalogInputs = false;
    bool DataOutputNameOnly = false;  // the data-output list names no terminal
    ValueStatusCoding StatusCoding = ValueStatusCoding::FlagBits;

    // The rules of the configuration's items.
    // Codes are the definition's letter and a sequence number, numbered per letter as values
    // are made, never renamed.
    bool NumberedCodes = false;
    // An output has measuring boundaries: written to the file, -99999 to 99999 when its
    // definition gives none, the low one below the high one; the tag lists and the ID dialog
    // show them.
    bool OutputBoundaries = false;
    // An output has a factor and an offset: written to the file (a zero factor becomes 1
    // first); the ID dialog shows them from configuration version 1.8 on.
    bool OutputScaling = false;
    bool SampleIntervalToAMinute = false;  // a sensor's normal interval is 0 to 60 seconds
    // From configuration version 1.8 on (minor 8 or more, or major 2 or more) a sensor may run
    // without a normal sample interval.
    bool SensorsWithoutNormalRate = false;
    // An alarm rate may be none: the editors offer "none", and a data output whose driver has
    // no alarm interval keeps the user's alarm rate instead of taking the normal rate.
    bool AlarmRateMayBeNone = false;
    // A sensor whose parameter "INDEPENDENTLOG" is 1 logs on its own schedule: the "log" data
    // output's rates are neither checked against nor raised to its rates.
    bool IndependentLogging = false;
    // The data-output driver whose outputs share terminals (its outputs take no use marks);
    // empty: none.
    std::string_view SharedTerminalDriver{};
    // Only the bus modes make a terminal a bus, and the inputs on one bus may differ in mode
    // and baud rate; elsewhere every input with a protocol does, and they must agree.
    bool ListedBusModes = false;

    // The tag lists and the item dialogs.
    // Rates are typed in whole seconds: one unit, the normal rate typed, no alarm rate.
    bool RatesInSeconds = false;
    // The device logs by itself: no value is chosen for logging (no log column, no log id),
    // and alarm events may always be logged.
    bool FixedLogging = false;
    // Alarms are levels: their own captions, no alarm delay, and a fourth row of alarm kinds
    // (Q event logging, fast, boundary and, on digital inputs, digital alarms).
    bool LevelAlarms = false;
    // The two inner alarms drive the module's power switch, shown only when the device is told
    // to use it so; there are no outer alarm outputs.
    bool ModulePowerAlarms = false;
    bool AlarmDelayInSamples = false;     // the alarm delay counts samples, not seconds
    bool OutputIdHidden = false;          // no output identifier or log id is shown
    bool WithoutAutoCalibration = false;  // analog inputs have no auto-calibration

    // Configuration files saved by an earlier version: a sensor of the old number that holds
    // what only the renumbered driver offers is read as that driver (see
    // RenumberEarlierSensors). Empty: the family's numbers never changed.
    SensorRenumbering EarlierSensorNumber{};
};

// Every family, in number order.
std::span<const FamilyTraits> AllFamilyTraits();
// The row of `family`; null for a number that names no family.
const FamilyTraits* FamilyTraitsOf(std::int32_t family);
// The row of `family`; for a number that names no family, a row of no family that offers
// nothing.
const FamilyTraits& TraitsOfFamily(std::int32_t family);
// Whether `family` offers `trait`; false for a number that names no family.
bool FamilyOffers(std::int32_t family, bool FamilyTraits::*trait);
// The station's name `family` gives after its system id: the family's prefix and the id.
std::string NamedAfterSystemId(std::int32_t family, std::string_view systemId);

// Which internal ports need the mode and baud rate from the user before a pass-through.
enum class PassThroughSettingsAsked : std::uint8_t {
    Never,         // the device opens every port with its own settings
    AbovePortTwo,  // ports above 2
    ButPortTwo,    // every port but 2
};

// What differs between the models of one family, by device-type key.
struct ModelTraits {
    std::string_view DeviceType{};
    std::int32_t Family = kNoFamily;
    std::int32_t GsmModemPort = 4;  // the internal port of the GSM modem
    bool BndBands = false;          // the modem takes "#BND" for its bands and plain "+COPS="
    // The firmware comes as a binary image sent by Ymodem, not as hex text through the boot
    // loader.
    bool YmodemFirmware = false;
    // The upgrade keeps the configuration: it is neither deleted before nor written back
    // after the transfer.
    bool ShortFirmwarePath = false;
    bool ResetWithAcknowledgement = false;  // the configuration update's reset is acknowledged
    // A failed configuration write is followed by writing the configuration last read from or
    // written to the device.
    bool RewritesAfterFailedWrite = false;
    bool AnyVersionFromMajorTwo = false;  // a document of major 2 or more fits any mask of its type
    PassThroughSettingsAsked PassThroughAsks = PassThroughSettingsAsked::Never;
    // The pass-through takes the baud rate in bit/s (not the catalogue's id), and before
    // configuration version 1.8 no mode above 255.
    bool PassThroughRates = false;
    // The sensor probe opens the pass-through with mode and baud 0: the device's own settings.
    bool ProbeWithoutPortSettings = false;
    // The sensor drivers whose parameters are read from the device: by its menu, by commands.
    std::string_view SondeMenuDriver{};
    std::array<std::string_view, 2> SondeCommandDrivers{};
    std::string_view Sdi12Mode{};  // the serial terminal mode that is an SDI-12 bus; empty: none
    // Only the outer alarm limits, with a fixed hysteresis: no inner limits or their alarms.
    bool OuterLimitsOnly = false;
};

// Every model, in the order of the device-type keys' family table.
std::span<const ModelTraits> AllModelTraits();
// The row of `deviceType` (exact, case-sensitive); null for a key that names no model.
const ModelTraits* ModelTraitsOf(std::string_view deviceType);
// Whether the model `deviceType` has `trait`; false for an unknown key.
bool ModelOffers(std::string_view deviceType, bool ModelTraits::*trait);
// The internal port of the GSM modem of `deviceType`; an unknown key's is where most models
// have it.
std::int32_t GsmModemPortOf(std::string_view deviceType);
// The model whose firmware comes as a binary image; empty when none does.
std::string_view BinaryFirmwareModel();
// Whether the parameters of a sensor of `driverId` on `deviceType` are read by the device's
// menu, or by commands.
bool ReadsSondeByMenu(std::string_view deviceType, std::string_view driverId);
bool ReadsSondeByCommands(std::string_view deviceType, std::string_view driverId);

}  // namespace zel
