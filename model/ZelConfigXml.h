#pragma once
// The configuration of one substation: root "zelconfig" with the device type and version and
// six lists of items. The same object owns the device link of an exchange; its device-side
// operations live in exchange/.
//
// Files and snapshots are parsed into a scratch copy and taken over only when the whole load
// succeeded: a failed load leaves the document exactly as it was.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/DeviceExchange.h"
#include "model/ZelXmlNode.h"

class TZelInterface;
class TZelParameters;
class TZelHardware;
class TZelSensors;
class TZelCalculations;
class TZelActuators;
class TZelAlarms;
class TZelDeviceMask;
class TZelProgramXml;

namespace zel {

// A device as its system information names it: type, version and serial number.
struct DeviceIdentity {
    std::string DeviceType;
    int Major = 0;
    int Minor = 0;
    std::uint32_t SerialNumber = 0;
    bool operator==(const DeviceIdentity&) const = default;
};

}  // namespace zel

// Deletes a device link; defined with the device side, where the link class is complete.
struct TZelInterfaceDeleter {
    void operator()(TZelInterface* link) const noexcept;
};

class TZelConfigXml : public TZelXmlNode {
public:
    static constexpr int SnapshotCount = 5;

    explicit TZelConfigXml(std::string tag = "zelconfig");
    // Closes the link and removes the snapshot and data files.
    ~TZelConfigXml() override;

    std::string DeviceType;         // "devicetype": device-type key, e.g. "ZEL520"
    std::int32_t DeviceFamily = 0;  // a family number of model/FamilyTraits.h, set by
                                    // SetDeviceType; zel::kNoFamily until then
    std::int32_t Major = 0;         // "major"
    std::int32_t Minor = 0;         // "minor"
    std::string LastError;          // text of the last failed operation
    // Snapshot files 0 to 4 (".xml") and the working file of a logged-data download (".txt"),
    // all in the private temporary folder; none exists until it is written.
    std::array<std::string, SnapshotCount> TempFileNames;
    std::string DataFileName;
    // The six lists; each a chain of list objects (normally one), or null.
    std::unique_ptr<TZelParameters> Parameters;
    std::unique_ptr<TZelHardware> Hardware;
    std::unique_ptr<TZelSensors> Sensors;
    std::unique_ptr<TZelCalculations> Calculations;
    std::unique_ptr<TZelActuators> Actuators;
    std::unique_ptr<TZelAlarms> Alarms;
    // Text-size limits of the device family, terminating zero included; 0 until set.
    std::int32_t SystemIdSize = 0;
    std::int32_t SystemNameSize = 0;
    std::int32_t TagNameSize = 0;
    std::int32_t CodeSize = 0;
    std::int32_t UnitSize = 0;
    // The open device link; null when none is open.
    std::unique_ptr<TZelInterface, TZelInterfaceDeleter> DeviceInterface;
    // The exchange of the link's family, made on DeviceInterface with it (Connect, or
    // zel::AttachLink); null for a link of no family. Set and cleared with the link.
    std::unique_ptr<zel::DeviceExchange> LinkExchange;

    // Replaces the lists and root attributes with those of the root element.
    void Read(const zel::XmlNode& element) override;
    zel::XmlNode Write(zel::XmlDocument& document, zel::XmlNode parent) const override;
    void ReadAttributes(const zel::XmlNode& element) override;
    bool WriteAttributes(zel::XmlNode element) const override;

    // False with LastError set on failure; the document is then unchanged. A file loaded
    // ends what Snapshot3Device says.
    bool LoadFromFile(const std::string& path);
    bool SaveToFile(const std::string& path);
    // Index 1 to 4 selects that snapshot; any other index selects snapshot 0. Saving snapshot 3
    // ends what Snapshot3Device says (the device side sets it again after its own save);
    // loading a snapshot leaves it, as no snapshot load changes snapshot 3.
    // A snapshot that could not be saved is not loaded: its load fails with the save's reason
    // (without a private temporary folder, the folder's), until a save succeeds.
    bool LoadFromTempFile(int index);
    bool SaveToTempFile(int index);
    const std::string& TempFileName(int index) const;
    // After a device read or write: the configuration as the device now holds it becomes
    // snapshot 3. One that cannot be kept fails neither the read nor the write (LastError is
    // left empty); the undo of it says why. True when kept.
    bool KeepDeviceSnapshot();

    // Validates the lists against `mask`, the device mask of `catalogue` the document is
    // checked against, as one zel::ValidationPass; the text of the last list validated (the
    // first failure wins). All lists null: valid with an empty text. A missing mask or
    // catalogue fails at the first list there is.
    std::string ValidateAll(bool& Ok, TZelDeviceMask* mask, TZelProgramXml* catalogue);

    // Whether a device mask (or device-type entry) with these values applies to this document.
    // Changes nothing.
    bool MatchesDeviceMask(const std::string& type, int major, int minor, int minormax) const;
    // Stores type and version; then, for a known key, sets DeviceFamily and the family's
    // text-size limits (zel::FamilyTraits), gives an open link of the family its
    // configuration-image layout (through LinkExchange) and returns true. An unknown key keeps
    // family and limits: false.
    bool SetDeviceType(const std::string& type, int major, int minor);
    // Closes and destroys the device link; nothing when none is open.
    void CloseInterface();

    // --- Device side of every family (exchange/ZelConfigConnect.cpp, ZelConfigDevice.cpp). ---
    // Closes any link, creates the link of DeviceFamily on `port` and opens it: link kind 0
    // serial at `baudRate`, 2 TCP to port `number`, else a modem call to `number`; on TCP and
    // modem links families 1 and 4 then run the device's log-in. False with LastError set and
    // no link on failure. The link's waits end when `abortFlag` rises; the caller lowers it
    // when its operation starts (Connect leaves it as it is).
    bool Connect(int linkKind, const std::string& port, int baudRate, const std::string& number,
                 std::atomic<bool>* abortFlag);
    // The configuration's exchanges below work against `catalogue` (null when none is loaded):
    // the device mask of the document's type and version there, and its baud rates.
    // Empties the document and reads the device's configuration into it (snapshot 3 on success).
    bool ReadConfigurationFromDevice(const TZelProgramXml* catalogue);
    // Checks the device's type and version (asking before taking over a newer one) and writes
    // the document to it (snapshot 3 on success).
    bool WriteConfigurationToDevice(const TZelProgramXml* catalogue);
    // The system-information block of a family that has one (the device is asked first):
    // false without an open link; true for a family without such a block.
    bool WriteSystemInfo();
    // The family's write refusals that need no device, judged from the document alone (no
    // link needed, so it runs before connecting): false with LastError the refusal. Only the
    // family 2 write has such refusals today; the other families refuse in the write itself,
    // after connecting. True for a document of no family (the connect refuses it).
    bool CheckWriteToDevice(const TZelProgramXml* catalogue);
    // Set by whoever runs a write, for its length: asked when the write is about to send its
    // first command or transfer that changes the device (a setting, the password change, the
    // configuration or system-information image). True lets it go on (the owner may lock its
    // Cancel then, and must keep answering true); false stops the write there, the device as
    // it was. Empty: the write goes on.
    std::function<bool()> BeforeDeviceChange;
    // What each family's write calls at that moment; it may be called again later in the same
    // write. False with LastError the text of "WRITE_CANCELLED".
    bool DeviceChangeStarts();
    // Whether the document may take over a device's newer version; changes nothing.
    bool UpgradeConfiguration(int major, int minor);
    // The device whose configuration snapshot 3 holds: read from it, or last written to it,
    // in this run of the program. None when snapshot 3 came from a file or from no device. The
    // ZEL520 restore after a failed write sends snapshot 3 back only to that very device.
    std::optional<zel::DeviceIdentity> Snapshot3Device;

    // --- Device services (exchange/ZelConfigServices.cpp). Each checks the open link, picks
    // the family or the device type where the service depends on it, and makes one call.
    // Without a link each returns false with LastError the text of "NO_DEVICE_LINK" (the
    // terminal and the counters, polled without a message, return false, 0 and -1 and change
    // nothing); otherwise the link's text becomes LastError and the result is true when it is
    // empty. A family the service is not for gives false with the text of
    // "FUNCTION_NOT_AVAILABLE_FOR_THIS_DEVICETYPE": every failure says what failed. Only one
    // device exchange runs at a time: a call that arrives while one runs (through the event
    // pump of its waits) returns its failure result at once, touching neither link nor
    // LastError. ---
    // Upgrades the firmware; a "ZEL93III" takes the file by Ymodem. A family 4 device's clock
    // is set in the zone its configuration image holds (UTC when that cannot be read), the
    // document untouched. A failure's text says what failed and the device's state.
    bool UpgradeFirmware(const std::string& fileName);
    bool OpenInternalCom(int port, int setting1, int setting2);
    bool CloseInternalCom();
    bool DeleteSysConfig();
    // The GSM modem: on internal port 2 for "ZEL93III", "ZEL70" and "ZEL62", else port 4;
    // "ZEL70" and "ZEL62" speak the "#BND" dialect. The outputs start as 0, 7, empty and -1
    // (signal, bit-error class, operator, band), also when nothing else happens.
    bool GetGsmInfo(int& signal, int& bitErrorRate, std::string& provider, bool& automatic,
                    int& band);
    bool GetProviders(std::vector<std::string>& names, std::vector<std::string>& codes);
    bool SetProvider(const std::string& provider);
    bool GetFrequencyBands(std::string& bands);
    bool SetFrequencyBand(const std::string& band);
    // The device's own test transmissions: families 1 and 4; TCP and NTP family 4 only.
    bool GsmTestSms();
    bool GsmTestApnLogin();
    bool GsmTestEmail();
    bool GsmTestFtp();
    bool GsmTestTcp();
    bool GsmTestNtp();
    bool GetGpsInfo(int port, double& latitude, double& longitude, int& satellites);
    // The terminal: raw bytes, never waiting for the device. A write keeps what has already
    // arrived. While an exchange runs neither sends nor takes anything.
    bool TerminalWrite(const std::uint8_t* buffer, int length);
    int TerminalRead(std::uint8_t* buffer, int capacity);
    // Progress of the running transfer, also while an exchange runs; -1 without a link.
    int GetBytesTransferred() const;
    int GetBytesTotal() const;
    // How full the device's card is: percent and used kilobytes (families 1 and 4).
    bool GetSdCardFilling(int& percent, int& size);
    // The current values, status and log identifiers into the outputs of the document's
    // sensors (and, family 1, calculations) (families 1, 2 and 4).
    bool ReadActualValues();
    // The logged data dated from `start` to `end` into `fileName`, by the family's download
    // (families 1, 2 and 4). The times are the device's wall-clock times; `source` is the
    // record kind (families 1 and 4) or the bank (family 2); family 1 alone reads the backup.
    bool DownloadData(const std::string& fileName, std::chrono::sys_seconds start,
                      std::chrono::sys_seconds end, int source, bool createCsv, bool fromBackup);
    // Whether a device exchange is running on this document.
    bool ExchangeRunning() const { return exchangeRunning_; }

private:
    // Runs `call` on the link as the document's one device exchange; false without a link
    // or while another exchange runs, else the call's result.
    bool RunExchange(const std::function<bool(TZelInterface&)>& call);
    // Runs `call` with the exchange of the document's family on its link as the document's
    // one device exchange; without such an exchange the service is not for this family.
    bool RunFamilyExchange(const std::function<bool(const zel::DeviceExchange&)>& call);
    // A test transmission of the family's link; a family whose link has none is not served.
    bool GsmTest(zel::GsmTestKind test);
    // Gives the open link the layout of the document's type, when the link is of the
    // document's family.
    void ApplyLinkLayout();
    // Checks the type and version the device reported against the document before a write,
    // asking before taking over a newer version; false with LastError set when refused.
    bool AcceptReportedType(const std::string& type, int major, int minor);
    // Whether a device mask of `catalogue`, in catalogue order, accepts these values.
    static bool CatalogueAccepts(const TZelProgramXml& catalogue, const std::string& type,
                                 int major, int minor);
    // Whether a device mask of `catalogue` is for this device type, in any version.
    static bool CatalogueKnows(const TZelProgramXml& catalogue, const std::string& type);
    // Moves every list and root attribute of `other` into this document.
    void TakeContent(TZelConfigXml& other);
    // LastError := the file cannot be this document's kind; false.
    bool InvalidFile(const std::string& path);
    // Destroys the six lists, in document order.
    void ClearLists();
    // A document that only holds content: no snapshot names, nothing to remove.
    struct ScratchTag {};
    TZelConfigXml(ScratchTag, std::string tag);
    bool ownsFiles_ = true;
    bool exchangeRunning_ = false;
    // Why each snapshot could not be saved the last time; empty when it was.
    std::array<std::string, SnapshotCount> snapshotFailures_;

    // Marks one device exchange for its scope; false when another one already runs.
    class ExchangeClaim {
    public:
        explicit ExchangeClaim(TZelConfigXml& document)
            : document_(document), claimed_(!document.exchangeRunning_) {
            document_.exchangeRunning_ = true;
        }
        ~ExchangeClaim() {
            if (claimed_) document_.exchangeRunning_ = false;
        }
        ExchangeClaim(const ExchangeClaim&) = delete;
        ExchangeClaim& operator=(const ExchangeClaim&) = delete;
        explicit operator bool() const { return claimed_; }

    private:
        TZelConfigXml& document_;
        bool claimed_;
    };
};

namespace zel {

// The rule of MatchesDeviceMask on explicit document values: the type must be equal
// (case-sensitive); "ZEL70" and "ZEL62" documents of major 2 or more match any mask of their
// type; otherwise the major must be equal and the minor in [minor, minormax].
bool DeviceMaskAccepts(const std::string& documentType, int documentMajor, int documentMinor,
                       const std::string& type, int major, int minor, int minormax);

// The family of a device-type key (1 to 4), 0 for an unknown key.
int DeviceFamilyOf(const std::string& deviceType);

}  // namespace zel
