#include "model/Globals.h"

#include <utility>

#include "model/ZelProgramXml.h"

TZelSettingsXml* SettingsXml = nullptr;
TZelLanguageXml* LanguageXml = nullptr;
TZelProgramXml* ProgramXml = nullptr;
TZelConfigXml* ConfigXml = nullptr;
TZelDeviceMask* CurrentDeviceType = nullptr;
int BaudRate = 19200;

namespace {

CatalogueCheck& Check() {
    static CatalogueCheck check;
    return check;
}

// The catalogue's own lists that every validation relies on.
std::string MissingCatalogueContent() {
    if (!ProgramXml->DeviceTypes) return "devicetypes";
    if (!ProgramXml->Protocols) return "protocols";
    return {};
}

}  // namespace

std::string MissingCatalogueList() {
    if (const CatalogueCheck& check = Check()) return check();
    if (ProgramXml == nullptr) return "zelprogrammer";
    if (CurrentDeviceType == nullptr) return "devicemask";
    return MissingCatalogueContent();
}

void SetCatalogueCheck(CatalogueCheck check) { Check() = std::move(check); }

CatalogueCheck GetCatalogueCheck() { return Check(); }
