#pragma once
// What sensors, calculations and actuators have in common: an item made from a driver of the
// catalogue, running at a normal and an alarm interval, with its parameters, inputs and
// outputs as child lists (written in that order).

#include <memory>
#include <string>

#include "model/ZelDefinitionList.h"
#include "model/ZelParameters.h"
#include "model/ZelValidation.h"
#include "model/ZelXmlNode.h"

namespace zel {

// A fresh list with one item per driver definition. Each item joins the list before it is
// set from its definition, so that family 2 names and codes count the items already there.
// Null when there are no definitions.
template <class TList, class TDefinitions>
std::unique_ptr<TList> ListFromDrivers(const TDefinitions* definitions) {
    if (definitions == nullptr) return nullptr;
    auto list = std::make_unique<TList>();
    for (const auto& definition : ListItems(definitions))
        list->Add(std::make_unique<typename TList::ItemType>())->SetFromDriver(definition);
    return list;
}

}  // namespace zel

// `TRate` holds a rate: a float, or for a data output a zel::ScheduleField of one.
template <class TInputs, class TOutputs, class TRate = float>
class TZelDriverItem : public TZelXmlNode {
public:
    ~TZelDriverItem() override;

    std::string Driver;                          // "driver": id of the driver definition
    TRate NormalInterval = 0;                    // "normalinterval", seconds
    TRate AlarmInterval = 0;                     // "alarminterval", seconds
    std::unique_ptr<TZelParameters> Parameters;  // child "parameters", or null
    std::unique_ptr<TInputs> Inputs;             // child "inputs", or null
    std::unique_ptr<TOutputs> Outputs;           // child "outputs", or null

    // Base Read, then the three child lists.
    void Read(const zel::XmlNode& element) override;
    // Base Write, then the child lists that are there.
    zel::XmlNode Write(zel::XmlDocument& document, zel::XmlNode parent) const override;

protected:
    explicit TZelDriverItem(std::string tag);

    // The start of every item check: the base Validate, then the driver named by Driver among
    // the definitions, whose name the item and Text take. Null, with Ok false, when there is
    // no such driver.
    template <class TDriver>
    TDriver* FindDriver(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                        bool TrackUse) {
        TZelXmlNode::Validate(Ok, Text, Fixed, Definitions, TrackUse);
        if (!Ok) return nullptr;
        auto* definition = dynamic_cast<TDriver*>(FindById(Definitions, Driver));
        if (definition == nullptr) {
            zel::NoDefinition(Ok, Text, Id);
            return nullptr;
        }
        Name = definition->Name;
        Text = Name;
        return definition;
    }

    // Fresh parameters, inputs and outputs from the driver's lists; the old ones go first, so
    // that numbering over the document does not count them.
    template <class TDriver>
    void ListsFromDriver(const TDriver& definition) {
        Parameters.reset();
        Inputs.reset();
        Outputs.reset();
        Parameters = TZelParameters::FromDefinitions(definition.Parameters.get());
        Inputs = zel::ListFromDrivers<TInputs>(definition.Inputs.get());
        Outputs = zel::ListFromDrivers<TOutputs>(definition.Outputs.get());
    }

    // The child lists against the driver's, each while the ones before passed; Text is the
    // item's name and the text of the last list checked.
    void ValidateLists(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* parameterDefinitions,
                       TZelXmlNode* inputDefinitions, TZelXmlNode* outputDefinitions, bool TrackUse,
                       bool TrackOutputUse);
};
