#pragma once
// The configuration document whose rules the items follow. An item does not know the document
// it belongs to, yet its family rules (which attributes are written, which checks apply) and
// its look-ups (outputs, references, other actuators) are those of that document. A document
// operation (saving, validating, a device read or write) therefore names its document for the
// time it runs; outside any such operation the items follow the model's fallback
// (model/Globals.h): the window's current document, the one its editors work on.

class TZelConfigXml;

namespace zel {

// The document of the running operation, else the fallback; null when there is neither.
const TZelConfigXml* WorkingDocument();

// The device family of the working document; 0 when there is none.
int WorkingDeviceFamily();

// Makes `document` the working document until the scope ends (scopes nest).
class WorkingDocumentScope {
public:
    explicit WorkingDocumentScope(const TZelConfigXml& document);
    ~WorkingDocumentScope();
    WorkingDocumentScope(const WorkingDocumentScope&) = delete;
    WorkingDocumentScope& operator=(const WorkingDocumentScope&) = delete;

private:
    const TZelConfigXml* previous_;
};

}  // namespace zel
