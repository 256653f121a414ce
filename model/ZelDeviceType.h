#pragma once
// Entries of the device-type choice: a device-type key, its shown name and the version range
// whose device mask the entry names.

#include <memory>

#include "model/ZelDefinitionList.h"
#include "model/ZelXmlNode.h"

class TZelDeviceType : public TZelXmlNode {
public:
    TZelDeviceType() : TZelXmlNode("devicetype") {}

    int Major = 0;
    int Minor = 0;
    int MinorMax = 0;  // never below Minor once read

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelDeviceType>();
    }
    void ReadAttributes(const zel::XmlNode& element) override;
};

class TZelDeviceTypes : public TZelDefinitionList<TZelDeviceTypes, TZelDeviceType, false> {
public:
    TZelDeviceTypes() : TZelDefinitionList("devicetypes") {}
};
