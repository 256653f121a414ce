#include "model/ZelSensor.h"

#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelSensorInputs.h"
#include "platform/Numbers.h"

TZelSensor::TZelSensor() : TZelXmlNode("sensor") {}

TZelSensor::~TZelSensor() = default;

std::unique_ptr<TZelXmlNode> TZelSensor::CreateNew() const {
    return std::make_unique<TZelSensor>();
}

void TZelSensor::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    Parameters = zel::ReadChain<TZelParameters>(element);
    Inputs = zel::ReadChain<TZelSensorInputs>(element);
    Outputs = zel::ReadChain<TZelInternalOutputs>(element);
}

zel::XmlNode TZelSensor::Write(zel::XmlDocument& document, zel::XmlNode parent) const {
    zel::XmlNode element = TZelXmlNode::Write(document, parent);
    if (!element) return element;
    if (Parameters) WriteChain(Parameters.get(), document, element);
    if (Inputs) WriteChain(Inputs.get(), document, element);
    if (Outputs) WriteChain(Outputs.get(), document, element);
    return element;
}

void TZelSensor::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Driver = GetAttribute(element, "driver");
    NormalInterval =
        static_cast<float>(zel::ReadLeadingReal(GetAttribute(element, "normalinterval")));
    AlarmInterval =
        static_cast<float>(zel::ReadLeadingReal(GetAttribute(element, "alarminterval")));
}

bool TZelSensor::WriteAttributes(zel::XmlNode element) const {
    bool ok = TZelXmlNode::WriteAttributes(element);
    ok = SetAttribute(element, "driver", Driver) && ok;
    if (NormalInterval > 0)
        ok = SetAttribute(element, "normalinterval", zel::FormatFixed6(NormalInterval)) && ok;
    if (AlarmInterval > 0)
        ok = SetAttribute(element, "alarminterval", zel::FormatFixed6(AlarmInterval)) && ok;
    return ok;
}
