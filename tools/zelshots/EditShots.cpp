// The sensors, parameter and analog-output pages of the walk's pump station right after an
// item was added from the list on the left, the new row chosen.

#include <QPushButton>
#include <memory>
#include <string>

#include "app/pages/ChoiceListsPage.h"
#include "app/pages/ItemList.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "tests/uisupport/FixtureFolder.h"
#include "tests/uisupport/Named.h"
#include "tools/zelshots/ShotRegistry.h"

using zel::test::Named;

namespace zel::shots {

namespace {

void OpenForEditing(Context& c) {
    OpenFixture(c, "config_full.xml");
    c.Form.UpdateConfigPageButtons();
}

// Makes the first row holding `text` current (which runs the page's row click).
void Choose(ItemList* list, const std::string& text) {
    for (int row = 0; row < list->RowCount(); ++row)
        if (list->Texts()[static_cast<std::size_t>(row)].find(text) != std::string::npos) {
            list->setCurrentIndex(list->model()->index(row, 0));
            return;
        }
}

// Each item added here is valid as created, so no dialog opens.
const Register kSensorAdded(252, "sensors-page-after-add", [](Context& c) {
    OpenForEditing(c);
    SensorsPage& page = *Pages(c.Form).sensorsPage;
    Choose(Named<zel::ItemList>(page, "AvailableSensorList"), "Analog pair");
    Named<QPushButton>(page, "AddSensorBtn")->click();
    Choose(Named<zel::ItemList>(page, "SensorList"), "Analog pair");
    return ShowPage(c, PageId::sensorsPage, "CONFIGURE_SUBSTATION", kPumpStation);
});

const Register kParameterAdded(257, "parameter-page-after-add", [](Context& c) {
    OpenForEditing(c);
    ParameterPage& page = *Pages(c.Form).parameterPage;
    Choose(Named<zel::ItemList>(page, "AvailableParameterList"), "Mean");
    Named<QPushButton>(page, "AddParametersBtn")->click();
    Choose(Named<zel::ItemList>(page, "ParameterList"), "Mean");
    return ShowPage(c, PageId::parameterPage, "CONFIGURE_SUBSTATION", kPumpStation);
});

const Register kAnalogOutputAdded(283, "analog-output-page-after-add", [](Context& c) {
    OpenForEditing(c);
    AnalogOutputPage& page = *Pages(c.Form).analogOutputPage;
    // The file's analog output goes, then one is added afresh.
    Named<zel::ItemList>(page, "AnalogOutputList")
        ->setCurrentIndex(Named<zel::ItemList>(page, "AnalogOutputList")->model()->index(0, 0));
    Named<QPushButton>(page, "RemoveAnalogOutputBTN")->click();
    Choose(Named<zel::ItemList>(page, "ParameterAnalogList"), "Water temperature");
    Named<QPushButton>(page, "AddAnalogOutputBTN")->click();
    Named<zel::ItemList>(page, "AnalogOutputList")
        ->setCurrentIndex(Named<zel::ItemList>(page, "AnalogOutputList")->model()->index(0, 0));
    return ShowPage(c, PageId::analogOutputPage, "CONFIGURE_SUBSTATION", kPumpStation);
});

}  // namespace

}  // namespace zel::shots
