// The device-link side of the configuration document that the model cannot see: deleting and
// closing the link, and giving an open link its configuration-image layout.

#include "link/ZelInterface.h"
#include "model/ZelConfigXml.h"

void TZelInterfaceDeleter::operator()(TZelInterface* link) const noexcept { delete link; }

void TZelConfigXml::CloseInterface() {
    if (!DeviceInterface) return;
    DeviceInterface->Close();
    DeviceInterface.reset();
}

// The family layers set the image layouts in their link classes.
void TZelConfigXml::ApplyLayout935xx() {}
void TZelConfigXml::ApplyLayout070() {}
