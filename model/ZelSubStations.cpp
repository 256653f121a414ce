/*
 * Constructs the substations list under the element name "substations".
 */
#include "model/ZelSubStations.h"

TZelSubStations::TZelSubStations() : TZelXmlList("substations") {}

TZelSubStations::~TZelSubStations() = default;
