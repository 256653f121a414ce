#include "model/WorkingDocument.h"

#include "model/FamilyTraits.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"

namespace zel {

namespace {

// Per thread: an operation on one thread never lends its document to another.
thread_local const TZelConfigXml* scoped = nullptr;

}  // namespace

const TZelConfigXml* WorkingDocument() { return scoped != nullptr ? scoped : FallbackDocument(); }

int WorkingDeviceFamily() {
    const TZelConfigXml* document = WorkingDocument();
    return document != nullptr ? document->DeviceFamily : kNoFamily;
}

WorkingDocumentScope::WorkingDocumentScope(const TZelConfigXml& document) : previous_(scoped) {
    scoped = &document;
}

WorkingDocumentScope::~WorkingDocumentScope() { scoped = previous_; }

}  // namespace zel
