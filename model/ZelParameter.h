#pragma once
// One named value of a configuration: a device setting, a member of a parameter group, or a
// parameter of a sensor, calculation, actuator or output. Validated against its definition
// (TZelDeviceParameter), which also yields the line the editing views show.

#include <memory>
#include <string>

#include "model/ZelXmlNode.h"

class TZelParameters;
class TZelDeviceParameter;

class TZelParameter : public TZelXmlNode {
public:
    TZelParameter();
    // A parameter a codec read from a device: id and value, no name, no members.
    TZelParameter(std::string id, std::string value);
    ~TZelParameter() override;

    // Free text for a string, a "0.######" number for a number, an option id for a choice;
    // empty for a group.
    std::string Value;
    // The members of a group (a chain of "parameters" lists); null for other parameters.
    std::unique_ptr<TZelParameters> Parameters;

    // Copies Id, Name and Value; members are not copied.
    void Assign(const TZelParameter& source);
    // Id and Name from the definition, Value := its default ("number" defaults normalised).
    // Members are not created.
    void AssignDefinition(const TZelDeviceParameter& definition);

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    void Read(const zel::XmlNode& element) override;
    zel::XmlNode Write(zel::XmlDocument& document, zel::XmlNode parent) const override;
    void ReadAttributes(const zel::XmlNode& element) override;
    bool WriteAttributes(zel::XmlNode element) const override;
    // The check against the definition with this Id; refreshes Name, fills an empty Value
    // with the default and normalises number values. Returns the definition, or null.
    TZelXmlNode* Validate(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                          bool TrackUse) override;
    // The check, then the members against the group's nested definitions.
    TZelXmlNode* ValidateTree(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                              bool TrackUse) override;
};

namespace zel {

// The default of a definition as a parameter value: for "number" the leading decimal number
// of the default ('.' as point; 0 when there is none) in the "0.######" form, else the
// default as it stands.
std::string DefaultParameterValue(const TZelDeviceParameter& definition);

}  // namespace zel
