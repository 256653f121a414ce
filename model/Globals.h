#pragma once
// The process-wide objects the core reads. Their owner (the main window, or a test through
// GlobalsGuard) creates and destroys them; these are non-owning pointers.

#include <functional>
#include <string>

class TZelSettingsXml;
class TZelLanguageXml;
class TZelProgramXml;
class TZelConfigXml;
class TZelDeviceMask;

extern TZelSettingsXml* SettingsXml;  // settings document
extern TZelLanguageXml* LanguageXml;  // language texts
extern TZelProgramXml* ProgramXml;    // program-definition catalogue; null while none is loaded
extern TZelConfigXml* ConfigXml;      // the current configuration document
extern TZelDeviceMask* CurrentDeviceType;  // the current device mask inside ProgramXml, or null
extern int BaudRate;                       // rate of the direct serial link, 19200 by default

// What every validation against definitions needs: the catalogue loaded with its device-type
// and protocol lists, and a current device mask. Returns the element name of the first thing
// missing ("zelprogrammer", "devicemask", "devicetypes", "protocols"), empty when all is there.
std::string MissingCatalogueList();
inline bool CatalogueReady() { return MissingCatalogueList().empty(); }

// Replaces the check above (tests that need no real catalogue); an empty function restores it.
using CatalogueCheck = std::function<std::string()>;
void SetCatalogueCheck(CatalogueCheck check);
CatalogueCheck GetCatalogueCheck();
