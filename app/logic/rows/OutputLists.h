#pragma once
// The rows of the data-output page and the analog-output page, the actuator drivers that may
// still be added, and the smallest rates of all data outputs kept in the system parameters
// "NLR" and "ALR". Rows name their items by id and position, never by pointer: the document's
// items are replaced by every undo and device read.

#include <string>
#include <vector>

#include "app/logic/rows/CatalogueChoices.h"

class TZelConfigXml;
class TZelDeviceMask;
class TZelProgramXml;

namespace zel {

struct DataOutputRow {
    std::string Text;
    std::string ActuatorId;
    int Position = 0;  // in the document's data outputs (files may repeat an id)
};

struct AnalogOutputRow {
    std::string Text;        // the input's value, "; ", the output's value
    std::string ActuatorId;  // the analog data output
    std::string InputId;     // its input (and the output of the same id)
};

struct OutputListsBuild {
    std::vector<DataOutputRow> DataOutputs;
    std::vector<AnalogOutputRow> AnalogOutputs;
    std::vector<CatalogueChoice> AvailableDrivers;  // text the driver's name, id its id
    // "SYSCFG" has members: its rates were brought up to date and the parameter lists need a
    // rebuild.
    bool RatesUpdated = false;
};

// Checks every data output against the mask's drivers (which names their outputs' terminals),
// as one pass against `mask` and `catalogue`, builds the rows and writes the smallest positive
// normal and alarm rates into "SYSCFG"'s "NLR" and "ALR" where they exist. `mask` and
// `catalogue` may be null.
OutputListsBuild BuildOutputLists(TZelConfigXml& document, TZelDeviceMask* mask,
                                  TZelProgramXml* catalogue);

}  // namespace zel
