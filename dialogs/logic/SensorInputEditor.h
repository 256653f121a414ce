#pragma once
// The rules of the sensor dialog (TSensorForm) without Qt: where the sensor's first input is
// wired (terminal, mode, baud rate, bus address), its parameters, and whether the dialog
// offers to read the sensor's parameters from the device.
//
// Input choices exist only for a driver with exactly one input definition; the sensor then
// gets an input made from it when it has none. Choosing a mode rewrites the input's protocol
// at once (an SDI-12 mode of the 070 family takes protocol "SDI12"); OK writes the rest.
//
//     zel::SensorInputEditor editor(context, sensor);  // prepares the sensor
//     editor.ChooseTerminal(row);                      // the user's choice
//     zel::AcceptResult ok = editor.Accept(addressText);
//
// The editor borrows the document the sensor belongs to, the document's device mask, the
// catalogue and the sensor for the dialog's life.

#include <optional>
#include <string>

#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/ControlState.h"
#include "dialogs/logic/ParameterListEditor.h"
#include "dialogs/logic/TerminalChoices.h"
#include "model/CheckContext.h"

class TZelSensor;
class TZelSensorDriver;
class TZelSensorInput;
class TZelSensorInputDriver;
class TZelTerminalType;

namespace zel {

class SensorInputEditor {
public:
    SensorInputEditor(CheckContext context, TZelSensor& sensor);

    // The sensor's driver in the device mask; null when missing.
    const TZelSensorDriver* Driver() const { return driver_; }
    // The input the choices edit; null when the driver does not have exactly one input.
    const TZelSensorInput* Input() const { return input_; }
    // The button that reads the sensor's parameters from the device.
    bool OffersSensorParameters() const { return offersSensorParameters_; }

    ComboChoices Terminal;
    ComboChoices Mode;
    ComboChoices BaudRate;
    AddressChoices Address;
    ControlState AddressState;
    // False when none of the four lists leaves a choice: the whole row is hidden.
    bool InputRowShown = true;

    // The parameters list; empty when the driver defines none (the sensor then keeps none).
    std::optional<ParameterListEditor> Parameters;
    bool ParametersShown() const { return Parameters && !Parameters->Rows().empty(); }

    // The user's choice of an entry (-1: none); the terminal's refills the modes, the mode's
    // the addresses.
    void ChooseTerminal(int index);
    void ChooseMode(int index);
    void ChooseBaudRate(int index);
    void ChooseAddress(int index);

    // OK: refused without a word while a list with entries has none chosen; a free-text
    // address (`addressText`) that is not a whole number is refused by name; otherwise the
    // choices are written into the input and the sensor is checked, its outputs left out.
    AcceptResult Accept(const std::string& addressText);

private:
    void TerminalChanged();
    void ModeChanged();
    void ShowAddress();

    CheckContext context_;
    TZelSensor& sensor_;
    const TZelSensorDriver* driver_ = nullptr;
    const TZelSensorInputDriver* definition_ = nullptr;
    TZelSensorInput* input_ = nullptr;
    const TZelTerminalType* type_ = nullptr;
    bool offersSensorParameters_ = false;
};

}  // namespace zel
