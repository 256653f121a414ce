// The device-link side of the configuration document that the model cannot see: deleting and
// closing the link with the exchange made on it. A family exchange whose link needs it gives
// the link its configuration-image layout (Zel935xxExchange.cpp).

#include "link/ZelInterface.h"
#include "model/ZelConfigXml.h"

void TZelInterfaceDeleter::operator()(TZelInterface* link) const noexcept { delete link; }

void TZelConfigXml::CloseInterface() {
    if (!DeviceInterface) return;
    DeviceInterface->Close();
    LinkExchange.reset();
    DeviceInterface.reset();
}
