#pragma once
// The configuration pages that set what may still be added beside what is chosen: sensors,
// parameters (values), data outputs and analog outputs. Each shows two lists with their
// titles, an add button under the list on the left and change and remove buttons under the
// chosen list, and keeps what each row stands for as a value (ids and positions, never a
// pointer into the document). The buttons' handlers are the window's.

#include <string_view>
#include <vector>

#include "app/logic/CatalogueChoices.h"
#include "app/logic/OutputLists.h"
#include "app/logic/ParameterEntry.h"
#include "app/logic/ParameterLists.h"
#include "app/pages/Page.h"

class QLabel;
class QPushButton;

namespace zel {

class ItemList;

struct ChoiceListsSetup {
    PageId Id;
    std::string_view AvailableLabel;  // object name of the left title
    std::string_view AvailableKey;
    std::string_view AvailableList;
    std::string_view ChosenLabel;
    std::string_view ChosenKey;
    std::string_view ChosenList;
    std::string_view AddButton;
    std::string_view ChangeButton;
    std::string_view RemoveButton;
};

class ChoiceListsPage : public Page {
    Q_OBJECT
public:
    ChoiceListsPage(const ChoiceListsSetup& setup, QWidget* parent);

    void ResetModels() override;

    QLabel* const AvailableTitle;
    ItemList* const Available;
    QLabel* const ChosenTitle;
    ItemList* const Chosen;
    QPushButton* const AddButton;
    QPushButton* const ChangeButton;
    QPushButton* const RemoveButton;

protected:
    // Replaces the texts of both lists; the change button waits for a new choice.
    void ShowTexts(std::vector<std::string> available, std::vector<std::string> chosen);
};

// sensorsPage: the sensor drivers that may be added and the configured sensors.
class SensorsPage final : public ChoiceListsPage {
    Q_OBJECT
public:
    explicit SensorsPage(QWidget* parent = nullptr);

    void ShowLists(const SensorListsBuild& build);
    void ResetModels() override;
    // The chosen rows; null when none.
    const CatalogueChoice* SelectedDriver() const;
    const SensorRow* SelectedSensor() const;
    const std::vector<SensorRow>& SensorRows() const { return sensors_; }

    ItemList* const AvailableSensorList;
    ItemList* const SensorList;
    QPushButton* const AddSensorBtn;
    QPushButton* const ChangeSensorBtn;
    QPushButton* const RemoveSensorBtn;

private:
    std::vector<CatalogueChoice> drivers_;
    std::vector<SensorRow> sensors_;
};

// parameterPage: the values that may be added and the values in use.
class ParameterPage final : public ChoiceListsPage {
    Q_OBJECT
public:
    explicit ParameterPage(QWidget* parent = nullptr);

    void ShowLists(const TagListsBuild& build);
    void ResetModels() override;
    const TParameterListEntry* SelectedAvailable() const;
    const TParameterListEntry* SelectedParameter() const;
    const std::vector<TParameterListEntry>& ParameterRows() const { return chosen_; }

    ItemList* const AvailableParameterList;
    ItemList* const ParameterList;
    QPushButton* const AddParametersBtn;
    QPushButton* const ChangeCalculationBtn;
    QPushButton* const RemoveParametersBtn;

private:
    std::vector<TParameterListEntry> available_;
    std::vector<TParameterListEntry> chosen_;
};

// dataOutputPage: the actuator drivers that may be added and the configured data outputs.
class DataOutputPage final : public ChoiceListsPage {
    Q_OBJECT
public:
    explicit DataOutputPage(QWidget* parent = nullptr);

    void ShowLists(const OutputListsBuild& build);
    void ResetModels() override;
    const CatalogueChoice* SelectedDriver() const;
    const DataOutputRow* SelectedDataOutput() const;

    ItemList* const AvailableDataOutputList;
    ItemList* const DataOutputList;
    QPushButton* const AddDataOutputBtn;
    QPushButton* const ChangeDataOutputBtn;
    QPushButton* const RemoveDataOutputBtn;

private:
    std::vector<CatalogueChoice> drivers_;
    std::vector<DataOutputRow> outputs_;
};

// analogOutputPage: the values in use and the analog outputs they drive.
class AnalogOutputPage final : public ChoiceListsPage {
    Q_OBJECT
public:
    explicit AnalogOutputPage(QWidget* parent = nullptr);

    // The values (from the tag-list build) and the analog outputs (from the output build).
    void ShowParameters(const std::vector<TParameterListEntry>& values);
    void ShowOutputs(const std::vector<AnalogOutputRow>& outputs);
    void ResetModels() override;
    const TParameterListEntry* SelectedParameter() const;
    const AnalogOutputRow* SelectedAnalogOutput() const;

    ItemList* const ParameterAnalogList;
    ItemList* const AnalogOutputList;
    QPushButton* const AddAnalogOutputBTN;
    QPushButton* const ChangeAnalogOutputBTN;
    QPushButton* const RemoveAnalogOutputBTN;

private:
    std::vector<TParameterListEntry> values_;
    std::vector<AnalogOutputRow> outputs_;
};

}  // namespace zel
