/*
 * Reads an internal-input definition's pattern and counts the outputs it accepts: through the
 * scoped document index when one is open, else by visiting each accepted output.
 */
#include "model/ZelInternalInputDriver.h"

#include "model/ZelDocumentIndex.h"
#include "model/ZelReferences.h"
#include "platform/XmlHelpers.h"

void TZelInternalInputDriver::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Inputs = zel::GetAttribute(element, "inputs");
}

int TZelInternalInputDriver::CountAvailableInputs() const {
    if (zel::DocumentIndex* index = zel::ScopedDocumentIndex())
        return index->AcceptedOutputCount(Inputs);
    int count = 0;
    zel::ForEachAcceptedOutput(Inputs, [&](const std::string& /*reference*/) {
        ++count;
        // Returning true keeps the visit going so that every accepted output is counted.
        return true;
    });
    return count;
}
