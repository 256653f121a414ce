// The device-link side of the configuration document that the model cannot see: deleting and
// closing the link. The family layers give an open link its configuration-image layout
// (ZelConfig935xx.cpp, ZelConfig070.cpp).

#include "link/ZelInterface.h"
#include "model/ZelConfigXml.h"

void TZelInterfaceDeleter::operator()(TZelInterface* link) const noexcept { delete link; }

void TZelConfigXml::CloseInterface() {
    if (!DeviceInterface) return;
    DeviceInterface->Close();
    DeviceInterface.reset();
}
