#pragma once
// What sensor, calculation and actuator drivers have in common: the parameter, input and
// output definitions a new item is made from and checked against.

#include <memory>
#include <string>
#include <string_view>

#include "model/ZelDefinitionList.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelXmlNode.h"

template <class TInputDrivers, class TOutputDrivers>
class TZelItemDriver : public TZelXmlNode {
public:
    using InputDriver = typename TInputDrivers::ItemType;
    using OutputDriver = typename TOutputDrivers::ItemType;

    std::unique_ptr<TZelDeviceParameters> Parameters;  // child "parameters", or null
    std::unique_ptr<TInputDrivers> Inputs;             // child "inputs", or null
    std::unique_ptr<TOutputDrivers> Outputs;           // child "outputs", or null

    // Base Read, then the three definition lists.
    void Read(const zel::XmlNode& element) override {
        TZelXmlNode::Read(element);
        Parameters = zel::ReadChain<TZelDeviceParameters>(element);
        Inputs = zel::ReadChain<TInputDrivers>(element);
        Outputs = zel::ReadChain<TOutputDrivers>(element);
    }

    TZelDeviceParameter* FirstParameter() const {
        return zel::FirstListItem<TZelDeviceParameters>(Parameters.get());
    }
    InputDriver* FirstInput() const { return zel::FirstListItem<TInputDrivers>(Inputs.get()); }
    OutputDriver* FirstOutput() const { return zel::FirstListItem<TOutputDrivers>(Outputs.get()); }
    InputDriver* FindInput(std::string_view id) const {
        return zel::FindListItem<TInputDrivers>(Inputs.get(), id);
    }
    OutputDriver* FindOutput(std::string_view id) const {
        return zel::FindListItem<TOutputDrivers>(Outputs.get(), id);
    }

protected:
    explicit TZelItemDriver(std::string tag) : TZelXmlNode(std::move(tag)) {}
};
