#pragma once
// The common ground of the family exchanges: the link of the family's class they work on (or
// none), the answers of a family that does not offer a service, the identification the
// text-command families share and the catalogue's device mask of a document, or the version
// error when there is none.

#include <optional>
#include <string>

#include "model/DeviceExchange.h"
#include "model/ZelConfigXml.h"

class TZelDeviceMask;
class TZelProgramXml;

namespace zel {

// `lastError` := the text of "FUNCTION_NOT_AVAILABLE_FOR_THIS_DEVICETYPE"; false.
bool NotForThisFamily(std::string& lastError);
// LastError := the text of `key`; false.
bool FailWithKey(TZelConfigXml& document, const char* key);

// The device type and version the link reports, through SetDeviceType; a type SetDeviceType
// does not know fails with "CONFIGURATION_NOT_COMPATIBLE", a link failure with its text.
bool IdentifyByReportedType(TZelConfigXml& document, TZelInterface& link);
// The catalogue's mask for the document's type and version, or null with the text of
// "DEVICE_CONFIGURATION_VERSION_ERROR" in LastError.
const TZelDeviceMask* MaskOrVersionError(const TZelProgramXml* catalogue, TZelConfigXml& document);

template <class Link>
class FamilyExchange : public DeviceExchange {
public:
    explicit FamilyExchange(Link* link) : link_(link) {}

    bool Uses(const TZelInterface* link) const final { return link_ != nullptr && link == link_; }
    void ApplyLayout(TZelConfigXml& /*document*/) const override {}
    std::string CheckWrite(const TZelConfigXml& /*document*/,
                           const TZelProgramXml* /*catalogue*/) const override {
        return {};
    }
    bool WriteSystemInfo(TZelConfigXml& /*document*/) const override { return true; }
    std::string UpgradeFirmware(TZelConfigXml& /*document*/, const std::string& fileName,
                                bool ymodem) const override {
        return link_->UpgradeFirmware(fileName, ymodem);
    }
    bool ReadActualValues(TZelConfigXml& document) const override {
        return NotForThisFamily(document.LastError);
    }
    bool GetSdCardFilling(TZelConfigXml& document, int& /*percent*/, int& /*size*/) const override {
        return NotForThisFamily(document.LastError);
    }
    bool DownloadData(TZelConfigXml& document, const std::string& /*fileName*/,
                      std::chrono::sys_seconds /*start*/, std::chrono::sys_seconds /*end*/,
                      int /*source*/, bool /*createCsv*/, bool /*fromBackup*/) const override {
        return NotForThisFamily(document.LastError);
    }
    std::optional<std::string> GsmTest(GsmTestKind /*test*/) const override { return std::nullopt; }

protected:
    // The transmission tests a GSM modem runs on its own (SMS, APN log-in, e-mail, FTP), for the
    // families whose link offers them; nothing for another kind.
    std::optional<std::string> TransmissionTest(GsmTestKind test) const {
        switch (test) {
            case GsmTestKind::Sms:
                return link_->TestSms();
            case GsmTestKind::ApnLogin:
                return link_->TestApnLogin();
            case GsmTestKind::Email:
                return link_->TestEmail();
            case GsmTestKind::Ftp:
                return link_->TestFtp();
            case GsmTestKind::Tcp:
            case GsmTestKind::Ntp:
                break;
        }
        return std::nullopt;
    }

    // The document's link, of this family's class; null for the exchange without a link. The
    // services run only on an exchange that works on the document's link.
    Link* link_;
};

}  // namespace zel
