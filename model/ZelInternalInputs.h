#pragma once
// "inputs" of a calculation, actuator or alarm.

#include "model/ZelInternalInput.h"
#include "model/ZelXmlContainer.h"

class TZelInternalInputs : public TZelXmlList<TZelInternalInputs, TZelInternalInput> {
public:
    TZelInternalInputs() : TZelXmlList("inputs", "INPUT") {}
};
