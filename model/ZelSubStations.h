#pragma once
// The "substations" list of the settings file.

#include <memory>

#include "model/ZelXmlNode.h"

class TZelSubStations : public TZelXmlNode {
public:
    TZelSubStations();
    ~TZelSubStations() override;

    std::unique_ptr<TZelXmlNode> Child;  // chain of TZelSubStation

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    void Read(const zel::XmlNode& element) override;
    zel::XmlNode Write(zel::XmlDocument& document, zel::XmlNode parent) const override;
};
