#pragma once
// The rules of the data-output dialog (TActuatorForm) without Qt: the data output's normal
// and alarm rates, the terminal, mode, baud rate and code of its first output, its inputs
// (fixed or open list) and its parameters.
//
//     zel::DataOutputEditor editor(context, dataOutput);  // prepares the item
//     zel::AcceptResult ok = editor.Accept(codeText);
//
// A data output whose driver the device mask lacks keeps its inputs and parameters; OK then
// fails with the check's missing-definition text. The editor borrows the document the data
// output belongs to, the document's device mask, the catalogue and the data output for the
// dialog's life.

#include <optional>
#include <string>

#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/ControlState.h"
#include "dialogs/logic/InputListEditor.h"
#include "dialogs/logic/ParameterListEditor.h"
#include "dialogs/logic/RateEditor.h"
#include "model/CheckContext.h"

class TZelActuator;
class TZelActuatorDriver;
class TZelActuatorOutput;
class TZelActuatorOutputDriver;
class TZelTerminalType;

namespace zel {

class DataOutputEditor {
public:
    DataOutputEditor(CheckContext context, TZelActuator& dataOutput);

    const TZelActuatorDriver* Driver() const { return driver_; }

    RateEditor NormalRate;
    RateEditor AlarmRate;
    bool NormalRateShown = true;  // the driver has a normal rate
    bool AlarmRateShown = true;   // the driver has an alarm rate

    ComboChoices Terminal;
    ComboChoices Mode;
    ComboChoices BaudRate;
    // False when none of the three lists leaves a choice: they are hidden with their labels.
    bool OutputRowShown = true;
    std::string CodeText;  // the first output's code, cut to the device's size
    // Shown while it holds a code or the output's definition gives one (family 2's letter).
    bool CodeShown = false;
    int CodeSize = 0;  // the device's code field, in bytes (0: no limit)

    InputListEditor Inputs;
    bool InputsShown = false;        // the driver defines inputs
    bool InputButtonsShown = false;  // add, add all and remove: an open list, not "log"

    std::optional<ParameterListEditor> Parameters;
    bool ParametersShown() const { return Parameters && !Parameters->Rows().empty(); }

    // The user's choice (-1: none); a terminal refills the modes.
    void ChooseTerminal(int index);
    void ChooseMode(int index) { Mode.Selected = index; }
    void ChooseBaudRate(int index) { BaudRate.Selected = index; }

    // OK: refused without a word while an output list with entries has none chosen; refused
    // with a text naming the rate while a shown rate is missing (that rate's choice is then
    // cleared); otherwise the output, the code and the rates are written and the data output
    // is checked.
    AcceptResult Accept(const std::string& codeText);

private:
    void TerminalChanged();

    CheckContext context_;
    TZelActuator& dataOutput_;
    const TZelActuatorDriver* driver_;
    const TZelActuatorOutputDriver* outputDefinition_ = nullptr;
    TZelActuatorOutput* output_ = nullptr;
    const TZelTerminalType* type_ = nullptr;
};

}  // namespace zel
