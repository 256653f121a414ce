#pragma once
// One run of checks over a configuration document against a device mask and a catalogue (a
// whole-document validation, the rows of a page, the wizard of the configuration menu, a
// dialog's check of its item, the rate check of a device write). The pass names its document as
// the working document, keeps one index of it and one schedule of its data outputs' rates, in
// that order, and names the mask and the catalogue that every item checked meanwhile is checked
// against, however deep inside the check it is.

#include <functional>
#include <string>

#include "model/ActuatorSchedule.h"
#include "model/CheckContext.h"
#include "model/WorkingDocument.h"
#include "model/ZelDocumentIndex.h"

class TZelConfigXml;
class TZelDeviceMask;
class TZelProgramXml;

namespace zel {

class ValidationPass {
public:
    // `mask` and `catalogue` may be null: the checks then find them missing.
    ValidationPass(const TZelConfigXml& document, const TZelDeviceMask* mask,
                   const TZelProgramXml* catalogue);
    // The three of `context`.
    explicit ValidationPass(const CheckContext& context);
    ~ValidationPass();
    ValidationPass(const ValidationPass&) = delete;
    ValidationPass& operator=(const ValidationPass&) = delete;

    const TZelConfigXml& Document() const { return document_; }
    const TZelDeviceMask* Mask() const { return mask_; }
    const TZelProgramXml* Catalogue() const { return catalogue_; }
    // What of the catalogue is missing (MissingCatalogueList below), found once for the pass.
    const std::string& MissingCatalogue() const { return missing_; }

private:
    const TZelConfigXml& document_;
    // Opened in this order and closed in the reverse one: the index and the schedule look
    // their document up as the working one.
    WorkingDocumentScope working_;
    DocumentIndexScope index_;
    ActuatorScheduleScope schedule_;
    const TZelDeviceMask* mask_;
    const TZelProgramXml* catalogue_;
    std::string missing_;
    const ValidationPass* previous_;
};

// The device mask and the catalogue of the innermost pass on this thread; outside every pass,
// the model's fallback (model/Globals.h).
const TZelDeviceMask* WorkingDeviceMask();
const TZelProgramXml* WorkingCatalogue();

}  // namespace zel

// What every validation against definitions needs: the working catalogue with its device-type
// and protocol lists, and a working device mask. Returns the element name of the first thing
// missing ("zelprogrammer", "devicemask", "devicetypes", "protocols"), empty when all is there.
std::string MissingCatalogueList();
inline bool CatalogueReady() { return MissingCatalogueList().empty(); }

// Replaces the check above (tests that need no real catalogue); an empty function restores it.
using CatalogueCheck = std::function<std::string()>;
void SetCatalogueCheck(CatalogueCheck check);
CatalogueCheck GetCatalogueCheck();
