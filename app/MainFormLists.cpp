// The sensor, parameter, tag and output lists of the configuration pages, rebuilt from the
// document and the current device mask on every call. The pages keep rows as values; any
// selection is lost and the change buttons wait for a new choice.

#include <QPushButton>
#include <utility>

#include "app/MainForm.h"
#include "app/logic/rows/OutputLists.h"
#include "app/logic/rows/ParameterLists.h"
#include "app/pages/ChoiceListsPage.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/TagPages.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "ui/logic/MainGlobals.h"

void TMainForm::FillSensorLists() {
    if (ConfigXml == nullptr)
        sensorsPage->ResetModels();
    else
        sensorsPage->ShowLists(zel::BuildSensorLists(*ConfigXml, CurrentDeviceType, ProgramXml));
    FillTagLists();
}

void TMainForm::FillTagLists() {
    if (ConfigXml == nullptr) {
        parameterPage->ResetModels();
        tagPage->ResetModels();
        actualPage->ResetModels();
        analogOutputPage->ShowParameters({});
        return;
    }
    // The SMS column follows the alarm step as the menu's last update left it.
    zel::TagListsBuild build = zel::BuildTagLists(
        *ConfigXml, CurrentDeviceType, ProgramXml,
        {LoggingAvailable, configPage->StepOffered(zel::WizardStep::AlarmHandlingBTN)});
    // The pages take the rows over; only the values in use are shown twice.
    parameterPage->ShowLists(std::move(build.Available), build.Chosen);
    tagPage->ShowRows(std::move(build.Tags), build.Columns);
    actualPage->ShowRows(std::move(build.ActualValues), build.Columns);
    analogOutputPage->ShowParameters(std::move(build.Chosen));
}

void TMainForm::FillOutputLists() {
    if (ConfigXml == nullptr) {
        dataOutputPage->ResetModels();
        analogOutputPage->ShowOutputs({});
        return;
    }
    const zel::OutputListsBuild build =
        zel::BuildOutputLists(*ConfigXml, CurrentDeviceType, programXml_.get());
    dataOutputPage->ShowLists(build);
    analogOutputPage->ShowOutputs(build.AnalogOutputs);
    // "NLR" and "ALR" may have changed: the system lists show them.
    if (build.RatesUpdated) FillSystemParameterLists();
}
