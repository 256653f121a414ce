#pragma once
// What a check runs with: the configuration document, the device mask its items are checked
// against and the catalogue. The window hands one to an item dialog, the dialog to its editor,
// the editor to the dialogs it opens; each check opens its zel::ValidationPass on it. A view
// that owns nothing: the three outlive it.
//
//     zel::CheckContext context{document, mask, catalogue};
//     RunCheck(zel::ValidationPass(context), item, definitions);

class TZelConfigXml;
class TZelDeviceMask;
class TZelProgramXml;

namespace zel {

struct CheckContext {
    const TZelConfigXml& Document;
    // Either may be null: the checks then find it missing.
    const TZelDeviceMask* Mask = nullptr;
    const TZelProgramXml* Catalogue = nullptr;
};

// The same for an editor that also changes the document (an alarm made, a tag's log membership,
// an averaging calculation's inputs); it serves as a CheckContext wherever one is asked for.
struct EditContext {
    TZelConfigXml& Document;
    const TZelDeviceMask* Mask = nullptr;
    const TZelProgramXml* Catalogue = nullptr;

    operator CheckContext() const { return {Document, Mask, Catalogue}; }
};

}  // namespace zel
