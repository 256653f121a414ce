#pragma once
// Device-parameter definitions: what a configuration parameter may hold (its kind of value,
// default, limits, visibility and option boards), with the options of a choice and the
// members of a group.

#include <memory>
#include <string>
#include <string_view>

#include "model/ZelDefinitionList.h"
#include "model/ZelXmlNode.h"

class TZelDeviceParameters;

// "option": Id is the value stored when it is chosen, Name the text shown.
class TZelDeviceParameterOption : public TZelXmlNode {
public:
    TZelDeviceParameterOption() : TZelXmlNode("option") {}
    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelDeviceParameterOption>();
    }
};

// "options" of an "option" definition; clearing keeps the options' marks.
class TZelDeviceParameterOptions
    : public TZelDefinitionList<TZelDeviceParameterOptions, TZelDeviceParameterOption, false> {
public:
    TZelDeviceParameterOptions();
};

class TZelDeviceParameter : public TZelXmlNode {
public:
    TZelDeviceParameter();
    ~TZelDeviceParameter() override;

    std::string Type;          // "string", "number", "option" or "group", compared exactly
    std::string Default;       // value of a new or empty parameter
    int MinLen = 0;            // "string": shortest value
    int MaxLen = 0;            // "string": longest value (0: only the empty value)
    double MinRange = 0;       // "number": lowest value, meaningful when HasMinRange
    double MaxRange = 0;       // "number": highest value, meaningful when HasMaxRange
    bool ReadOnly = false;     // the editing views do not let the user change it
    bool Hidden = false;       // not listed by the item dialogs; offers no choice
    std::string OptionBoards;  // option-board filter; empty admits every board
    std::unique_ptr<TZelDeviceParameterOptions>
        Options;  // chain of TZelDeviceParameterOptions ("option")
    std::unique_ptr<TZelDeviceParameters> Parameters;  // chain of TZelDeviceParameters ("group")

    // An absent (empty) "minrange" / "maxrange" means no limit on that side.
    bool HasMinRange = false;
    bool HasMaxRange = false;

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    void Read(const zel::XmlNode& element) override;
    void ReadAttributes(const zel::XmlNode& element) override;

    // Whether the definition applies with this option board fitted.
    bool SupportsOptionBoard(std::string_view boardId) const;

    // Whether a parameter made from this definition offers the user a choice: a visible
    // string, a visible number whose range is not a single value, a visible option with at
    // least two options. A group never does itself.
    bool OffersChoice() const;

    // The options of the first "options" list and the members of the first "parameters" list.
    TZelDeviceParameterOption* FirstOption() const;
    TZelDeviceParameter* FirstMember() const;
    TZelDeviceParameterOption* FindOption(std::string_view id) const;
    TZelDeviceParameter* FindMember(std::string_view id) const;

protected:
    void ClearChildrenUsed() override;
};

// "parameters": clearing also clears the definitions, since a validation consumes them.
class TZelDeviceParameters
    : public TZelDefinitionList<TZelDeviceParameters, TZelDeviceParameter, true> {
public:
    TZelDeviceParameters();
};
