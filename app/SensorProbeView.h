#pragma once
// The sensor parameter probe's branch: the workflow (zel::SensorParametersRead) reads the
// sonde's parameters into the sensor being edited; the window refreshes its lists, says what
// failed and goes back to the sensors page.

#include <QObject>

#include "app/logic/workflows/OperationToken.h"
#include "app/logic/workflows/SondeProbe.h"

namespace zel {

class DevicePageFrame;
class WindowServices;

class SensorProbeView final : public QObject {
    Q_OBJECT
public:
    SensorProbeView(DevicePageFrame& frame, QObject* parent);

    // The pauses of the probe's dialogues with the sonde.
    SondeProbe::Timings Timings;

private:
    void SensorParametersBranch(const OperationToken& operation);

    DevicePageFrame& frame_;
    WindowServices& window_;
};

}  // namespace zel
