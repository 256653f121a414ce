#pragma once
// Field-bus protocols a sensor input may use.

#include <memory>

#include "model/ZelDefinitionList.h"
#include "model/ZelXmlNode.h"

class TZelProtocol : public TZelXmlNode {
public:
    TZelProtocol() : TZelXmlNode("protocol") {}

    bool Addressable = false;  // "addressable" reads as a non-zero integer
    int MinAddr = -1;          // address range, -1 when absent
    int MaxAddr = -1;

    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelProtocol>();
    }
    void ReadAttributes(const zel::XmlNode& element) override;
};

class TZelProtocols : public TZelDefinitionList<TZelProtocols, TZelProtocol, false> {
public:
    TZelProtocols() : TZelDefinitionList("protocols") {}
};
