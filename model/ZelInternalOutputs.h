#pragma once
// "outputs" of a sensor or a calculation.

#include "model/ZelInternalOutput.h"
#include "model/ZelXmlContainer.h"

class TZelInternalOutputs : public TZelXmlList<TZelInternalOutputs, TZelInternalOutput> {
public:
    TZelInternalOutputs() : TZelXmlList("outputs", "OUTPUT") {}
};
