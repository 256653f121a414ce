#pragma once
// "hardware" of a configuration: its id names the hardware definition of the device mask, and
// it holds the option boards fitted to the substation.

#include <string>

#include "model/ZelOptionBoard.h"
#include "model/ZelXmlContainer.h"

class TZelHardware : public TZelXmlList<TZelHardware, TZelOptionBoard> {
public:
    TZelHardware() : TZelXmlList("hardware") {}

    // Only the definition lookup: the option boards themselves are not validated.
    TZelXmlNode* ValidateTree(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                              bool TrackUse) override {
        return TZelXmlNode::ValidateTree(Ok, Text, Fixed, Definitions, TrackUse);
    }
};
