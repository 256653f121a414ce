/*
 * Passes nest per thread: each constructor records the innermost pass as its previous and takes
 * its place, and the destructor puts the previous one back, so passes must end in the reverse
 * order of their creation. The mask and catalogue look-ups and MissingCatalogueList read the
 * innermost pass, else the globals' fallback, and an installed catalogue check overrides all of
 * them.
 */
#include "model/ValidationPass.h"

#include <utility>

#include "model/Globals.h"
#include "model/ZelProgramXml.h"

namespace zel {

namespace {

// Per thread, like the scopes a pass opens.
thread_local const ValidationPass* innermostPass = nullptr;

CatalogueCheck& CatalogueCheckInForce() {
    // A function-local static, so it is shared by all threads, unlike innermostPass, and stays
    // empty until SetCatalogueCheck installs a check.
    static CatalogueCheck check;
    return check;
}

std::string MissingOf(const TZelProgramXml* catalogue, const TZelDeviceMask* mask) {
    // Checked in this order, so only the first missing thing is named; for example, a null
    // catalogue reports "zelprogrammer" even when the mask is null too.
    if (catalogue == nullptr) return "zelprogrammer";
    if (mask == nullptr) return "devicemask";
    if (!catalogue->DeviceTypes) return "devicetypes";
    if (!catalogue->Protocols) return "protocols";
    return {};
}

}  // namespace

ValidationPass::ValidationPass(const TZelConfigXml& document, const TZelDeviceMask* mask,
                               const TZelProgramXml* catalogue)
    : document_(document),
      working_(document),
      index_(document),
      schedule_(document),
      mask_(mask),
      catalogue_(catalogue),
      missing_(MissingOf(catalogue, mask)),
      previous_(innermostPass) {
    innermostPass = this;
}

ValidationPass::ValidationPass(const CheckContext& context)
    : ValidationPass(context.Document, context.Mask, context.Catalogue) {}

ValidationPass::~ValidationPass() { innermostPass = previous_; }

const TZelDeviceMask* WorkingDeviceMask() {
    return innermostPass != nullptr ? innermostPass->Mask() : FallbackDeviceMask();
}

const TZelProgramXml* WorkingCatalogue() {
    return innermostPass != nullptr ? innermostPass->Catalogue() : FallbackCatalogue();
}

}  // namespace zel

std::string MissingCatalogueList() {
    if (const CatalogueCheck& check = zel::CatalogueCheckInForce()) return check();
    if (zel::innermostPass != nullptr) return zel::innermostPass->MissingCatalogue();
    return zel::MissingOf(zel::FallbackCatalogue(), zel::FallbackDeviceMask());
}

void SetCatalogueCheck(CatalogueCheck check) { zel::CatalogueCheckInForce() = std::move(check); }

CatalogueCheck GetCatalogueCheck() { return zel::CatalogueCheckInForce(); }
