#include "model/ZelActuator.h"

#include "model/ZelActuatorOutputs.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelParameters.h"
#include "platform/Numbers.h"

TZelActuator::TZelActuator() : TZelXmlNode("actuator") {}

TZelActuator::~TZelActuator() = default;

std::unique_ptr<TZelXmlNode> TZelActuator::CreateNew() const {
    return std::make_unique<TZelActuator>();
}

void TZelActuator::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    Parameters = zel::ReadChain<TZelParameters>(element);
    Inputs = zel::ReadChain<TZelInternalInputs>(element);
    Outputs = zel::ReadChain<TZelActuatorOutputs>(element);
}

zel::XmlNode TZelActuator::Write(zel::XmlDocument& document, zel::XmlNode parent) const {
    zel::XmlNode element = TZelXmlNode::Write(document, parent);
    if (!element) return element;
    if (Parameters) WriteChain(Parameters.get(), document, element);
    if (Inputs) WriteChain(Inputs.get(), document, element);
    if (Outputs) WriteChain(Outputs.get(), document, element);
    return element;
}

void TZelActuator::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Driver = GetAttribute(element, "driver");
    Type = GetAttribute(element, "type");
    NormalInterval =
        static_cast<float>(zel::ReadLeadingReal(GetAttribute(element, "normalinterval")));
    AlarmInterval =
        static_cast<float>(zel::ReadLeadingReal(GetAttribute(element, "alarminterval")));
}

bool TZelActuator::WriteAttributes(zel::XmlNode element) const {
    bool ok = TZelXmlNode::WriteAttributes(element);
    ok = SetAttribute(element, "driver", Driver) && ok;
    ok = SetAttribute(element, "type", Type) && ok;
    if (NormalInterval > 0)
        ok = SetAttribute(element, "normalinterval", zel::FormatFixed6(NormalInterval)) && ok;
    if (AlarmInterval > 0)
        ok = SetAttribute(element, "alarminterval", zel::FormatFixed6(AlarmInterval)) && ok;
    return ok;
}
