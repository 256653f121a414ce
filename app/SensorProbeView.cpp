#include "app/SensorProbeView.h"

#include <QCoreApplication>

#include "app/DevicePageFrame.h"
#include "app/WorkflowView.h"
#include "app/logic/workflows/SensorParametersRead.h"
#include "model/Globals.h"
#include "ui/logic/MainGlobals.h"

namespace zel {

SensorProbeView::SensorProbeView(DevicePageFrame& frame, QObject* parent)
    : QObject(parent), frame_(frame) {
    setObjectName("SensorProbeView");
    frame.SetBranch(omSensorParameters,
                    [this](const OperationToken& operation) { SensorParametersBranch(operation); });
}

void SensorProbeView::SensorParametersBranch(const OperationToken& operation) {
    TMainForm& form = frame_.Form();
    SensorParametersRead probe(frame_.Document(), ProgramXml, CurrentDeviceType,
                               DevicePageFrame::Link(), operation, frame_.Time(),
                               [] { QCoreApplication::processEvents(); });
    probe.Timings = Timings;
    WorkflowView view(form);
    const SensorProbeOutcome outcome = probe.Run(ProbeSensor, view);
    view.Finish();
    if (outcome.Connected) {
        frame_.FillSensorLists();
        if (outcome.Ok) frame_.FillOutputLists();
    }
    if (!outcome.Ok) frame_.ShowMessage(outcome.Error, MessageBoxes::Kind::Error);
    // Back on the configuration pages, under their caption.
    form.SetMenuCaption("CONFIGURE_SUBSTATION");
    form.ShowPage(PageId::sensorsPage);
}

}  // namespace zel
