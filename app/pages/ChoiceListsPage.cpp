#include "app/pages/ChoiceListsPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "app/pages/ItemList.h"
#include "ui/QtText.h"

namespace zel {

namespace {

ItemList* MakeList(QWidget* parent, std::string_view name) {
    auto* list = new ItemList(parent);
    list->setObjectName(Q(name));
    return list;
}

// The row behind the selected line of a list; null when none.
template <class Row>
const Row* SelectedOf(const ItemList* list, const std::vector<Row>& rows) {
    const int row = list->SelectedRow();
    return row >= 0 && row < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(row)]
                                                           : nullptr;
}

template <class Row>
std::vector<std::string> TextsOf(const std::vector<Row>& rows, auto text) {
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    for (const Row& row : rows) texts.push_back(text(row));
    return texts;
}

const auto kText = [](const auto& row) { return row.Text; };
const auto kLabel = [](const TParameterListEntry& entry) { return entry.Label; };

}  // namespace

ChoiceListsPage::ChoiceListsPage(const ChoiceListsSetup& setup, QWidget* parent)
    : Page(setup.Id, parent),
      AvailableTitle(MakeLabel(setup.AvailableLabel, setup.AvailableKey)),
      Available(MakeList(this, setup.AvailableList)),
      ChosenTitle(MakeLabel(setup.ChosenLabel, setup.ChosenKey)),
      Chosen(MakeList(this, setup.ChosenList)),
      AddButton(MakeButton(setup.AddButton, "ADD_BTN")),
      ChangeButton(MakeButton(setup.ChangeButton, "ADVANCED_BTN")),
      RemoveButton(MakeButton(setup.RemoveButton, "REMOVE_BTN")) {
    AvailableTitle->setBuddy(Available);
    ChosenTitle->setBuddy(Chosen);
    ChangeButton->setEnabled(false);
    QPushButton* accept = MakeAcceptButton();
    QPushButton* cancel = MakeCancelButton();

    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(16);
    lists->addWidget(AvailableTitle, 0, 0);
    lists->addWidget(ChosenTitle, 0, 1);
    lists->addWidget(Available, 1, 0);
    lists->addWidget(Chosen, 1, 1);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(AddButton);
    addRow->addStretch(1);
    auto* editRow = new QHBoxLayout;
    editRow->setSpacing(8);
    editRow->addWidget(ChangeButton);
    editRow->addWidget(RemoveButton);
    editRow->addStretch(1);
    lists->addLayout(addRow, 2, 0);
    lists->addLayout(editRow, 2, 1);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(1, 1);
    lists->setRowStretch(1, 1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(10);
    page->addLayout(lists, 1);
    page->addLayout(BottomRow({accept, cancel}));
    ChainTabOrder({Available, AddButton, Chosen, ChangeButton, RemoveButton, accept, cancel});
}

void ChoiceListsPage::ResetModels() { ShowTexts({}, {}); }

void ChoiceListsPage::ShowTexts(std::vector<std::string> available,
                                std::vector<std::string> chosen) {
    Available->SetTexts(std::move(available));
    Chosen->SetTexts(std::move(chosen));
    ChangeButton->setEnabled(false);
}

// ---- sensorsPage ----

SensorsPage::SensorsPage(QWidget* parent)
    : ChoiceListsPage({PageId::sensorsPage, "SensorListLBL", "SENSOR_LIST", "AvailableSensorList",
                       "SelectedSensorsLBL", "SELECTED_SENSORS", "SensorList", "AddSensorBtn",
                       "ChangeSensorBtn", "RemoveSensorBtn"},
                      parent),
      AvailableSensorList(Available),
      SensorList(Chosen),
      AddSensorBtn(AddButton),
      ChangeSensorBtn(ChangeButton),
      RemoveSensorBtn(RemoveButton) {}

void SensorsPage::ShowLists(const SensorListsBuild& build) {
    drivers_ = build.AvailableDrivers;
    sensors_ = build.Sensors;
    ShowTexts(TextsOf(drivers_, kText), TextsOf(sensors_, kText));
}

void SensorsPage::ResetModels() {
    drivers_.clear();
    sensors_.clear();
    ChoiceListsPage::ResetModels();
}

const CatalogueChoice* SensorsPage::SelectedDriver() const {
    return SelectedOf(AvailableSensorList, drivers_);
}

const SensorRow* SensorsPage::SelectedSensor() const { return SelectedOf(SensorList, sensors_); }

// ---- parameterPage ----

ParameterPage::ParameterPage(QWidget* parent)
    : ChoiceListsPage(
          {PageId::parameterPage, "ParameterListLBL", "PARAMETER_LIST", "AvailableParameterList",
           "SelectedParametersLBL", "SELECTED_PARAMETERS", "ParameterList", "AddParametersBtn",
           "ChangeCalculationBtn", "RemoveParametersBtn"},
          parent),
      AvailableParameterList(Available),
      ParameterList(Chosen),
      AddParametersBtn(AddButton),
      ChangeCalculationBtn(ChangeButton),
      RemoveParametersBtn(RemoveButton) {}

void ParameterPage::ShowLists(const TagListsBuild& build) {
    available_ = build.Available;
    chosen_ = build.Chosen;
    ShowTexts(TextsOf(available_, kLabel), TextsOf(chosen_, kLabel));
}

void ParameterPage::ResetModels() {
    available_.clear();
    chosen_.clear();
    ChoiceListsPage::ResetModels();
}

const TParameterListEntry* ParameterPage::SelectedAvailable() const {
    return SelectedOf(AvailableParameterList, available_);
}

const TParameterListEntry* ParameterPage::SelectedParameter() const {
    return SelectedOf(ParameterList, chosen_);
}

// ---- dataOutputPage ----

DataOutputPage::DataOutputPage(QWidget* parent)
    : ChoiceListsPage(
          {PageId::dataOutputPage, "DataOutputListLBL", "DATA_OUTPUT_LIST",
           "AvailableDataOutputList", "SelectedDataOutputsLBL", "SELECTED_DATA_OUTPUTS",
           "DataOutputList", "AddDataOutputBtn", "ChangeDataOutputBtn", "RemoveDataOutputBtn"},
          parent),
      AvailableDataOutputList(Available),
      DataOutputList(Chosen),
      AddDataOutputBtn(AddButton),
      ChangeDataOutputBtn(ChangeButton),
      RemoveDataOutputBtn(RemoveButton) {}

void DataOutputPage::ShowLists(const OutputListsBuild& build) {
    drivers_ = build.AvailableDrivers;
    outputs_ = build.DataOutputs;
    ShowTexts(TextsOf(drivers_, kText), TextsOf(outputs_, kText));
}

void DataOutputPage::ResetModels() {
    drivers_.clear();
    outputs_.clear();
    ChoiceListsPage::ResetModels();
}

const CatalogueChoice* DataOutputPage::SelectedDriver() const {
    return SelectedOf(AvailableDataOutputList, drivers_);
}

const DataOutputRow* DataOutputPage::SelectedDataOutput() const {
    return SelectedOf(DataOutputList, outputs_);
}

// ---- analogOutputPage ----

AnalogOutputPage::AnalogOutputPage(QWidget* parent)
    : ChoiceListsPage(
          {PageId::analogOutputPage, "ParameterListLBL2", "PARAMETER_LIST", "ParameterAnalogList",
           "AnalogOutputParametersLBL", "ANALOG_OUTPUT_PARAMETERS", "AnalogOutputList",
           "AddAnalogOutputBTN", "ChangeAnalogOutputBTN", "RemoveAnalogOutputBTN"},
          parent),
      ParameterAnalogList(Available),
      AnalogOutputList(Chosen),
      AddAnalogOutputBTN(AddButton),
      ChangeAnalogOutputBTN(ChangeButton),
      RemoveAnalogOutputBTN(RemoveButton) {
    // Choosing an analog output is all it takes to change it.
    connect(AnalogOutputList, &ItemList::RowClicked, this,
            [this] { ChangeAnalogOutputBTN->setEnabled(true); });
}

void AnalogOutputPage::ShowParameters(const std::vector<TParameterListEntry>& values) {
    values_ = values;
    ParameterAnalogList->SetTexts(TextsOf(values_, kLabel));
}

void AnalogOutputPage::ShowOutputs(const std::vector<AnalogOutputRow>& outputs) {
    outputs_ = outputs;
    AnalogOutputList->SetTexts(TextsOf(outputs_, kText));
    ChangeAnalogOutputBTN->setEnabled(false);
}

void AnalogOutputPage::ResetModels() {
    values_.clear();
    outputs_.clear();
    ChoiceListsPage::ResetModels();
}

const TParameterListEntry* AnalogOutputPage::SelectedParameter() const {
    return SelectedOf(ParameterAnalogList, values_);
}

const AnalogOutputRow* AnalogOutputPage::SelectedAnalogOutput() const {
    return SelectedOf(AnalogOutputList, outputs_);
}

}  // namespace zel
