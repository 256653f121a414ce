#pragma once
// The rules of the analog-input dialogs without Qt. An analog value of a sensor is an output
// whose input of the same id has an "AIN..." terminal type; the settings dialog
// (TAnalogSettingsForm) edits that input's terminal, mode, parameter range, initial value and
// auto-calibration; the range dialog (TAnalogParameterRangeForm) derives the range from two
// measured points.
//
// Both editors borrow the document's device mask and the sensor for the dialog's life; the
// settings editor also the document and the catalogue (its context, which its check runs
// against).

#include <string>

#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/AnalogRange.h"
#include "dialogs/logic/ControlState.h"
#include "model/CheckContext.h"

class TZelDeviceMask;
class TZelSensor;
class TZelSensorDriver;
class TZelSensorInput;
class TZelSensorInputDriver;
class TZelTerminalType;

namespace zel {

// The sensor's driver, the analog input with the output's id and its definition; all null
// unless each one is there (and the input's terminal type begins with "AIN"), the driver found
// in `mask`.
struct AnalogInput {
    const TZelSensorDriver* Driver = nullptr;
    TZelSensorInput* Input = nullptr;
    const TZelSensorInputDriver* Definition = nullptr;

    bool Found() const { return Input != nullptr; }
};
AnalogInput FindAnalogInput(const TZelDeviceMask* mask, TZelSensor& sensor,
                            const std::string& outputId);

class AnalogSettingsEditor {
public:
    // The context's document: the configuration the sensor belongs to (its family).
    AnalogSettingsEditor(CheckContext context, TZelSensor& sensor, const std::string& outputId);

    // False when the sensor has no such analog input: the lists stay empty and OK fails.
    bool Found() const { return analog_.Found(); }
    const AnalogInput& Analog() const { return analog_; }

    ComboChoices Terminal;
    ComboChoices Mode;
    std::string MinText, MaxText;  // the parameter range
    std::string InitialText;       // the initial value; empty while auto-calibration is off
    bool AutoCalibration = false;
    // The definition fixes the range: range edits, Calculate and auto-calibration disabled.
    bool RangeFixed = false;
    // Family 2 keeps no initial value and no auto-calibration: both hidden.
    bool CalibrationShown = true;

    // The user's choice (-1: none); a terminal refills the modes.
    void ChooseTerminal(int index);
    void ChooseMode(int index);

    // Calculate: refused without a word (nothing happens) while a mode is offered and none
    // chosen, and with the field's refusal while a range edit holds no usable number;
    // otherwise the chosen mode and the range of the edits are written into the input for the
    // range dialog. `Reload` shows the range the input holds afterwards.
    AcceptResult PrepareCalculate(const std::string& minText, const std::string& maxText);
    void Reload();

    // The question OK asks before it keeps an inverted range (minimum above maximum); empty
    // when the typed range is not inverted, is not made of numbers, or is the range the input
    // held as the dialog opened or the range dialog confirmed.
    std::string InvertedRangeQuestion(const std::string& minText, const std::string& maxText) const;

    // OK: refused without a word while a terminal or a mode is offered and none chosen, with
    // the field's refusal while an edit holds no usable number (the initial value only counts
    // with auto-calibration); otherwise everything is written into the input and the input is
    // checked.
    AcceptResult Accept(const std::string& minText, const std::string& maxText,
                        const std::string& initialText, bool autoCalibration);

private:
    void TerminalChanged();

    CheckContext context_;
    AnalogInput analog_;
    const TZelTerminalType* type_ = nullptr;
    ParameterRange kept_;  // the range the input held when the user last saw it confirmed
};

class AnalogRangeEditor {
public:
    AnalogRangeEditor(const TZelDeviceMask* mask, TZelSensor& sensor, const std::string& outputId);

    bool Found() const { return analog_.Found(); }
    const AnalogMode& Mode() const { return mode_; }

    // Parameter values and the analog values of the input's mode, as the dialog opens.
    std::string MinParameterText, MaxParameterText;
    std::string MinAnalogText, MaxAnalogText;

    // OK, first half: the range through the two points; a typed value that is no usable
    // number, equal analog values or a result that is not a number fail. Nothing is stored.
    AcceptResult Calculate(const std::string& minParameter, const std::string& maxParameter,
                           const std::string& minAnalog, const std::string& maxAnalog);
    // The question to ask before the calculated range is kept inverted; empty when it is not.
    std::string InvertedRangeQuestion() const;
    // Second half: the calculated range becomes the input's.
    void Store();
    // Both halves, without the question.
    AcceptResult Accept(const std::string& minParameter, const std::string& maxParameter,
                        const std::string& minAnalog, const std::string& maxAnalog);

private:
    AnalogInput analog_;
    AnalogMode mode_;
    ParameterRange calculated_;
};

// The question before an inverted range is kept; empty when `range` is not inverted.
std::string InvertedRangeQuestion(const ParameterRange& range);

}  // namespace zel
