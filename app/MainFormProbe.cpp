// The sensor parameter probe: a separate configuration document connects to the substation,
// reads its configuration and opens the pass-through to the sonde's port; the probe
// (app/logic/SondeProbe.h) then rebuilds the outputs of the sensor being edited.

#include <QCoreApplication>
#include <memory>

#include "app/DeviceOperation.h"
#include "app/MainForm.h"
#include "app/MainGlobals.h"
#include "app/logic/SondeProbe.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"

namespace {

// The sensor the probe is for, looked up by its id now: every undo replaces the items.
TZelSensor* ProbedSensor() {
    if (ConfigXml == nullptr || !ConfigXml->Sensors || ProbeSensor.empty()) return nullptr;
    return static_cast<TZelSensor*>(
        TZelXmlNode::FindById(ConfigXml->Sensors->Child.get(), ProbeSensor));
}

}  // namespace

void TMainForm::SensorParametersBranch() {
    if (ProbedSensor() == nullptr) {
        ShowMessage(zel::Text("GET_SENSOR_PARAMETERS_FAILED"), zel::MessageBoxes::Kind::Error);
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
    ShowPage(zel::PageId::sensorsPage);
}
