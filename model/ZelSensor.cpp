/*
 * Builds sensors and reads and writes their attributes, both of which go through the one
 * kSensorAttributes table.
 */
#include "model/ZelSensor.h"

#include "model/ZelAttributeTable.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensorInputs.h"

namespace {

// Reading and writing share this table, so an entry added here is both read and written; "name"
// maps to the node's name rather than to a member of the sensor.
const zel::ItemAttribute<TZelSensor> kSensorAttributes[] = {
    {"id", &TZelSensor::Id},
    {"name", zel::NodeName{}},
    {"driver", &TZelSensor::Driver},
    {"normalinterval", &TZelSensor::NormalInterval, zel::Written::AboveZero},
    {"alarminterval", &TZelSensor::AlarmInterval, zel::Written::AboveZero},
};

}  // namespace

TZelSensor::TZelSensor() : TZelDriverItem("sensor") {}

TZelSensor::~TZelSensor() = default;

std::unique_ptr<TZelXmlNode> TZelSensor::CreateNew() const {
    return std::make_unique<TZelSensor>();
}

void TZelSensor::ReadAttributes(const zel::XmlNode& element) {
    zel::ReadAttributeTable(kSensorAttributes, *this, element);
}

bool TZelSensor::WriteAttributes(zel::XmlNode element) const {
    return zel::WriteAttributeTable(kSensorAttributes, *this, element);
}
