#include "model/Globals.h"

#include <utility>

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

// The catalogue's own lists. The catalogue class checks its DeviceTypes and Protocols
// fields here once it exists; until then a loaded catalogue counts as complete.
std::string MissingCatalogueContent() { return {}; }

}  // namespace

std::string MissingCatalogueList() {
    if (const CatalogueCheck& check = Check()) return check();
    if (ProgramXml == nullptr) return "zelprogrammer";
    if (CurrentDeviceType == nullptr) return "devicemask";
    return MissingCatalogueContent();
}

void SetCatalogueCheck(CatalogueCheck check) { Check() = std::move(check); }

CatalogueCheck GetCatalogueCheck() { return Check(); }
