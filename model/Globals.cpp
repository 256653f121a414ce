/*
 * Holds the process-wide pointers, each null until its owner sets it, and hands them out as the
 * model's fallbacks.
 */
#include "model/Globals.h"

TZelSettingsXml* SettingsXml = nullptr;
TZelLanguageXml* LanguageXml = nullptr;
TZelProgramXml* ProgramXml = nullptr;
TZelConfigXml* ConfigXml = nullptr;
TZelDeviceMask* CurrentDeviceType = nullptr;
int BaudRate = 19200;

namespace zel {

const TZelConfigXml* FallbackDocument() { return ConfigXml; }

TZelDeviceMask* FallbackDeviceMask() { return CurrentDeviceType; }

TZelProgramXml* FallbackCatalogue() { return ProgramXml; }

void ForgetDocument(const TZelConfigXml& document) {
    // Cleared only when it names this very document; any other current document stays.
    if (ConfigXml == &document) ConfigXml = nullptr;
}

}  // namespace zel
