// The editing handlers of the configuration pages connected to their buttons and lists (a
// double-click, or Enter, on a list row acts like the button beside it), and the item dialog
// under snapshot 2 that they share.

#include <QPushButton>

#include "app/EditDialogs.h"
#include "app/MainForm.h"
#include "app/logic/SystemParameterLists.h"
#include "app/pages/ChoiceListsPage.h"
#include "app/pages/ItemList.h"
#include "app/pages/ParameterGroupPage.h"
#include "app/pages/TagPages.h"
#include "app/pages/TagTables.h"

namespace zel {

bool EditUnderSnapshot(TMainForm& form, const std::function<std::unique_ptr<QDialog>()>& make) {
    constexpr int kItemSnapshot = 2;
    if (!form.TakeSnapshot(kItemSnapshot)) return false;
    bool accepted = false;
    {
        const std::unique_ptr<QDialog> dialog = make();
        accepted = form.UiSeams().Dialogs->Run(*dialog);
    }
    if (!accepted) form.RestoreSnapshot(kItemSnapshot);
    return accepted;
}

bool NewItemAccepted(TMainForm& form, bool validAsCreated,
                     const std::function<std::unique_ptr<QDialog>()>& make) {
    if (validAsCreated) return true;
    const std::unique_ptr<QDialog> dialog = make();
    return form.UiSeams().Dialogs->Run(*dialog);
}

}  // namespace zel

void TMainForm::ConnectEditing() {
    const auto on = [this](QAbstractButton* button, void (TMainForm::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                Guard([this, handler] { (this->*handler)(); }));
    };
    const auto onRow = [this](zel::ItemList* list, void (zel::ItemList::*signal)(int),
                              void (TMainForm::*handler)()) {
        connect(list, signal, this, Guard([this, handler] { (this->*handler)(); }));
    };
    on(sensorsPage->AddSensorBtn, &TMainForm::AddSensorBtnClick);
    on(sensorsPage->ChangeSensorBtn, &TMainForm::ChangeSensorBtnClick);
    on(sensorsPage->RemoveSensorBtn, &TMainForm::RemoveSensorBtnClick);
    onRow(sensorsPage->AvailableSensorList, &zel::ItemList::RowActivated,
          &TMainForm::AddSensorBtnClick);
    onRow(sensorsPage->SensorList, &zel::ItemList::RowActivated, &TMainForm::ChangeSensorBtnClick);
    onRow(sensorsPage->SensorList, &zel::ItemList::RowClicked, &TMainForm::SensorListClick);
    on(parameterPage->AddParametersBtn, &TMainForm::AddParametersBtnClick);
    on(parameterPage->ChangeCalculationBtn, &TMainForm::ChangeCalculationBtnClick);
    on(parameterPage->RemoveParametersBtn, &TMainForm::RemoveParametersBtnClick);
    onRow(parameterPage->AvailableParameterList, &zel::ItemList::RowActivated,
          &TMainForm::AddParametersBtnClick);
    onRow(parameterPage->ParameterList, &zel::ItemList::RowActivated,
          &TMainForm::ChangeCalculationBtnClick);
    onRow(parameterPage->ParameterList, &zel::ItemList::RowClicked, &TMainForm::ParameterListClick);
    on(dataOutputPage->AddDataOutputBtn, &TMainForm::AddDataOutputBtnClick);
    on(dataOutputPage->ChangeDataOutputBtn, &TMainForm::ChangeDataOutputBtnClick);
    on(dataOutputPage->RemoveDataOutputBtn, &TMainForm::RemoveDataOutputBtnClick);
    onRow(dataOutputPage->AvailableDataOutputList, &zel::ItemList::RowActivated,
          &TMainForm::AddDataOutputBtnClick);
    onRow(dataOutputPage->DataOutputList, &zel::ItemList::RowActivated,
          &TMainForm::ChangeDataOutputBtnClick);
    onRow(dataOutputPage->DataOutputList, &zel::ItemList::RowClicked,
          &TMainForm::DataOutputListClick);
    on(analogOutputPage->AddAnalogOutputBTN, &TMainForm::AddAnalogOutputBtnClick);
    on(analogOutputPage->ChangeAnalogOutputBTN, &TMainForm::ChangeAnalogOutputBtnClick);
    on(analogOutputPage->RemoveAnalogOutputBTN, &TMainForm::RemoveAnalogOutputBtnClick);
    onRow(analogOutputPage->ParameterAnalogList, &zel::ItemList::RowActivated,
          &TMainForm::AddAnalogOutputBtnClick);
    onRow(analogOutputPage->AnalogOutputList, &zel::ItemList::RowActivated,
          &TMainForm::ChangeAnalogOutputBtnClick);

    connect(tagPage->TagList, &zel::GridView::CellActivated, this,
            Guard([this](int row, int column) { TagListDblClick(row, column); }));
    for (zel::ParameterGroupPage* page : ParameterPages()) {
        connect(page, &zel::ParameterGroupPage::RowActivated, this,
                Guard([this, page](zel::ParameterListId list, int row) {
                    if (list == zel::ParameterListId::SysCfg6912List)
                        SysCfg6912ListDblClick(row);
                    else
                        SysParameterListDblClick(*page, list, row);
                }));
    }
}
