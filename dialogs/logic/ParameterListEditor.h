#pragma once
// An item's parameters list as the item dialogs show it (sensor, data output, calculation,
// averaging calculation, ID attributes): one row per parameter the definitions list, in their
// order, each "name = displayed value"; a row is edited through a working copy in the
// parameter-value dialog.
//
//     zel::ParameterListEditor parameters =
//         zel::ParameterListEditor::For(context, sensor, driver);
//     parameters.FillParametersList();
//
// The editor borrows the document the item belongs to, its device mask and the catalogue (its
// context, which the parameters' checks run against), the item's parameter list and the definitions
// for the dialog's life.

#include <memory>
#include <vector>

#include "dialogs/logic/KeyValueRows.h"
#include "model/CheckContext.h"

class TZelParameter;
class TZelParameters;
class TZelDeviceParameters;
class TZelXmlNode;

namespace zel {

class ParameterListEditor {
public:
    // `parameters`: the item's list field (made when the fill finds none); `definitions`:
    // the definitions the list follows (null: none).
    ParameterListEditor(CheckContext context, std::unique_ptr<TZelParameters>& parameters,
                        const TZelDeviceParameters* definitions);

    // The item's parameters and the parameter definitions of its driver (or of an output's
    // definition); `driver` may be null.
    template <class Item, class Driver>
    static ParameterListEditor For(CheckContext context, Item& item, const Driver* driver) {
        return ParameterListEditor(context, item.Parameters,
                                   driver != nullptr ? driver->Parameters.get() : nullptr);
    }

    // Rebuilds the item's chain from the definitions: a kept parameter (by id) keeps its
    // value, a new one takes the default, one the definitions lack is dropped; parameters of
    // hidden definitions stay in the item without a row. Each row shows the parameter's check
    // text, whether it passes or not.
    void FillParametersList();

    const std::vector<KeyValueRow>& Rows() const { return rows_; }
    bool HasRow(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }

    // Head of the definitions chain the parameter-value dialog checks against.
    TZelXmlNode* DefinitionChain() const;
    // A copy of the row's parameter for the parameter-value dialog; null without such a row.
    std::unique_ptr<TZelParameter> WorkingCopy(int row) const;
    // Copies an accepted working copy back into the row's parameter and refreshes the row.
    void Store(int row, TZelParameter& copy);

    // What the parameter-value dialog checks a row against besides the definitions.
    CheckContext Context() const { return context_; }

private:
    TZelParameter* RowParameter(int row) const;
    // The row of `parameter`, from its check against `definitions`.
    KeyValueRow ParameterRow(TZelParameter& parameter, TZelXmlNode* definitions) const;

    CheckContext context_;
    std::unique_ptr<TZelParameters>& parameters_;
    const TZelDeviceParameters* definitions_;
    std::vector<KeyValueRow> rows_;
    // Position of each row's parameter in the item's chain (hidden ones have no row).
    std::vector<int> positions_;
};

}  // namespace zel
