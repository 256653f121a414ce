#pragma once
// An item's internal-inputs list as the calculation and data-output dialogs show it: one row
// per input, "name = the output it takes", edited through a working copy in the internal-input
// picker.
//
// Fixed list: the driver's input definitions decide the inputs, one per definition in their
// order (a kept input by id, else a new one on the first output the definition accepts);
// inputs with other ids are dropped.
//
// Open list (a data output whose driver's first input definition has the id "*"): the inputs
// are the user's, each checked against that definition; the user adds one, adds one for every
// output the definition accepts, or removes one (never the last).
//
//     zel::InputListEditor inputs =
//         zel::InputListEditor::ForCalculation(context, calculation, driver);
//     inputs.FillInputsList();
//
// The editor borrows the document the item belongs to, its device mask and the catalogue (its
// context, which the checks run against), the item's input list, the definitions and the owning
// calculation for the dialog's life.

#include <memory>
#include <vector>

#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/KeyValueRows.h"
#include "model/CheckContext.h"

class TZelActuator;
class TZelActuatorDriver;
class TZelCalculation;
class TZelCalculationDriver;
class TZelInternalInput;
class TZelInternalInputs;
class TZelInternalInputDrivers;
class TZelXmlNode;

namespace zel {

class InputListEditor {
public:
    // The context's document and mask: where the outputs an input may take are found; the
    // context: what the inputs are checked against; `inputs`: the item's list field; `definitions`:
    // the driver's input definitions (null: none, and the fill leaves the inputs alone); `owner`:
    // the calculation that owns the inputs, or null; `editable`: false when the rows may not be
    // edited.
    InputListEditor(CheckContext context, std::unique_ptr<TZelInternalInputs>& inputs,
                    const TZelInternalInputDrivers* definitions, const TZelCalculation* owner,
                    bool editable);

    // A calculation's inputs: it may not take its own first output.
    static InputListEditor ForCalculation(CheckContext context, TZelCalculation& calculation,
                                          const TZelCalculationDriver* driver);
    // A data output's inputs: not editable for the data output of type "log", whose inputs
    // are the logged tags.
    static InputListEditor ForDataOutput(CheckContext context, TZelActuator& dataOutput,
                                         const TZelActuatorDriver* driver);

    // Rebuilds the item's chain (see above); each row shows the input's check text, whether it
    // passes or not. In an open list a single input that fails its check gets no row and is
    // dropped.
    void FillInputsList();

    // Whether the list is open (see above).
    bool IsOpen() const;
    // Open list only: replaces the inputs by one per output the definition accepts, numbered
    // 1, 2, 3 in document order (sensors, then calculations).
    void AddAllInputs();
    // Open list only: a new input without a source yet, its id one above the largest of the
    // list; returns its row (-1 when nothing was added). The dialog then lets the user pick
    // its source.
    int AddInput();
    // Open list only: removes the row and its input, unless it is the last one.
    bool RemoveInput(int row);

    const std::vector<KeyValueRow>& Rows() const { return rows_; }
    bool HasRow(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }
    bool Editable() const { return editable_; }
    const TZelCalculation* Owner() const { return owner_; }
    // Where the outputs an input may take are found, for the picker of a row.
    CheckContext Context() const { return context_; }

    // Head of the definitions chain the picker and the row checks use.
    TZelXmlNode* DefinitionChain() const;
    // A copy of the row's input for the picker; null without such a row or when the list is
    // not editable.
    std::unique_ptr<TZelInternalInput> WorkingCopy(int row) const;
    // Copies an accepted working copy back into the row's input and refreshes the row.
    void Store(int row, TZelInternalInput& copy);

private:
    TZelInternalInput* RowInput(int row) const;
    // The check of `input` against `definitions` that its row shows.
    CheckOutcome Check(TZelInternalInput& input, TZelXmlNode* definitions) const;

    CheckContext context_;
    std::unique_ptr<TZelInternalInputs>& inputs_;
    const TZelInternalInputDrivers* definitions_;
    const TZelCalculation* owner_;
    bool editable_;
    std::vector<KeyValueRow> rows_;
};

}  // namespace zel
