#pragma once
// The rules of the averaging-calculation dialog (TCalculationMiddleForm) without Qt. The
// driver defines the outputs in pairs (rows 2k and 2k+1), each pair fed by one input whose id
// is output id / 2 + 1. The user ticks outputs from the top: a pair opens the next one, and
// its first tick makes the pair's input (whose source is picked at once); unticking is refused
// while another calculation takes the output or, for a whole pair, while a later pair is in
// use. OK stores the ticked outputs; with none ticked the calculation is removed.
//
// Input changes and the removal of references to an unticked output (from data outputs and
// alarms) take effect at once; the caller's snapshot undoes them. The editor borrows the
// document the calculation belongs to, the document's device mask, the catalogue (the checks
// run against these three) and the calculation for the dialog's life.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/ParameterListEditor.h"
#include "model/CheckContext.h"

class TZelCalculation;
class TZelCalculationDriver;
class TZelInternalInput;
class TZelInternalOutput;
class TZelXmlNode;

namespace zel {

struct AveragingRow {
    std::string Text;
    bool Checked = false;
    bool Enabled = false;
};

class AveragingOutputsEditor {
public:
    AveragingOutputsEditor(EditContext context, TZelCalculation& calculation);
    ~AveragingOutputsEditor();

    const std::vector<AveragingRow>& Rows() const { return rows_; }
    std::optional<ParameterListEditor> Parameters;
    bool ParametersShown() const { return Parameters && !Parameters->Rows().empty(); }

    // What a tick or an untick came to: refused (the row keeps its state) with a message or
    // silently; and whether the source of the pair's new input is to be picked now.
    struct Toggle {
        bool Done = true;
        std::string Message;  // shown when not empty
        bool PickSource = false;
    };
    Toggle SetChecked(int row, bool checked);

    // The pair's input of a ticked row, as a working copy for the picker; null otherwise.
    std::unique_ptr<TZelInternalInput> SourceCopy(int row) const;
    // Head of the driver's input definitions (the picker's and the checks').
    TZelXmlNode* InputDefinitions() const;
    const TZelCalculation& Calculation() const { return calculation_; }
    // Where the picker finds the outputs a source may be, and what it checks the source against.
    CheckContext Context() const { return context_; }
    // Stores a picked source back into the pair's input and refreshes the pair's texts.
    void StoreSource(int row, const TZelInternalInput& copy);

    // OK: the ticked outputs become the calculation's; with none ticked (and rows to tick) the
    // calculation is removed from the document (Removed()); otherwise it is checked, and a
    // failure rebuilds the rows from the outputs now stored.
    AcceptResult Accept();
    bool Removed() const { return removed_; }

private:
    void FillOutputList();
    TZelInternalInput* PairInput(int row) const;
    std::string InputSuffix(TZelInternalInput* input) const;
    std::string RowText(int row) const;
    void RefreshPairTexts(int pair);
    bool HasRow(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }

    EditContext context_;
    TZelCalculation& calculation_;
    const TZelCalculationDriver* driver_;
    std::vector<AveragingRow> rows_;
    std::vector<std::unique_ptr<TZelInternalOutput>> outputs_;  // one per row, owned until OK
    bool removed_ = false;
};

}  // namespace zel
