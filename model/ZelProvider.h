#pragma once
// GSM provider presets: each holds, as parameter definitions, the preset values of the groups
// inside the configuration's "COMMSET" parameter group.

#include <memory>

#include "model/ZelDefinitionList.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelXmlNode.h"

class TZelProvider : public TZelXmlNode {
public:
    TZelProvider() : TZelXmlNode("provider") {}

    std::unique_ptr<TZelDeviceParameters> Parameters;  // chain of TZelDeviceParameters

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelProvider>();
    }
    void Read(const zel::XmlNode& element) override;

    TZelDeviceParameter* FirstParameter() const;
};

class TZelProviders : public TZelDefinitionList<TZelProviders, TZelProvider, false> {
public:
    TZelProviders() : TZelDefinitionList("providers") {}
};
