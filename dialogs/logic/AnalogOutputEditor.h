#pragma once
// The rules of the analog-output dialog (TAnalogOutputForm) without Qt: the terminal an
// analog actuator output drives and its parameter range. The terminals offered are those of
// the serving output definition (the driver's first one when its id is "*", else the one
// with the output's id), less those the fitted option board lacks and those another output
// of the same actuator already drives.
//
// The editor borrows the document, its device mask and the catalogue (its context), the output
// and the actuator for the dialog's life.

#include <string>

#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/ControlState.h"
#include "model/CheckContext.h"

class TZelActuator;
class TZelActuatorDriver;
class TZelActuatorOutput;
class TZelActuatorOutputDriver;

namespace zel {

class AnalogOutputEditor {
public:
    // The context's document: the configuration the actuator belongs to (its fitted option
    // board); the output is checked against the context.
    AnalogOutputEditor(CheckContext context, TZelActuatorOutput& output,
                       const TZelActuator& actuator);

    // Null when the driver is missing or defines nothing for this output.
    const TZelActuatorOutputDriver* Serving() const { return serving_; }

    // Not preselected even when a single terminal is offered: the user chooses.
    ComboChoices Terminal;
    std::string MinText, MaxText;

    void ChooseTerminal(int index) { Terminal.Selected = index; }

    // OK: refused without a word while terminals are offered and none chosen; otherwise the
    // chosen terminal (if any) and the range are written and the output is checked.
    AcceptResult Accept(const std::string& minText, const std::string& maxText);

private:
    CheckContext context_;
    TZelActuatorOutput& output_;
    const TZelActuatorDriver* driver_ = nullptr;
    const TZelActuatorOutputDriver* serving_ = nullptr;
};

}  // namespace zel
