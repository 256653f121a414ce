#pragma once
// The process-wide objects the core reads. Their owner (the main window, or a test through
// GlobalsGuard) creates and destroys them; these are non-owning pointers.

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

namespace zel {

// The model's one fallback on the three globals above. An operation names the document, the
// device mask and the catalogue it works with (a zel::ValidationPass, a
// zel::WorkingDocumentScope, the parameters of ValidateAll and of the device side, the pass
// an editor opens for each check); an item built, read or checked outside every such operation
// (at start-up, by the file load) follows the window's current ones, as these return them.
const TZelConfigXml* FallbackDocument();
TZelDeviceMask* FallbackDeviceMask();
TZelProgramXml* FallbackCatalogue();

// `document` is being destroyed: the globals no longer name it.
void ForgetDocument(const TZelConfigXml& document);

}  // namespace zel
