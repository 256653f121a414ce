#pragma once
// A link from a calculation, actuator or alarm to an output of a sensor or calculation of the
// same configuration: "sensor." or "calculation." + item id + "." + output id.

#include <memory>
#include <string>

#include "model/ZelXmlNode.h"

class TZelInternalInputDriver;

class TZelInternalInput : public TZelXmlNode {
public:
    TZelInternalInput() : TZelXmlNode("input") {}

    std::string Input;         // "input": the reference; empty when no source is chosen
    float NormalInterval = 0;  // the source's intervals, copied by validation; not in the file
    float AlarmInterval = 0;

    // Copies Id, Name and Input (not the interval copies).
    void Assign(const TZelInternalInput& source);

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    void ReadAttributes(const zel::XmlNode& element) override;
    bool WriteAttributes(zel::XmlNode element) const override;

    // ---- Choice of a source and the check (ZelInternalInputValidate.cpp) ----
    // Implements the definition and takes the first output of the working document that its
    // patterns accept: the first pattern before the whole list, sensors before calculations.
    void SetFromDriver(const TZelInternalInputDriver& definition);
    // Against the driver's input definitions; refreshes Name and the interval copies.
    TZelXmlNode* Validate(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                          bool TrackUse) override;
};

namespace zel {

// The three parts of a reference: the kind before the first ".", the item id up to the
// second ".", the output id after it (missing parts are empty).
struct InputReference {
    std::string Kind;
    std::string ItemId;
    std::string OutputId;
};
InputReference SplitInputReference(const std::string& reference);

}  // namespace zel
