/*
 * Connects the document for a device page and, when the request asks, reads its configuration. The
 * page's Refusal is then applied to what was read. On success the link is left open for a shown
 * page; otherwise the link is closed and the outcome carries the error.
 */
#include "app/logic/workflows/DevicePageConnect.h"

#include <utility>

#include "model/ZelConfigXml.h"

namespace zel {

DevicePageConnect::DevicePageConnect(TZelConfigXml& document, const TZelProgramXml* catalogue,
                                     ChosenLink link, const OperationToken& operation)
    : WorkflowCancel(operation),
      document_(document),
      catalogue_(catalogue),
      link_(std::move(link)) {}

DevicePageLink DevicePageConnect::Run(const DevicePageRequest& request,
                                      WorkflowListener& listener) {
    DevicePageLink link;
    listener.Status("CONNECTING");
    const bool connected =
        document_.Connect(link_.Kind, link_.Target, link_.BaudRate, link_.Number, &flag_);
    // With no read asked for, Read mirrors the connect, so a connected link counts as read.
    link.Read = connected;
    if (connected && request.ReadConfiguration) {
        listener.Status("READING");
        // The read replaces every item of the document; no page may keep rows of the old ones.
        listener.ItemsReplacing();
        link.Read = document_.ReadConfigurationFromDevice(catalogue_);
        listener.ConfigurationKept();
    }
    // A link opens when connected and the read either succeeded or was not required. For example,
    // ReadRequired false with a failed read opens, with Read false.
    bool opened = connected && (link.Read || !request.ReadRequired);
    // Refusal is consulted only after a read that actually ran and succeeded.
    if (opened && link.Read && request.ReadConfiguration && request.Refusal) {
        // Said as the document's own failure, as a device's refusal would be.
        if (std::string refusal = request.Refusal(document_); !refusal.empty()) {
            document_.LastError = std::move(refusal);
            opened = false;
        }
    }
    // Error is also filled for an opened page whose read failed.
    if (!opened || !link.Read) {
        link.Cancelled = Cancelled();
        link.Error = FailureOrCancel(document_.LastError);
    }
    // Checked before opened, so a page the user left closes the link even if it opened. Otherwise
    // Ended stays Refused.
    if (listener.Abandoned()) {
        link.Ended = DevicePageOutcome::Result::Left;
    } else if (opened) {
        link.Ended = DevicePageOutcome::Result::Shown;
        // Returning here skips the close, so the link stays open for the page.
        return link;
    }
    document_.CloseInterface();
    return link;
}

}  // namespace zel
