// Opening the document's link to a substation: the family's link class and exchange, the link kind,
// and the log-in some devices ask for on TCP and modem links. The text-command families wait for
// their device's prompt inside the link's open.

#include <memory>
#include <utility>

#include "exchange/DeviceExchanges.h"
#include "exchange/DeviceSideHooks.h"
#include "link/LoginDialogue.h"
#include "link/ZelInterface.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

bool TZelConfigXml::Connect(int linkKind, const std::string& port, int baudRate,
                            const std::string& number, std::atomic<bool>* abortFlag) {
    // A connect would pull the link from under the exchange that runs.
    const ExchangeClaim exchange(*this);
    if (!exchange) return false;
    // The cancel flag is left as it is: it belongs to the operation that connects, which
    // lowered it as it started; a Cancel pressed since then stands.
    // What a read of an earlier connection saw goes with its link and exchange.
    CloseInterface();

    zel::FamilyLink created =
        zel::CreateFamilyLink(DeviceFamily, port, abortFlag, zel::DeviceLog());
    if (!created.Link) {
        LastError = "Unknown device";
        return false;
    }
    if (const auto& prepare = zel::GetDeviceSideHooks().PrepareLink) prepare(*created.Link);
    DeviceInterface.reset(created.Link.release());
    LinkExchange = std::move(created.Exchange);

    if (linkKind == TZelInterface::kLinkSerial) {
        LastError = DeviceInterface->OpenComPort(baudRate);
    } else if (linkKind == TZelInterface::kLinkTcp) {
        LastError = DeviceInterface->OpenIp(zel::ReadInt(number));
    } else {
        LastError = DeviceInterface->OpenModem(number);
    }
    if (LastError.empty() && zel::NeedsLoginDialogue(DeviceFamily, linkKind))
        LastError = zel::RunLoginDialogue(*DeviceInterface, zel::DevicePrompts());
    if (!LastError.empty()) {
        CloseInterface();
        return false;
    }
    return true;
}
