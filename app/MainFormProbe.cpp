// The sensor parameter probe: a separate configuration document connects to the substation,
// reads its configuration and opens the pass-through to the sonde's port; the probe
// (app/logic/SondeProbe.h) then rebuilds the outputs of the sensor being edited.

#include <QCoreApplication>
#include <memory>
#include <string>

#include "app/DeviceOperation.h"
#include "app/MainForm.h"
#include "app/logic/InternalPorts.h"
#include "app/logic/SondeProbe.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "model/ZelTerminal.h"
#include "model/ZelTerminalType.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/logic/MainGlobals.h"

namespace {

// The sensor the probe is for, looked up by its id now: every undo replaces the items.
TZelSensor* ProbedSensor() {
    if (ConfigXml == nullptr || !ConfigXml->Sensors || ProbeSensor.empty()) return nullptr;
    return static_cast<TZelSensor*>(
        TZelXmlNode::FindById(ConfigXml->Sensors->Child.get(), ProbeSensor));
}

// The sensor's port as the configuration names it ("COM 3 (3)"), or its number alone.
std::string SondePortName(const TZelSensor& sensor, int port) {
    const TZelSensorInput* input = sensor.Inputs ? sensor.Inputs->First() : nullptr;
    const TZelTerminalType* ports = zel::ComPortType(CurrentDeviceType);
    const TZelTerminal* terminal =
        input != nullptr && ports != nullptr ? ports->FindTerminal(input->Terminal) : nullptr;
    const std::string number = std::to_string(port);
    return terminal != nullptr && terminal->Name != number ? terminal->Name + " (" + number + ")"
                                                           : number;
}

}  // namespace

void TMainForm::SensorParametersBranch() {
    if (ProbedSensor() == nullptr) {
        ShowMessage(zel::Text("GET_SENSOR_PARAMETERS_FAILED"), zel::MessageBoxes::Kind::Error);
        SetMenuCaption("CONFIGURE_SUBSTATION");
        ShowPage(zel::PageId::sensorsPage);
        return;
    }
    // The device's configuration goes into a document of its own; the user's configuration
    // changes only through the probe.
    auto connection = std::make_unique<TZelConfigXml>("zelconfig");
    connection->DeviceFamily = ConfigXml->DeviceFamily;
    bool connected = false;
    bool ok = false;
    {
        zel::DeviceOperation operation(*this, "CONNECTING");
        connected =
            connection->Connect(LinkKind, LinkTarget, BaudRate, LinkNumber, &CancelRequested);
        if (connected) {
            operation.Status("READING");
            ok = connection->ReadConfigurationFromDevice();
        }
        TZelSensor* sensor = ok ? ProbedSensor() : nullptr;
        if (sensor != nullptr) {
            const zel::SondePortSettings settings =
                zel::ProbePassThrough(*sensor, connection->DeviceType, *ConfigXml, ProgramXml);
            ok = connection->OpenInternalCom(settings.Terminal, settings.Baud, settings.Mode);
            // Which port, and the device's reason.
            if (!ok)
                connection->LastError = zel::FormatText(
                    zel::Text("SONDE_PORT_OPEN_FAILED"),
                    {SondePortName(*sensor, settings.Terminal), connection->LastError});
        } else if (ok) {
            connection->LastError = zel::Text("GET_SENSOR_PARAMETERS_FAILED");
            ok = false;
        }
        if (ok) {
            operation.Status("SEARCHING");
            zel::DocumentSondeChannel channel(*connection);
            zel::SondeProbe probe(channel, *clock_,
                                  {[] { QCoreApplication::processEvents(); }, &CancelRequested},
                                  ProbeTimings);
            ok = probe.ReadSondeParameters(*connection, *sensor);
        }
        connection->CloseInterface();
    }
    if (connected) {
        FillSensorLists();
        if (ok) FillOutputLists();
    }
    if (!ok) ShowMessage(connection->LastError, zel::MessageBoxes::Kind::Error);
    // Back on the configuration pages, under their caption.
    SetMenuCaption("CONFIGURE_SUBSTATION");
    ShowPage(zel::PageId::sensorsPage);
}
