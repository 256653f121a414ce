#include "model/ZelSettings.h"

#include "platform/Numbers.h"

TZelSettings::TZelSettings() : TZelXmlNode("settings") {}

TZelSettings::~TZelSettings() = default;

std::unique_ptr<TZelXmlNode> TZelSettings::CreateNew() const {
    return std::make_unique<TZelSettings>();
}

void TZelSettings::ReadAttributes(const zel::XmlNode& element) {
    Language = GetAttribute(element, "language");
    ComPort = GetAttribute(element, "comport");
    Modem = GetAttribute(element, "modem");
    Protocol = zel::ReadInt(GetAttribute(element, "protocol"), 0);
    Zel093Path = GetAttribute(element, "zel093path");
    ZelEditorPath = GetAttribute(element, "zeleditorpath");
}

bool TZelSettings::WriteAttributes(zel::XmlNode element) const {
    bool ok = SetAttribute(element, "language", Language);
    ok = SetAttribute(element, "comport", ComPort) && ok;
    ok = SetAttribute(element, "modem", Modem) && ok;
    ok = SetAttribute(element, "protocol", std::to_string(Protocol)) && ok;
    ok = SetAttribute(element, "zel093path", Zel093Path) && ok;
    ok = SetAttribute(element, "zeleditorpath", ZelEditorPath) && ok;
    return ok;
}
