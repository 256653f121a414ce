#pragma once
// Baud rates: Id is the key terminal and driver lists name; Name is the rate in bit/s as
// decimal text, shown to the user and exchanged with the device.

#include <memory>

#include "model/ZelDefinitionList.h"
#include "model/ZelXmlNode.h"

class TZelBaudRate : public TZelXmlNode {
public:
    TZelBaudRate() : TZelXmlNode("baudrate") {}
    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelBaudRate>();
    }
};

class TZelBaudRates : public TZelDefinitionList<TZelBaudRates, TZelBaudRate, false> {
public:
    TZelBaudRates() : TZelDefinitionList("baudrates") {}
};
