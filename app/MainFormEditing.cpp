// The editing intents of the configuration pages connected to the editing controller (a
// double-click, or Enter, on a list row acts like the button beside it).

#include "app/MainForm.h"
#include "app/logic/workflows/EditingFlow.h"
#include "app/logic/rows/SystemParameterLists.h"
#include "app/pages/ChoiceListsPage.h"
#include "app/pages/ParameterGroupPage.h"
#include "app/pages/TagPages.h"

// Connects every page's add, change, remove and row intents to the one editing controller; each
// lambda reads the page's selection when the intent fires, not when it is connected, so the
// controller always gets the row chosen at that moment.
void TMainForm::ConnectEditing() {
    using Lists = zel::ChoiceListsPage;
    zel::EditingFlow& edit = *editing_;
    zel::SensorsPage* sensors = sensorsPage;
    OnIntent<Lists>(sensors, &Lists::AddRequested,
                    [&edit, sensors] { edit.AddSensorBtnClick(sensors->SelectedDriver()); });
    // ChangeEnabled travels with the selection, so the controller sees both as they stood when the
    // button was pressed or the row activated.
    OnIntent<Lists>(sensors, &Lists::ChangeRequested, [&edit, sensors] {
        edit.ChangeSensorBtnClick(sensors->SelectedSensor(), sensors->ChangeEnabled());
    });
    OnIntent<Lists>(sensors, &Lists::RemoveRequested,
                    [&edit, sensors] { edit.RemoveSensorBtnClick(sensors->SelectedSensor()); });
    OnIntent<Lists>(sensors, &Lists::ChosenRowClicked,
                    [&edit, sensors] { edit.SensorListClick(sensors->SelectedSensor()); });

    // On the parameter page, add takes from the list of available parameters, while change, remove
    // and click act on the chosen parameter.
    zel::ParameterPage* values = parameterPage;
    OnIntent<Lists>(values, &Lists::AddRequested,
                    [&edit, values] { edit.AddParametersBtnClick(values->SelectedAvailable()); });
    OnIntent<Lists>(values, &Lists::ChangeRequested, [&edit, values] {
        edit.ChangeCalculationBtnClick(values->SelectedParameter(), values->ChangeEnabled());
    });
    OnIntent<Lists>(values, &Lists::RemoveRequested, [&edit, values] {
        edit.RemoveParametersBtnClick(values->SelectedParameter());
    });
    OnIntent<Lists>(values, &Lists::ChosenRowClicked,
                    [&edit, values] { edit.ParameterListClick(values->SelectedParameter()); });

    zel::DataOutputPage* dataOutputs = dataOutputPage;
    OnIntent<Lists>(dataOutputs, &Lists::AddRequested, [&edit, dataOutputs] {
        edit.AddDataOutputBtnClick(dataOutputs->SelectedDriver());
    });
    OnIntent<Lists>(dataOutputs, &Lists::ChangeRequested, [&edit, dataOutputs] {
        edit.ChangeDataOutputBtnClick(dataOutputs->SelectedDataOutput(),
                                      dataOutputs->ChangeEnabled());
    });
    OnIntent<Lists>(dataOutputs, &Lists::RemoveRequested, [&edit, dataOutputs] {
        edit.RemoveDataOutputBtnClick(dataOutputs->SelectedDataOutput());
    });
    OnIntent<Lists>(dataOutputs, &Lists::ChosenRowClicked, [&edit, dataOutputs] {
        edit.DataOutputListClick(dataOutputs->SelectedDataOutput());
    });

    // Unlike the three pages above, the analog output page has no handler for a click on its
    // chosen row.
    zel::AnalogOutputPage* analog = analogOutputPage;
    OnIntent<Lists>(analog, &Lists::AddRequested,
                    [&edit, analog] { edit.AddAnalogOutputBtnClick(analog->SelectedParameter()); });
    OnIntent<Lists>(analog, &Lists::ChangeRequested, [&edit, analog] {
        edit.ChangeAnalogOutputBtnClick(analog->SelectedAnalogOutput(), analog->ChangeEnabled());
    });
    OnIntent<Lists>(analog, &Lists::RemoveRequested, [&edit, analog] {
        edit.RemoveAnalogOutputBtnClick(analog->SelectedAnalogOutput());
    });

    zel::TagPage* tags = tagPage;
    // The controller gets the whole row list with the activated row and column and resolves the
    // cell itself.
    OnIntent(tags, &zel::TagPage::TagActivated, [&edit, tags](int row, int column) {
        edit.TagListDblClick(tags->Rows(), row, column);
    });
    // One connection per parameter-group page; each lambda keeps its own page pointer to look the
    // row up.
    for (zel::ParameterGroupPage* page : ParameterPages()) {
        OnIntent(
            page, &zel::ParameterGroupPage::RowActivated,
            [&edit, page](zel::ParameterListId list, int row) {
                // The ZEL-6912 list has its own handler, which takes only the row number and its
                // data; rows of other lists are addressed by page id, list and row, and both read
                // the row as the list shows it when the intent fires.
                if (list == zel::ParameterListId::SysCfg6912List)
                    edit.SysCfg6912ListDblClick(row, page->Row(list, row));
                else
                    edit.SysParameterListDblClick({page->Id(), list, row}, page->Row(list, row));
            });
    }
}
