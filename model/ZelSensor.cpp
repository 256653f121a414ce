#include "model/ZelSensor.h"

#include "model/ZelInternalOutputs.h"
#include "model/ZelSensorInputs.h"

TZelSensor::TZelSensor() : TZelDriverItem("sensor") {}

TZelSensor::~TZelSensor() = default;

std::unique_ptr<TZelXmlNode> TZelSensor::CreateNew() const {
    return std::make_unique<TZelSensor>();
}

bool TZelSensor::WriteAttributes(zel::XmlNode element) const {
    return WriteItemAttributes(element, {});
}
