// The family 4 image layout in the document's open link.

#include "exchange/ZelConfig070.h"

#include "link/Zel070Interface.h"
#include "model/ZelConfigXml.h"

void TZelConfigXml::ApplyLayout070() {
    auto* link = dynamic_cast<TZel070Interface*>(DeviceInterface.get());
    if (link == nullptr) return;
    const zel::ImageLayout070& layout = zel::kStandardLayout070;
    link->SystemOffset = layout.SystemOffset;
    link->ItemOffset = layout.ItemOffset;
    link->AttributeOffset = layout.AttributeOffset;
    link->OutputOffset = layout.OutputOffset;
    link->ImageSize = layout.ImageSize;
}

namespace zel {

ImageLayout070 LayoutOfLink070(const TZel070Interface& link) {
    return {link.SystemOffset, link.ItemOffset, link.AttributeOffset, link.OutputOffset,
            link.ImageSize};
}

}  // namespace zel
