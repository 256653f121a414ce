/*
 * Registers the branch of the sensor-parameter operation with the device-page frame and runs it.
 * SensorParametersRead probes the sonde with the view's Timings, getting a callback that processes
 * pending Qt events. The window then refreshes its lists, reports a failure and returns to the
 * sensors page.
 */
#include "app/SensorProbeView.h"

#include <QCoreApplication>

#include "app/DevicePageFrame.h"
#include "app/WindowServices.h"
#include "app/WorkflowView.h"
#include "app/logic/workflows/SensorParametersRead.h"
#include "ui/logic/MainGlobals.h"

namespace zel {

SensorProbeView::SensorProbeView(DevicePageFrame& frame, QObject* parent)
    : QObject(parent), frame_(frame), window_(frame.Window()) {
    setObjectName("SensorProbeView");
    frame.SetBranch(omSensorParameters,
                    [this](const OperationToken& operation) { SensorParametersBranch(operation); });
}

void SensorProbeView::SensorParametersBranch(const OperationToken& operation) {
    SensorParametersRead probe(frame_.Document(), window_.Catalogue(), window_.Mask(),
                               window_.Link(), operation, window_.Time(),
                               [] { QCoreApplication::processEvents(); });
    probe.Timings = Timings;
    WorkflowView view(window_);
    const SensorProbeOutcome outcome = probe.Run(ProbeSensor, view);
    view.Finish();
    // Sensor lists are refilled whenever the device was reached, output lists only on full
    // success. A failure shown in a box still ends on the sensors page.
    if (outcome.Connected) {
        window_.FillSensorLists();
        if (outcome.Ok) window_.FillOutputLists();
    }
    if (!outcome.Ok) window_.ShowMessage(outcome.Error, MessageBoxes::Kind::Error);
    // Back on the configuration pages, under their caption.
    window_.SetMenuCaption("CONFIGURE_SUBSTATION");
    window_.ShowPage(PageId::sensorsPage);
}

}  // namespace zel
