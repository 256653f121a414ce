#pragma once
// The configuration pages that set what may still be added beside what is chosen: sensors,
// parameters (values), data outputs and analog outputs. Each shows two lists with their
// titles, an add button under the list on the left and change and remove buttons under the
// chosen list, and keeps what each row stands for as a value (ids and positions, never a
// pointer into the document). The page keeps its widgets; the window hears what the user
// asks for through the page's signals and answers with the handlers of its concern.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/logic/rows/CatalogueChoices.h"
#include "app/logic/rows/OutputLists.h"
#include "app/logic/rows/ParameterEntry.h"
#include "app/logic/rows/ParameterLists.h"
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

    // How many rows the chosen list shows.
    int ChosenCount() const;
    // Whether the chosen row may be changed: the window decides it when a row is chosen, and
    // a double-click on a row changes it only then.
    bool ChangeEnabled() const;
    void SetChangeEnabled(bool enabled);

signals:
    // The add button, or a double-click (or Enter) on a row that may be added.
    void AddRequested();
    // The change button, or a double-click (or Enter) on a chosen row.
    void ChangeRequested();
    void RemoveRequested();
    // A newly chosen row of the chosen list.
    void ChosenRowClicked();

protected:
    void ShowAvailableTexts(std::vector<std::string> texts);
    // The change button waits for a new choice.
    void ShowChosenTexts(std::vector<std::string> texts);
    // The selected rows; -1 when none.
    int SelectedAvailableRow() const;
    int SelectedChosenRow() const;

private:
    QLabel* const availableTitle_;
    ItemList* const available_;
    QLabel* const chosenTitle_;
    ItemList* const chosen_;
    QPushButton* const addButton_;
    QPushButton* const changeButton_;
    QPushButton* const removeButton_;
};

// The line a row shows.
inline const std::string& ChoiceText(const TParameterListEntry& entry) { return entry.Label; }
template <class Row>
const std::string& ChoiceText(const Row& row) {
    return row.Text;
}

// The rows behind both lists of a choice-lists page.
template <class AvailableRow, class ChosenRow>
class ChoiceLists : public ChoiceListsPage {
public:
    using ChoiceListsPage::ChoiceListsPage;

    void ShowAvailable(std::vector<AvailableRow> rows) {
        available_ = std::move(rows);
        ShowAvailableTexts(TextsOf(available_));
    }
    void ShowChosen(std::vector<ChosenRow> rows) {
        chosen_ = std::move(rows);
        ShowChosenTexts(TextsOf(chosen_));
    }
    void ResetModels() override {
        available_.clear();
        chosen_.clear();
        ChoiceListsPage::ResetModels();
    }
    // The rows behind the selected lines; null when none.
    const AvailableRow* SelectedAvailable() const {
        return RowAt(available_, SelectedAvailableRow());
    }
    const ChosenRow* SelectedChosen() const { return RowAt(chosen_, SelectedChosenRow()); }
    const std::vector<ChosenRow>& ChosenRows() const { return chosen_; }

private:
    template <class Row>
    static std::vector<std::string> TextsOf(const std::vector<Row>& rows) {
        std::vector<std::string> texts;
        texts.reserve(rows.size());
        for (const Row& row : rows) texts.push_back(ChoiceText(row));
        return texts;
    }
    template <class Row>
    static const Row* RowAt(const std::vector<Row>& rows, int row) {
        return row >= 0 && row < static_cast<int>(rows.size())
                   ? &rows[static_cast<std::size_t>(row)]
                   : nullptr;
    }

    std::vector<AvailableRow> available_;
    std::vector<ChosenRow> chosen_;
};

// sensorsPage: the sensor drivers that may be added and the configured sensors.
class SensorsPage final : public ChoiceLists<CatalogueChoice, SensorRow> {
    Q_OBJECT
public:
    explicit SensorsPage(QWidget* parent = nullptr);

    void ShowLists(SensorListsBuild build) {
        ShowAvailable(std::move(build.AvailableDrivers));
        ShowChosen(std::move(build.Sensors));
    }
    const CatalogueChoice* SelectedDriver() const { return SelectedAvailable(); }
    const SensorRow* SelectedSensor() const { return SelectedChosen(); }
    const std::vector<SensorRow>& SensorRows() const { return ChosenRows(); }
};

// parameterPage: the values that may be added and the values in use.
class ParameterPage final : public ChoiceLists<TParameterListEntry, TParameterListEntry> {
    Q_OBJECT
public:
    explicit ParameterPage(QWidget* parent = nullptr);

    // The values that may be added and those in use (from the tag-list build).
    void ShowLists(std::vector<TParameterListEntry> available,
                   std::vector<TParameterListEntry> chosen) {
        ShowAvailable(std::move(available));
        ShowChosen(std::move(chosen));
    }
    const TParameterListEntry* SelectedParameter() const { return SelectedChosen(); }
    const std::vector<TParameterListEntry>& ParameterRows() const { return ChosenRows(); }
};

// dataOutputPage: the actuator drivers that may be added and the configured data outputs.
class DataOutputPage final : public ChoiceLists<CatalogueChoice, DataOutputRow> {
    Q_OBJECT
public:
    explicit DataOutputPage(QWidget* parent = nullptr);

    void ShowLists(const OutputListsBuild& build) {
        ShowAvailable(build.AvailableDrivers);
        ShowChosen(build.DataOutputs);
    }
    const CatalogueChoice* SelectedDriver() const { return SelectedAvailable(); }
    const DataOutputRow* SelectedDataOutput() const { return SelectedChosen(); }
};

// analogOutputPage: the values in use and the analog outputs they drive. Choosing an analog
// output is all it takes to change it.
class AnalogOutputPage final : public ChoiceLists<TParameterListEntry, AnalogOutputRow> {
    Q_OBJECT
public:
    explicit AnalogOutputPage(QWidget* parent = nullptr);

    // The values (from the tag-list build) and the analog outputs (from the output build).
    void ShowParameters(std::vector<TParameterListEntry> values) {
        ShowAvailable(std::move(values));
    }
    void ShowOutputs(std::vector<AnalogOutputRow> outputs) { ShowChosen(std::move(outputs)); }
    const TParameterListEntry* SelectedParameter() const { return SelectedAvailable(); }
    const AnalogOutputRow* SelectedAnalogOutput() const { return SelectedChosen(); }
};

}  // namespace zel
