/*
 * Reads a sonde's parameters for one sensor of the edited document. Run checks that the sensor
 * exists, then a second, owned document connects over the chosen link and reads the device's
 * configuration. The sensor is then looked up again, and the pass-through opens with
 * ProbePassThrough's settings. SondeProbe then rebuilds the sensor's outputs in the edited
 * document. Status events go to the listener along the way, and the interface is closed on every
 * path that tried to connect.
 */
#include "app/logic/workflows/SensorParametersRead.h"

#include <memory>
#include <utility>

#include "app/logic/rules/InternalPorts.h"
#include "model/ZelConfigXml.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "model/ZelTerminal.h"
#include "model/ZelTerminalType.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

namespace zel {

namespace {

// The sensor, looked up by its id at every use: an undo meanwhile replaces the items.
TZelSensor* SensorOf(const TZelConfigXml& document, const std::string& id) {
    if (!document.Sensors || id.empty()) return nullptr;
    return static_cast<TZelSensor*>(TZelXmlNode::FindById(document.Sensors->Child.get(), id));
}

// The sensor's port as the device mask names it ("COM 3 (3)"), or its number alone.
std::string SondePortName(const TZelSensor& sensor, const TZelDeviceMask* mask, int port) {
    const TZelSensorInput* input = sensor.Inputs ? sensor.Inputs->First() : nullptr;
    const TZelTerminalType* ports = ComPortType(mask);
    const TZelTerminal* terminal =
        input != nullptr && ports != nullptr ? ports->FindTerminal(input->Terminal) : nullptr;
    const std::string number = std::to_string(port);
    // A terminal named "COM 3" for port 3 gives "COM 3 (3)"; a name that is just "3", or no
    // terminal found, gives "3".
    return terminal != nullptr && terminal->Name != number ? terminal->Name + " (" + number + ")"
                                                           : number;
}

}  // namespace

SensorParametersRead::SensorParametersRead(TZelConfigXml& document, const TZelProgramXml* catalogue,
                                           const TZelDeviceMask* mask, ChosenLink link,
                                           const OperationToken& operation, Clock& clock,
                                           std::function<void()> pump)
    : WorkflowCancel(operation),
      document_(document),
      catalogue_(catalogue),
      mask_(mask),
      link_(std::move(link)),
      clock_(clock),
      pump_(std::move(pump)) {}

SensorProbeOutcome SensorParametersRead::Run(const std::string& sensorId,
                                             WorkflowListener& listener) {
    SensorProbeOutcome outcome;
    if (SensorOf(document_, sensorId) == nullptr) {
        outcome.Error = Text("GET_SENSOR_PARAMETERS_FAILED");
        return outcome;
    }
    // The connection lives in its own document, so reading the device's configuration leaves the
    // edited one untouched.
    const auto owned = std::make_unique<TZelConfigXml>("zelconfig");
    TZelConfigXml& connection = *owned;
    connection.DeviceFamily = document_.DeviceFamily;
    listener.Status("CONNECTING");
    outcome.Connected =
        connection.Connect(link_.Kind, link_.Target, link_.BaudRate, link_.Number, &flag_);
    bool ok = false;
    if (outcome.Connected) {
        listener.Status("READING");
        ok = connection.ReadConfigurationFromDevice(catalogue_);
    }
    // The sensor is fetched again after the read, because the first lookup's pointer may no longer
    // be valid; it stays null when the read failed.
    TZelSensor* sensor = ok ? SensorOf(document_, sensorId) : nullptr;
    if (sensor != nullptr) {
        const SondePortSettings settings =
            ProbePassThrough(*sensor, connection.DeviceType, document_, catalogue_);
        ok = connection.OpenInternalCom(settings.Terminal, settings.Baud, settings.Mode);
        // Which port, and the device's reason.
        if (!ok)
            connection.LastError = FormatText(
                Text("SONDE_PORT_OPEN_FAILED"),
                {SondePortName(*sensor, mask_, settings.Terminal), connection.LastError});
    } else if (ok) {
        // The read succeeded, but the sensor is gone meanwhile: this is reported like a missing
        // sensor.
        connection.LastError = Text("GET_SENSOR_PARAMETERS_FAILED");
        ok = false;
    }
    if (ok) {
        listener.Status("SEARCHING");
        DocumentSondeChannel channel(connection);
        // The probe talks through the connection's pass-through, but writes the new outputs into
        // document_.
        SondeProbe probe(channel, document_, mask_, clock_, {pump_, &flag_}, Timings);
        ok = probe.ReadSondeParameters(connection, *sensor);
    }
    // Reached even when Connect failed, so every attempt ends with the interface closed.
    connection.CloseInterface();
    outcome.Ok = ok;
    // The connection's LastError holds the latest text of the read, the port opening or the probe.
    if (!ok) outcome.Error = connection.LastError;
    return outcome;
}

}  // namespace zel
