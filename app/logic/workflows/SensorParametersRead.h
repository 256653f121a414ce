#pragma once
// Reading a sonde's parameters into the sensor being edited: a separate document connects to
// the substation and reads its configuration (the user's configuration changes only through
// the probe), the pass-through to the sensor's port opens, zel::SondeProbe rebuilds the
// sensor's outputs, and the link is closed again. The window then refreshes its lists.

#include <functional>
#include <string>

#include "app/logic/workflows/OperationToken.h"
#include "app/logic/workflows/SondeProbe.h"
#include "app/logic/workflows/WorkflowListener.h"
#include "platform/Clock.h"

class TZelConfigXml;
class TZelDeviceMask;
class TZelProgramXml;

namespace zel {

struct SensorProbeOutcome {
    bool Connected = false;  // the substation answered: its configuration may have changed
    bool Ok = false;         // the sensor has the sonde's outputs
    std::string Error;       // why not
};

class SensorParametersRead : public WorkflowCancel {
public:
    // `document` is the configuration being edited (whose sensor the probe changes),
    // `catalogue` the catalogue it is edited with and `mask` its device mask there. The sonde's
    // pauses run on `clock` with `pump` serving the window between its slices.
    SensorParametersRead(TZelConfigXml& document, const TZelProgramXml* catalogue,
                         const TZelDeviceMask* mask, ChosenLink link,
                         const OperationToken& operation, Clock& clock, std::function<void()> pump);

    SondeProbe::Timings Timings;

    // Statuses "CONNECTING", "READING" and "SEARCHING"; a sensor `sensorId` that is gone
    // connects nothing and reports nothing.
    SensorProbeOutcome Run(const std::string& sensorId, WorkflowListener& listener);

private:
    TZelConfigXml& document_;
    const TZelProgramXml* catalogue_;
    const TZelDeviceMask* mask_;
    ChosenLink link_;
    Clock& clock_;
    std::function<void()> pump_;
};

}  // namespace zel
