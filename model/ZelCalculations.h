/*
 * A list of TZelCalculation items, read from and written as the XML element "calculations".
 */
#pragma once
// "calculations" of a configuration.

#include "model/ZelCalculation.h"
#include "model/ZelXmlContainer.h"

class TZelCalculations : public TZelXmlList<TZelCalculations, TZelCalculation> {
public:
    TZelCalculations() : TZelXmlList("calculations", "CALCULATION_LBL") {}
};
