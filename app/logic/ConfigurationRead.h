#pragma once
// Reading a substation's configuration into the document: connect over the chosen link, read,
// close. The result is the document's own; on failure its LastError says why.

#include <atomic>

#include "app/logic/WorkflowListener.h"

class TZelConfigXml;

namespace zel {

class ConfigurationRead : public WorkflowCancel {
public:
    ConfigurationRead(TZelConfigXml& document, ChosenLink link, std::atomic<bool>& cancel);

    // Statuses "CONNECTING" and "READING"; true when the configuration was read. The link is
    // closed again either way.
    bool Run(WorkflowListener& listener);

private:
    TZelConfigXml& document_;
    ChosenLink link_;
};

}  // namespace zel
