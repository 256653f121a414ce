#pragma once
// The lists of the sensors page and the parameter page and the rows of the tag and
// actual-value tables, built from the document, its device mask and the catalogue. The builders run
// the item checks that fill in the names the labels use (terminal names, type texts).
//
//     zel::SensorListsBuild sensors = zel::BuildSensorLists(document, mask, catalogue);
//     zel::TagListsBuild tags = zel::BuildTagLists(document, mask, catalogue, options);

#include <string>
#include <vector>

#include "app/logic/rows/CatalogueChoices.h"
#include "app/logic/rows/ParameterEntry.h"
#include "app/logic/rows/TagRows.h"

class TZelConfigXml;
class TZelDeviceMask;
class TZelProgramXml;

namespace zel {

struct SensorRow {
    std::string Text;
    std::string SensorId;
    int Position = 0;  // in the document's sensors
    bool operator==(const SensorRow&) const = default;
};

struct SensorListsBuild {
    std::vector<SensorRow> Sensors;
    std::vector<CatalogueChoice> AvailableDrivers;  // text the driver's name, id its id
};

// Checks every sensor against the mask's drivers (which names its inputs' terminals) and
// lists the sensors and the sensor drivers that may still be added, as one validation pass
// against `mask` and `catalogue`. Either may be null.
SensorListsBuild BuildSensorLists(TZelConfigXml& document, TZelDeviceMask* mask,
                                  TZelProgramXml* catalogue);

struct TagListOptions {
    bool LoggingAvailable = true;
    bool SmsColumn = false;  // the alarm step of the configuration menu is enabled
};

struct TagListsBuild {
    std::vector<TParameterListEntry> Available;  // outputs and calculations that may be added
    std::vector<TParameterListEntry> Chosen;     // the values in use (also the analog page's)
    std::vector<TagRow> Tags;                    // one per chosen value, in the same order
    std::vector<ActualValueRow> ActualValues;
    TagColumnSetup Columns;
};

// The values in use and those that may be added, with their table rows. Checks each output in
// use against its definition (which copies the definition's type text), as one validation
// pass against `mask` and `catalogue`. Either may be null.
TagListsBuild BuildTagLists(TZelConfigXml& document, TZelDeviceMask* mask,
                            TZelProgramXml* catalogue, const TagListOptions& options);

}  // namespace zel
