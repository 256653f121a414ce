#include "app/logic/ConfigurationRead.h"

#include <utility>

#include "model/ZelConfigXml.h"

namespace zel {

ConfigurationRead::ConfigurationRead(TZelConfigXml& document, ChosenLink link,
                                     std::atomic<bool>& cancel)
    : WorkflowCancel(cancel), document_(document), link_(std::move(link)) {}

bool ConfigurationRead::Run(WorkflowListener& listener) {
    listener.Status("CONNECTING");
    // The read replaces every item of the document; nobody may keep the old ones.
    listener.ItemsReplacing();
    bool read = document_.Connect(link_.Kind, link_.Target, link_.BaudRate, link_.Number, &flag_);
    if (read) {
        listener.Status("READING");
        read = document_.ReadConfigurationFromDevice();
        // A read starts clean: what it replaced was asked about when the configuration was
        // left.
        listener.ConfigurationKept();
    }
    document_.CloseInterface();
    return read;
}

}  // namespace zel
