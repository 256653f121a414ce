#pragma once
// Reading a substation's configuration into the document: connect over the chosen link, read,
// close. The result is the document's own; on failure its LastError says why.

#include <atomic>

#include "app/logic/workflows/WorkflowListener.h"

class TZelConfigXml;
class TZelProgramXml;

namespace zel {

// Connects `document` over `link` and reads its configuration against `catalogue`: statuses
// "CONNECTING" and "READING", the items reported replaced first and the configuration kept
// once the read returned. The link stays open, also after a failure; LastError says why.
bool ConnectAndReadConfiguration(TZelConfigXml& document, const TZelProgramXml* catalogue,
                                 const ChosenLink& link, std::atomic<bool>& cancel,
                                 WorkflowListener& listener);

class ConfigurationRead : public WorkflowCancel {
public:
    // The configuration is read against `catalogue`.
    ConfigurationRead(TZelConfigXml& document, const TZelProgramXml* catalogue, ChosenLink link,
                      const OperationToken& operation);

    // Statuses "CONNECTING" and "READING"; true when the configuration was read. The link is
    // closed again either way.
    bool Run(WorkflowListener& listener);
    // Why the last Run failed: the document's text, or the cancel's when Cancel was pressed
    // during it.
    std::string Failure() const;

private:
    TZelConfigXml& document_;
    const TZelProgramXml* catalogue_;
    ChosenLink link_;
};

}  // namespace zel
