/*
 * Reads and writes one substation's attributes through a table of id, node name, protocol, address
 * and last download. Reading falls back to the older "phonenbr" attribute when "portnbr" is empty.
 * Validate only builds the list line: it needs no definitions and returns no node.
 */
#include "model/ZelSubStation.h"

#include "model/ZelAttributeTable.h"

namespace {

const zel::ItemAttribute<TZelSubStation> kSubStationAttributes[] = {
    {"id", &TZelSubStation::Id},
    {"name", zel::NodeName{}},
    {"protocol", &TZelSubStation::Protocol},
    {"portnbr", &TZelSubStation::PortNbr},
    {"lastdownload", &TZelSubStation::LastDownload},
};

}  // namespace

TZelSubStation::TZelSubStation() : TZelXmlNode("substation") {}

TZelSubStation::~TZelSubStation() = default;

std::unique_ptr<TZelXmlNode> TZelSubStation::CreateNew() const {
    return std::make_unique<TZelSubStation>();
}

void TZelSubStation::ReadAttributes(const zel::XmlNode& element) {
    zel::ReadAttributeTable(kSubStationAttributes, *this, element);
    // The address under the name older files give it; never written.
    if (PortNbr.empty()) PortNbr = GetAttribute(element, "phonenbr");
}

bool TZelSubStation::WriteAttributes(zel::XmlNode element) const {
    return zel::WriteAttributeTable(kSubStationAttributes, *this, element);
}

TZelXmlNode* TZelSubStation::Validate(bool& Ok, std::string& Text, bool* Fixed,
                                      TZelXmlNode* /*Definitions*/, bool /*TrackUse*/) {
    // Text is replaced, not appended to; for example, name "North" with address "1234" gives
    // "North=1234".
    Text = Name + "=" + PortNbr;
    Ok = true;
    if (Fixed) *Fixed = false;
    // There is no definition to return for a substation.
    return nullptr;
}
