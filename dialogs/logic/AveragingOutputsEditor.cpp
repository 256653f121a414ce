/*
 * Keeps the averaging dialog's rows as its own copies of the driver's outputs, one per output
 * definition, and applies ticks and unticks to the calculation's inputs and the document's
 * references at once. FillOutputList builds the rows from stored outputs or driver defaults and
 * works out which rows are enabled; SetChecked creates or unlinks a pair's input and opens or
 * closes the next pair; StoreSource writes a picked source back. Accept moves the ticked copies
 * into the calculation, which leaves outputs_ empty until the rows are rebuilt.
 */
#include "dialogs/logic/AveragingOutputsEditor.h"

#include <algorithm>

#include "dialogs/logic/KeyValueRows.h"
#include "dialogs/logic/WorkingCopy.h"
#include "model/ValidationPass.h"
#include "model/ZelCalculation.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputDriver.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputDriver.h"
#include "model/ZelInternalOutputs.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "ui/logic/ValueRemoval.h"

namespace zel {

namespace {

// The input a pair of outputs belongs to: outputs "0" and "1" to input "1", "2" and "3" to
// input "2", and so on.
std::string PairInputId(const TZelInternalOutput& output) {
    // Example: output "3" gives 3 / 2 + 1 = 2; an id ReadInt cannot read counts as 0 and maps to
    // input "1".
    return std::to_string(ReadInt(output.Id, 0) / 2 + 1);
}

}  // namespace

AveragingOutputsEditor::AveragingOutputsEditor(EditContext context, TZelCalculation& calculation)
    : context_(context),
      calculation_(calculation),
      driver_(context.Mask != nullptr ? context.Mask->FindCalculationDriver(calculation.Driver)
                                      : nullptr) {
    // Without a driver or any parameter definition, the calculation keeps no parameters.
    if (driver_ == nullptr || FirstListItem(driver_->Parameters.get()) == nullptr) {
        calculation.Parameters.reset();
    } else {
        Parameters.emplace(ParameterListEditor::For(context, calculation, driver_));
        Parameters->FillParametersList();
    }
    // Both lists are made here because later steps dereference them: FillOutputList and Accept use
    // Outputs, SetChecked inserts into and unlinks from Inputs.
    if (!calculation.Inputs) calculation.Inputs = std::make_unique<TZelInternalInputs>();
    if (!calculation.Outputs) calculation.Outputs = std::make_unique<TZelInternalOutputs>();
    FillOutputList();
}

AveragingOutputsEditor::~AveragingOutputsEditor() = default;

TZelXmlNode* AveragingOutputsEditor::InputDefinitions() const {
    return driver_ != nullptr && driver_->Inputs ? driver_->Inputs->Child.get() : nullptr;
}

TZelInternalInput* AveragingOutputsEditor::PairInput(int row) const {
    if (!HasRow(row) || !calculation_.Inputs) return nullptr;
    return static_cast<TZelInternalInput*>(TZelXmlNode::FindById(
        calculation_.Inputs->Child.get(), PairInputId(*outputs_[static_cast<std::size_t>(row)])));
}

std::string AveragingOutputsEditor::InputSuffix(TZelInternalInput* input) const {
    if (input == nullptr) return {};
    // The input is checked afresh each time a row text is built, and the row shows the part of the
    // check's text after its first '='.
    return "; " + TextAfterFirstEquals(
                      RunCheck(ValidationPass(context_), *input, InputDefinitions()).Text);
}

std::string AveragingOutputsEditor::RowText(int row) const {
    const TZelInternalOutput& output = *outputs_[static_cast<std::size_t>(row)];
    TZelInternalInput* input = PairInput(row);
    // An untyped output shows its name plus the input's suffix; a typed one shows only its type
    // until the pair has an input.
    if (output.Type.empty()) return output.Name + InputSuffix(input);
    if (input == nullptr) return output.Type;
    return output.Type + "; " + output.Name + InputSuffix(input);
}

void AveragingOutputsEditor::FillOutputList() {
    rows_.clear();
    outputs_.clear();
    // With no output or no input definitions the rows stay empty, and Accept then checks the
    // calculation as it stands.
    if (driver_ == nullptr || FirstListItem(driver_->Outputs.get()) == nullptr ||
        FirstListItem(driver_->Inputs.get()) == nullptr)
        return;
    for (TZelInternalOutputDriver& definition : ListItems(driver_->Outputs.get())) {
        auto output = std::make_unique<TZelInternalOutput>();
        const auto* stored = static_cast<const TZelInternalOutput*>(
            TZelXmlNode::FindById(calculation_.Outputs->Child.get(), definition.Id));
        // A stored output is copied so that the row edits its own copy; otherwise the copy starts
        // from the driver's defaults. A row starts ticked exactly when its output was stored.
        if (stored != nullptr)
            output->Assign(*stored);
        else
            output->SetFromDriver(definition);
        RunCheck(ValidationPass(context_), *output, &definition);
        outputs_.push_back(std::move(output));
        rows_.push_back({{}, stored != nullptr, false});
    }
    const int count = static_cast<int>(rows_.size());
    for (int row = 0; row < count; ++row) rows_[static_cast<std::size_t>(row)].Text = RowText(row);
    // The first pair, and for each ticked pair itself and the next one.
    for (int row = 0; row < std::min(count, 2); ++row)
        rows_[static_cast<std::size_t>(row)].Enabled = true;
    // Stopping two rows before the end means ticks in the last pair open nothing further. Example:
    // with 6 rows and row 1 ticked, rows 0 to 3 are enabled.
    for (int row = 0; row < count - 2; ++row) {
        if (!rows_[static_cast<std::size_t>(row)].Checked) continue;
        for (int other = row / 2 * 2; other < std::min(count, row / 2 * 2 + 4); ++other)
            rows_[static_cast<std::size_t>(other)].Enabled = true;
    }
}

AveragingOutputsEditor::Toggle AveragingOutputsEditor::SetChecked(int row, bool checked) {
    // A missing or disabled row, or one already in the requested state, is refused silently and
    // left as it is.
    if (!HasRow(row) || !rows_[static_cast<std::size_t>(row)].Enabled ||
        rows_[static_cast<std::size_t>(row)].Checked == checked)
        return {false, {}, false};
    const int count = static_cast<int>(rows_.size());
    const int pair = row / 2 * 2;
    // Example: with 6 rows, row 4 or 5 lies in pair 4, and 4 + 2 >= 6 makes it the last pair.
    const bool lastPair = pair + 2 >= count;
    const auto setRows = [&](int from, auto&& change) {
        for (int other = from; other < std::min(count, from + 2); ++other)
            change(rows_[static_cast<std::size_t>(other)],
                   *outputs_[static_cast<std::size_t>(other)]);
    };
    AveragingRow& state = rows_[static_cast<std::size_t>(row)];
    const TZelInternalOutput& output = *outputs_[static_cast<std::size_t>(row)];

    if (checked) {
        Toggle toggle;
        // Only the pair's first tick creates the input; a tick on the mate reuses the input
        // already there.
        if (PairInput(row) == nullptr) {
            const auto* definition = static_cast<const TZelInternalInputDriver*>(
                TZelXmlNode::FindById(InputDefinitions(), PairInputId(output)));
            if (definition == nullptr) return {false, {}, false};
            auto input = std::make_unique<TZelInternalInput>();
            {
                // The first output the definition accepts, judged with the editor's mask.
                const ValidationPass pass(context_);
                input->SetFromDriver(*definition);
            }
            TZelXmlNode::InsertSorted(calculation_.Inputs->Child, std::move(input));
            // The caller is told to pick the new input's source straight away.
            toggle.PickSource = true;
        }
        state.Checked = true;
        // Ticking opens the next pair for ticking.
        if (!lastPair) setRows(pair + 2, [](AveragingRow& next, auto&) { next.Enabled = true; });
        RefreshPairTexts(pair);
        return toggle;
    }

    const std::string reference = "calculation." + calculation_.Id + "." + output.Id;
    std::string user;
    // Another calculation taking this output blocks the untick, with that calculation named in the
    // message.
    if (UsedByCalculation(context_.Document, reference, &user))
        return {false, UsedByCalculationText(user), false};
    // row ^ 1 is the other row of the same pair: 4 and 5 map to each other.
    const int mate = row ^ 1;
    const bool mateChecked = mate < count && rows_[static_cast<std::size_t>(mate)].Checked;
    // The pair only closes when its mate is unticked too: refused while any later-pair row is
    // ticked, else the shared input is unlinked, both texts fall back to the output names, and the
    // next pair is disabled.
    if (!mateChecked) {
        bool laterInUse = false;
        if (!lastPair)
            setRows(pair + 2, [&](AveragingRow& next, auto&) { laterInUse |= next.Checked; });
        if (laterInUse) return {false, Text("DELETE_FROM_END_OF_LIST"), false};
        if (TZelInternalInput* input = PairInput(row))
            UnlinkNode(calculation_.Inputs->Child, input);
        setRows(pair, [](AveragingRow& both, TZelInternalOutput& its) { both.Text = its.Name; });
        if (!lastPair) setRows(pair + 2, [](AveragingRow& next, auto&) { next.Enabled = false; });
    }
    state.Checked = false;
    // References to the unticked output are removed from the document now, not at OK.
    RemoveReferences(context_.Document, reference);
    return {};
}

std::unique_ptr<TZelInternalInput> AveragingOutputsEditor::SourceCopy(int row) const {
    // Only a ticked row has a source to edit.
    if (!HasRow(row) || !rows_[static_cast<std::size_t>(row)].Checked) return nullptr;
    return WorkingCopyOf(PairInput(row));
}

void AveragingOutputsEditor::StoreSource(int row, const TZelInternalInput& copy) {
    TZelInternalInput* input = PairInput(row);
    if (input == nullptr) return;
    input->Assign(copy);
    // The whole pair is refreshed because both rows show the shared input.
    RefreshPairTexts(row / 2 * 2);
}

void AveragingOutputsEditor::RefreshPairTexts(int pair) {
    for (int row = pair; row < std::min(static_cast<int>(rows_.size()), pair + 2); ++row)
        rows_[static_cast<std::size_t>(row)].Text = RowText(row);
}

AcceptResult AveragingOutputsEditor::Accept() {
    TZelXmlNode* drivers =
        context_.Mask != nullptr ? context_.Mask->FirstCalculationDriver() : nullptr;
    // Without rows the calculation is checked as it stands, and its stored outputs stay untouched.
    if (rows_.empty())
        return AcceptResult::FromCheck(
            RunCheckWithoutOutputs(ValidationPass(context_), calculation_, drivers),
            calculation_.Driver);
    // The stored outputs are dropped and the ticked copies moved in, in row order; the unticked
    // copies go with the clear below.
    calculation_.Outputs->Child.reset();
    bool anyChecked = false;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (!rows_[row].Checked) continue;
        calculation_.Outputs->Add(std::move(outputs_[row]));
        anyChecked = true;
    }
    outputs_.clear();
    if (!anyChecked) {
        // Nothing left to average: the calculation goes (the caller is told by Removed()).
        if (context_.Document.Calculations)
            UnlinkNode(context_.Document.Calculations->Child, &calculation_);
        rows_.clear();
        removed_ = true;
        return AcceptResult::Accepted();
    }
    AcceptResult result = AcceptResult::FromCheck(
        RunCheckWithoutOutputs(ValidationPass(context_), calculation_, drivers),
        calculation_.Driver);
    // outputs_ is empty by now, so a failed check rebuilds the rows from the outputs just stored
    // to keep the dialog usable.
    if (!result.IsAccepted()) FillOutputList();
    return result;
}

}  // namespace zel
