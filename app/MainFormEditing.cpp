// The editing handlers of the configuration pages connected to their buttons and lists (a
// double-click, or Enter, on a list row acts like the button beside it), and the item dialog
// under snapshot 2 that they share.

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
    // Each choice-lists page asks for an add, a change (never while its change button is
    // off), a remove, and whether a newly chosen row may be changed.
    const auto onPage = [this](zel::ChoiceListsPage* page, void (zel::ChoiceListsPage::*signal)(),
                               void (TMainForm::*handler)()) {
        connect(page, signal, this, Guard([this, handler] { (this->*handler)(); }));
    };
    using Lists = zel::ChoiceListsPage;
    onPage(sensorsPage, &Lists::AddRequested, &TMainForm::AddSensorBtnClick);
    onPage(sensorsPage, &Lists::ChangeRequested, &TMainForm::ChangeSensorBtnClick);
    onPage(sensorsPage, &Lists::RemoveRequested, &TMainForm::RemoveSensorBtnClick);
    onPage(sensorsPage, &Lists::ChosenRowClicked, &TMainForm::SensorListClick);
    onPage(parameterPage, &Lists::AddRequested, &TMainForm::AddParametersBtnClick);
    onPage(parameterPage, &Lists::ChangeRequested, &TMainForm::ChangeCalculationBtnClick);
    onPage(parameterPage, &Lists::RemoveRequested, &TMainForm::RemoveParametersBtnClick);
    onPage(parameterPage, &Lists::ChosenRowClicked, &TMainForm::ParameterListClick);
    onPage(dataOutputPage, &Lists::AddRequested, &TMainForm::AddDataOutputBtnClick);
    onPage(dataOutputPage, &Lists::ChangeRequested, &TMainForm::ChangeDataOutputBtnClick);
    onPage(dataOutputPage, &Lists::RemoveRequested, &TMainForm::RemoveDataOutputBtnClick);
    onPage(dataOutputPage, &Lists::ChosenRowClicked, &TMainForm::DataOutputListClick);
    onPage(analogOutputPage, &Lists::AddRequested, &TMainForm::AddAnalogOutputBtnClick);
    onPage(analogOutputPage, &Lists::ChangeRequested, &TMainForm::ChangeAnalogOutputBtnClick);
    onPage(analogOutputPage, &Lists::RemoveRequested, &TMainForm::RemoveAnalogOutputBtnClick);

    OnIntent(tagPage, &zel::TagPage::TagActivated,
             [this](int row, int column) { TagListDblClick(row, column); });
    for (zel::ParameterGroupPage* page : ParameterPages()) {
        OnIntent(page, &zel::ParameterGroupPage::RowActivated,
                 [this, page](zel::ParameterListId list, int row) {
                     if (list == zel::ParameterListId::SysCfg6912List)
                         SysCfg6912ListDblClick(row);
                     else
                         SysParameterListDblClick(*page, list, row);
                 });
    }
}
