#pragma once
// One device family's side of the configuration document's exchanges with a substation: the
// configuration, the actual values, the logged data and the services that depend on the
// family. Each family has one implementation (exchange/); it is made on the document's link of
// its family's class, or on none, and works on that link without owning it. The document
// keeps the link and the exchange made on it side by side (Connect, CloseInterface).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class TZelConfigXml;
class TZelInterface;
class TZelProgramXml;

namespace zel {

// The device's own test transmissions.
enum class GsmTestKind { Sms, ApnLogin, Email, Ftp, Tcp, Ntp };

class DeviceExchange {
public:
    virtual ~DeviceExchange() = default;

    // The DeviceFamily number this exchange serves.
    virtual std::int32_t Family() const = 0;
    // Whether this exchange works on `link` (never on a null link).
    virtual bool Uses(const TZelInterface* link) const = 0;

    // Gives the link the configuration-image layout of the document's type and version.
    virtual void ApplyLayout(TZelConfigXml& document) const = 0;
    // The configuration's exchanges work against `catalogue` (null when none is loaded): its
    // device mask of the document's type and version and its baud rates.
    // Reads the device's configuration into the emptied document; snapshot 3 on success.
    virtual bool ReadConfiguration(TZelConfigXml& document,
                                   const TZelProgramXml* catalogue) const = 0;
    // Writes the document to the device, which reported `type`, `major`, `minor`; the family's
    // type and version check has passed. Snapshot 3 on success.
    virtual bool WriteConfiguration(TZelConfigXml& document, const TZelProgramXml* catalogue,
                                    const std::string& type, int major, int minor) const = 0;
    // The family's write refusals that need no device, judged from the document alone: empty
    // when none applies, else the failure text. Only the family 2 write has such refusals
    // today (the write checks them again); the other families refuse in the write itself,
    // after connecting.
    virtual std::string CheckWrite(const TZelConfigXml& document,
                                   const TZelProgramXml* catalogue) const = 0;
    // Writes the family's system-information block; true for a family without one.
    virtual bool WriteSystemInfo(TZelConfigXml& document) const = 0;
    // The firmware upgrade; a "ZEL93III" (`ymodem`) takes the file by Ymodem. The link's text.
    virtual std::string UpgradeFirmware(TZelConfigXml& document, const std::string& fileName,
                                        bool ymodem) const = 0;

    // The services below leave LastError as the result rule says; a family without the
    // service answers with "FUNCTION_NOT_AVAILABLE_FOR_THIS_DEVICETYPE".
    virtual bool ReadActualValues(TZelConfigXml& document) const = 0;
    virtual bool GetSdCardFilling(TZelConfigXml& document, int& percent, int& size) const = 0;
    // `source` is the record kind (families 1 and 4) or the bank (family 2).
    virtual bool DownloadData(TZelConfigXml& document, const std::string& fileName,
                              std::chrono::sys_seconds start, std::chrono::sys_seconds end,
                              int source, bool createCsv, bool fromBackup) const = 0;
    // The link's text of the test; none when the family's link has no such test.
    virtual std::optional<std::string> GsmTest(GsmTestKind test) const = 0;
};

}  // namespace zel
