/*
 * Builds the two-list layout shared by the choice-lists pages, and the four pages that differ only
 * in the object names and message keys they pass in. The constructor connects each button, and
 * each list's row activation, to the page's signals, so requests leave the page as signals and the
 * widgets stay private. Row texts arrive through ShowAvailableTexts and ShowChosenTexts. Each
 * refill of the chosen list disables the change button again, and it stays disabled until
 * SetChangeEnabled is called; the analog output page does that on every row click.
 */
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

// Parented to the page at once, so Qt deletes the list with the page; the object name comes from
// the setup, so each page's lists carry their own names.
ItemList* MakeList(QWidget* parent, std::string_view name) {
    auto* list = new ItemList(parent);
    list->setObjectName(Q(name));
    return list;
}

}  // namespace

// Every widget is made in the initializer list so the const pointers are set once; labels and
// buttons take their object name and message key from the setup.
ChoiceListsPage::ChoiceListsPage(const ChoiceListsSetup& setup, QWidget* parent)
    : Page(setup.Id, parent),
      availableTitle_(MakeLabel(setup.AvailableLabel, setup.AvailableKey)),
      available_(MakeList(this, setup.AvailableList)),
      chosenTitle_(MakeLabel(setup.ChosenLabel, setup.ChosenKey)),
      chosen_(MakeList(this, setup.ChosenList)),
      addButton_(MakeButton(setup.AddButton, "ADD_BTN")),
      changeButton_(MakeButton(setup.ChangeButton, "ADVANCED_BTN")),
      removeButton_(MakeButton(setup.RemoveButton, "REMOVE_BTN")) {
    // A buddy lets the label's shortcut move the focus to its list.
    availableTitle_->setBuddy(available_);
    chosenTitle_->setBuddy(chosen_);
    // No chosen row is selected yet, so there is nothing to change.
    changeButton_->setEnabled(false);
    QPushButton* accept = MakeAcceptButton();
    QPushButton* cancel = MakeCancelButton();

    // A double-click (or Enter) on a row acts like the button under its list.
    connect(addButton_, &QPushButton::clicked, this, &ChoiceListsPage::AddRequested);
    connect(available_, &ItemList::RowActivated, this, &ChoiceListsPage::AddRequested);
    connect(changeButton_, &QPushButton::clicked, this, &ChoiceListsPage::ChangeRequested);
    connect(chosen_, &ItemList::RowActivated, this, &ChoiceListsPage::ChangeRequested);
    // A plain click is reported apart from activation, so Change can be enabled without starting a
    // change.
    connect(chosen_, &ItemList::RowClicked, this, &ChoiceListsPage::ChosenRowClicked);
    connect(removeButton_, &QPushButton::clicked, this, &ChoiceListsPage::RemoveRequested);

    // Row 0 holds the titles, row 1 the lists and row 2 the buttons under each list; equal column
    // stretch keeps both lists the same width, and the row stretch gives any extra height to the
    // lists.
    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(16);
    lists->addWidget(availableTitle_, 0, 0);
    lists->addWidget(chosenTitle_, 0, 1);
    lists->addWidget(available_, 1, 0);
    lists->addWidget(chosen_, 1, 1);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(addButton_);
    addRow->addStretch(1);
    auto* editRow = new QHBoxLayout;
    editRow->setSpacing(8);
    editRow->addWidget(changeButton_);
    editRow->addWidget(removeButton_);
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
    // Tab goes from the left list to its button, then the chosen list and its two buttons, then
    // the bottom row.
    ChainTabOrder({available_, addButton_, chosen_, changeButton_, removeButton_, accept, cancel});
}

// Going through the Show methods instead of clearing the lists directly also disables the change
// button.
void ChoiceListsPage::ResetModels() {
    ShowAvailableTexts({});
    ShowChosenTexts({});
}

int ChoiceListsPage::ChosenCount() const { return chosen_->RowCount(); }

bool ChoiceListsPage::ChangeEnabled() const { return changeButton_->isEnabled(); }

void ChoiceListsPage::SetChangeEnabled(bool enabled) { changeButton_->setEnabled(enabled); }

void ChoiceListsPage::ShowAvailableTexts(std::vector<std::string> texts) {
    available_->SetTexts(std::move(texts));
}

void ChoiceListsPage::ShowChosenTexts(std::vector<std::string> texts) {
    chosen_->SetTexts(std::move(texts));
    // After a refill the old index may stand for a different row, so Change waits for a fresh
    // click.
    changeButton_->setEnabled(false);
}

// A plain row index; ChoiceLists checks it against its row vector before using it.
int ChoiceListsPage::SelectedAvailableRow() const { return available_->SelectedRow(); }

int ChoiceListsPage::SelectedChosenRow() const { return chosen_->SelectedRow(); }

// ---- the pages: their names ----

SensorsPage::SensorsPage(QWidget* parent)
    : ChoiceLists({PageId::sensorsPage, "SensorListLBL", "SENSOR_LIST", "AvailableSensorList",
                   "SelectedSensorsLBL", "SELECTED_SENSORS", "SensorList", "AddSensorBtn",
                   "ChangeSensorBtn", "RemoveSensorBtn"},
                  parent) {}

// Same layout as the sensors page; only the names and keys differ.
ParameterPage::ParameterPage(QWidget* parent)
    : ChoiceLists(
          {PageId::parameterPage, "ParameterListLBL", "PARAMETER_LIST", "AvailableParameterList",
           "SelectedParametersLBL", "SELECTED_PARAMETERS", "ParameterList", "AddParametersBtn",
           "ChangeCalculationBtn", "RemoveParametersBtn"},
          parent) {}

DataOutputPage::DataOutputPage(QWidget* parent)
    : ChoiceLists(
          {PageId::dataOutputPage, "DataOutputListLBL", "DATA_OUTPUT_LIST",
           "AvailableDataOutputList", "SelectedDataOutputsLBL", "SELECTED_DATA_OUTPUTS",
           "DataOutputList", "AddDataOutputBtn", "ChangeDataOutputBtn", "RemoveDataOutputBtn"},
          parent) {}

// The left list shows values rather than drivers, under the same PARAMETER_LIST title as the
// parameter page but with a label object name of its own.
AnalogOutputPage::AnalogOutputPage(QWidget* parent)
    : ChoiceLists(
          {PageId::analogOutputPage, "ParameterListLBL2", "PARAMETER_LIST", "ParameterAnalogList",
           "AnalogOutputParametersLBL", "ANALOG_OUTPUT_PARAMETERS", "AnalogOutputList",
           "AddAnalogOutputBTN", "ChangeAnalogOutputBTN", "RemoveAnalogOutputBTN"},
          parent) {
    // The lambda is tied to this page, so the connection ends with it; since ShowChosen disables
    // the button again, each refill needs a new click.
    connect(this, &ChoiceListsPage::ChosenRowClicked, this, [this] { SetChangeEnabled(true); });
}

}  // namespace zel
