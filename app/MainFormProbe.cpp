// The sensor parameter probe's branch: the workflow (app/logic/SensorParametersRead.h) reads
// the sonde's parameters into the sensor being edited; the window refreshes its lists, says
// what failed and goes back to the sensors page.

#include <QCoreApplication>

#include "app/MainForm.h"
#include "app/WorkflowView.h"
#include "app/logic/SensorParametersRead.h"
#include "model/Globals.h"
#include "ui/logic/MainGlobals.h"

void TMainForm::SensorParametersBranch() {
    zel::SensorParametersRead probe(*ConfigXml, ProgramXml, CurrentLink(), CancelRequested, *clock_,
                                    [] { QCoreApplication::processEvents(); });
    probe.Timings = ProbeTimings;
    zel::WorkflowView view(*this);
    const zel::SensorProbeOutcome outcome = probe.Run(ProbeSensor, view);
    view.Finish();
    if (outcome.Connected) {
        FillSensorLists();
        if (outcome.Ok) FillOutputLists();
    }
    if (!outcome.Ok) ShowMessage(outcome.Error, zel::MessageBoxes::Kind::Error);
    // Back on the configuration pages, under their caption.
    SetMenuCaption("CONFIGURE_SUBSTATION");
    ShowPage(zel::PageId::sensorsPage);
}
