#pragma once
// One measuring device attached to the substation, configured through a sensor driver: its
// sample intervals, parameters, physical inputs and the values it delivers.

#include <memory>
#include <string>

#include "model/ZelDriverItem.h"

class TZelSensorInputs;
class TZelInternalOutputs;
class TZelSensorDriver;

// Driver: id of the sensor-driver definition. AlarmInterval is not above NormalInterval.
class TZelSensor : public TZelDriverItem<TZelSensorInputs, TZelInternalOutputs> {
public:
    TZelSensor();
    ~TZelSensor() override;

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    void ReadAttributes(const zel::XmlNode& element) override;
    bool WriteAttributes(zel::XmlNode element) const override;

    // ---- Rules (ZelSensorRules.cpp) ----
    // Name, intervals and driver id from the definition; Id stays.
    void SetDriver(const TZelSensorDriver& definition);
    // A fresh instance of the driver: parameters, the default-selected outputs and the inputs
    // that go with them. Replaces all three lists; the sensor should already be in the
    // working document (family 2 numbers output codes over its sensors).
    void CreateFromDriver(const TZelSensorDriver& definition);
    // Driver and sample-interval rules of the current family and version.
    TZelXmlNode* Validate(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                          bool TrackUse) override;
    // Validate, then parameters, inputs and outputs against the driver's lists.
    TZelXmlNode* ValidateTree(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                              bool TrackUse) override;
};
