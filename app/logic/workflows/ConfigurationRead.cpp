#include "app/logic/workflows/ConfigurationRead.h"

#include <utility>

#include "model/ZelConfigXml.h"

namespace zel {

bool ConnectAndReadConfiguration(TZelConfigXml& document, const TZelProgramXml* catalogue,
                                 const ChosenLink& link, std::atomic<bool>& cancel,
                                 WorkflowListener& listener) {
    listener.Status("CONNECTING");
    // The read replaces every item of the document; nobody may keep the old ones.
    listener.ItemsReplacing();
    if (!document.Connect(link.Kind, link.Target, link.BaudRate, link.Number, &cancel))
        return false;
    listener.Status("READING");
    const bool read = document.ReadConfigurationFromDevice(catalogue);
    // A read starts clean: what it replaced was asked about when the configuration was left.
    listener.ConfigurationKept();
    return read;
}

ConfigurationRead::ConfigurationRead(TZelConfigXml& document, const TZelProgramXml* catalogue,
                                     ChosenLink link, const OperationToken& operation)
    : WorkflowCancel(operation),
      document_(document),
      catalogue_(catalogue),
      link_(std::move(link)) {}

bool ConfigurationRead::Run(WorkflowListener& listener) {
    const bool read = ConnectAndReadConfiguration(document_, catalogue_, link_, flag_, listener);
    document_.CloseInterface();
    return read;
}

std::string ConfigurationRead::Failure() const { return FailureOrCancel(document_.LastError); }

}  // namespace zel
