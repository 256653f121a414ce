#pragma once
// "parameters": a list of configuration parameters (the document's device settings, an
// item's parameters, or the members of a group).

#include <memory>
#include <string>
#include <string_view>

#include "model/ZelParameter.h"
#include "model/ZelXmlContainer.h"

class TZelDeviceParameters;

class TZelParameters : public TZelXmlList<TZelParameters, TZelParameter> {
public:
    TZelParameters() : TZelXmlList("parameters", "PARAMETER") {}

    // The Value of the first parameter of the chain from `first` on whose Id equals `id`
    // ignoring case; empty when there is none. Pass the Child of a list.
    static std::string GetValue(const TZelXmlNode* first, std::string_view id);
    // Fresh parameters set to the definitions' defaults; null when there are no definitions.
    static std::unique_ptr<TZelParameters> FromDefinitions(const TZelDeviceParameters* definitions);
};
