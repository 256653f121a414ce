#pragma once
// The "substations" list of the settings file.

#include "model/ZelSubStation.h"
#include "model/ZelXmlContainer.h"

class TZelSubStations : public TZelXmlList<TZelSubStations, TZelSubStation> {
public:
    TZelSubStations();
    ~TZelSubStations() override;
};
