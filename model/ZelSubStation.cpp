#include "model/ZelSubStation.h"

#include "platform/Numbers.h"

TZelSubStation::TZelSubStation() : TZelXmlNode("substation") {}

TZelSubStation::~TZelSubStation() = default;

std::unique_ptr<TZelXmlNode> TZelSubStation::CreateNew() const {
    return std::make_unique<TZelSubStation>();
}

void TZelSubStation::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Protocol = zel::ReadInt(GetAttribute(element, "protocol"), 0);
    PortNbr = GetAttribute(element, "portnbr");
    if (PortNbr.empty()) PortNbr = GetAttribute(element, "phonenbr");
    LastDownload = GetAttribute(element, "lastdownload");
}

bool TZelSubStation::WriteAttributes(zel::XmlNode element) const {
    bool ok = TZelXmlNode::WriteAttributes(element);
    ok = SetAttribute(element, "protocol", std::to_string(Protocol)) && ok;
    ok = SetAttribute(element, "portnbr", PortNbr) && ok;
    ok = SetAttribute(element, "lastdownload", LastDownload) && ok;
    return ok;
}

TZelXmlNode* TZelSubStation::Validate(bool& Ok, std::string& Text, bool* Fixed,
                                      TZelXmlNode* /*Definitions*/, bool /*TrackUse*/) {
    Text = Name + "=" + PortNbr;
    Ok = true;
    if (Fixed) *Fixed = false;
    return nullptr;
}
