#include "model/ZelAlarm.h"

#include "model/ZelCatalogueAttributes.h"
#include "model/ZelInternalInputs.h"
#include "platform/Numbers.h"

TZelAlarm::TZelAlarm() : TZelXmlNode("alarm") {}

TZelAlarm::~TZelAlarm() = default;

std::unique_ptr<TZelXmlNode> TZelAlarm::CreateNew() const { return std::make_unique<TZelAlarm>(); }

void TZelAlarm::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    Inputs = zel::ReadChain<TZelInternalInputs>(element);
}

zel::XmlNode TZelAlarm::Write(zel::XmlDocument& document, zel::XmlNode parent) const {
    zel::XmlNode element = TZelXmlNode::Write(document, parent);
    if (element && Inputs) WriteChain(Inputs.get(), document, element);
    return element;
}

void TZelAlarm::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Driver = GetAttribute(element, "driver");
    LowLowLimit = zel::ReadFloatAttribute(element, "lowlowlimit");
    LowLimit = zel::ReadFloatAttribute(element, "lowlimit");
    HighLimit = zel::ReadFloatAttribute(element, "highlimit");
    HighHighLimit = zel::ReadFloatAttribute(element, "highhighlimit");
    Hysteresis = zel::ReadFloatAttribute(element, "hysteresis");
    AlarmDelay = zel::ReadInt(GetAttribute(element, "alarmdelay"), 0);
    AlarmModes = zel::ReadInt(GetAttribute(element, "alarmmodes"), 0);
}

bool TZelAlarm::WriteAttributes(zel::XmlNode element) const {
    bool ok = TZelXmlNode::WriteAttributes(element);
    ok = SetAttribute(element, "driver", Driver) && ok;
    ok = SetAttribute(element, "lowlowlimit", zel::FormatFixed6(LowLowLimit)) && ok;
    ok = SetAttribute(element, "lowlimit", zel::FormatFixed6(LowLimit)) && ok;
    ok = SetAttribute(element, "highlimit", zel::FormatFixed6(HighLimit)) && ok;
    ok = SetAttribute(element, "highhighlimit", zel::FormatFixed6(HighHighLimit)) && ok;
    if (Hysteresis > 0)
        ok = SetAttribute(element, "hysteresis", zel::FormatFixed6(Hysteresis)) && ok;
    if (AlarmDelay > 0) ok = SetAttribute(element, "alarmdelay", std::to_string(AlarmDelay)) && ok;
    ok = SetAttribute(element, "alarmmodes", std::to_string(AlarmModes)) && ok;
    return ok;
}
